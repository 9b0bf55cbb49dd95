#!/usr/bin/env bash
# Brings translations/horalume_*.ts up to date with the texts in src/: new texts are added as unfinished,
# texts no longer in the sources are marked vanished. Run it after adding or changing a text shown to the
# user, translate the new entries (Qt Linguist, or by hand: replace type="unfinished"), and commit the .ts
# files. The build only compiles them; the test "translations" fails while one is out of date.
#   scripts/update-translations.sh            update every .ts file
#   scripts/update-translations.sh de         only translations/horalume_de.ts
#   scripts/update-translations.sh --new es   start translations/horalume_es.ts
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate || true)
[ -n "$lupdate" ] || lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || { echo "lupdate not found: install qt6-l10n-tools (scripts/install-deps.sh)" >&2; exit 1; }

files=()
if [ "${1:-}" = "--new" ]; then
  [ -n "${2:-}" ] || { echo "usage: $0 --new <language>" >&2; exit 2; }
  files=("translations/horalume_$2.ts")
  extra=(-target-language "$2")
else
  extra=()
  if [ $# -gt 0 ]; then
    for lang in "$@"; do files+=("translations/horalume_$lang.ts"); done
  else
    files=(translations/horalume_*.ts)
  fi
fi
# -locations none: line numbers would change the files at every edit of a source file.
"$lupdate" -silent -no-obsolete -locations none -source-language en "${extra[@]}" src -ts "${files[@]}"
