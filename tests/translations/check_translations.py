#!/usr/bin/env python3
"""Checks translations/horalume_*.ts against the sources.

- Up to date: lupdate, run over src/ into a copy of each file, changes nothing (a text added, changed or
  removed in the sources without scripts/update-translations.sh fails here).
- Complete: every message has a finished, non-empty translation.
- Faithful in form: the same %1..%9 placeholders, one accelerator (&) where the source has one, the same
  paragraph breaks, the same leading and trailing blanks and the same closing "..." or ":"-less ending.

Usage: check_translations.py <source dir> [lupdate]
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

LUPDATE_OPTIONS = ["-silent", "-no-obsolete", "-locations", "none", "-source-language", "en"]


def messages(path):
    """(context, source, comment) -> (translation text, type attribute) for every message of a .ts file."""
    found = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            key = (name, message.findtext("source"), message.findtext("comment"))
            translation = message.find("translation")
            found[key] = (translation.text or "", translation.get("type"))
    return found


def accelerators(text):
    return len(re.findall(r"&(?!&)", text.replace("&&", "")))


def form_problems(source, translation):
    problems = []
    if sorted(re.findall(r"%\d", source)) != sorted(re.findall(r"%\d", translation)):
        problems.append("placeholders differ")
    if accelerators(source) != accelerators(translation):
        problems.append("accelerator count differs")
    if source.count("\n\n") != translation.count("\n\n"):
        problems.append("paragraph breaks differ")
    if (source[:1] == " ") != (translation[:1] == " ") or (source[-1:] == " ") != (translation[-1:] == " "):
        problems.append("leading or trailing blank differs")
    if source.endswith("...") != translation.endswith("..."):
        problems.append("closing ... differs")
    return problems


def main():
    source_dir = sys.argv[1]
    lupdate = sys.argv[2] if len(sys.argv) > 2 else (shutil.which("lupdate") or "/usr/lib/qt6/bin/lupdate")
    folder = os.path.join(source_dir, "translations")
    files = sorted(f for f in os.listdir(folder) if re.fullmatch(r"horalume_\w+\.ts", f))
    failures = []
    if len(files) < 2:
        failures.append("expected the German and French translations, found %s" % files)
    with tempfile.TemporaryDirectory() as scratch:
        for name in files:
            original = os.path.join(folder, name)
            copy = os.path.join(scratch, name)
            shutil.copyfile(original, copy)
            subprocess.run([lupdate, *LUPDATE_OPTIONS, os.path.join(source_dir, "src"), "-ts", copy],
                           check=True, stdout=subprocess.DEVNULL)
            before, after = messages(original), messages(copy)
            for key in sorted(set(after) - set(before), key=str):
                failures.append("%s: not in the file yet: %r (run scripts/update-translations.sh)" % (name, key))
            for key in sorted(set(before) - set(after), key=str):
                failures.append("%s: no longer in the sources: %r (run scripts/update-translations.sh)" % (name, key))
            for key, (text, kind) in sorted(before.items(), key=str):
                if kind is not None:
                    failures.append("%s: %s translation of %r" % (name, kind, key))
                elif not text.strip():
                    failures.append("%s: empty translation of %r" % (name, key))
                else:
                    for problem in form_problems(key[1], text):
                        failures.append("%s: %s in %r -> %r" % (name, problem, key[1], text))
    for failure in failures:
        print(failure)
    print("%d translation files checked, %d problems" % (len(files), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
