"""Horlum in the user's language. Started with LANG=de_DE.UTF-8 (LANGUAGE, LC_ALL and LC_MESSAGES unset, as
on a German desktop) the tray tip and the exported tray menu are German as a panel reads them (a stand-in
StatusNotifierItem host), with the alarm line's weekday letters, the preferences are German as a screen
reader reads them (the accessibility bus), the week prefixes "KW" and "Week" stay the user's words, and the
title clock stamps the time as before. Started with LANG=fr_FR.UTF-8 the menu is French, and with
LANG=C.UTF-8 English: each lists every item, with the alarm lines and switches."""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from accessibility import Accessibility  # noqa: E402
from harness import Checks, Desktop  # noqa: E402
from program_ui import STAMPED  # noqa: E402
from tray_host import StatusNotifierHost  # noqa: E402

check = Checks()

CLOCK = STAMPED
GERMAN_PREFERENCES = "^Horalume - Einstellungen$"
# The exported tray menu in each language: (language, LANG, the commands, each alarm's switch, Exit, the
# weekday letters of Monday to Friday on alarm 1's line).
MENUS = [
    ("German", "de_DE.UTF-8", ["_Hilfethemen", "_Über Horalume...", "_Einstellungen..."], "Wecker (_{n}) ein/aus",
     "_Beenden", "M D M D F"),
    ("French", "fr_FR.UTF-8", ["_Rubriques d'aide", "_À propos de Horalume...", "_Préférences..."],
     "Alarme (_{n}) marche/arrêt", "_Quitter", "L M M J V"),
    ("English", "C.UTF-8", ["_Help Topics", "_About Horalume...", "_Preferences..."], "Alarm (_{n}) On/Off",
     "_Exit", "M T W T F"),
]


def in_language(a11y, lang):
    """Program environment for a desktop session in `lang`: only LANG names it."""
    return dict(a11y.env, LANG=lang, LANGUAGE="", LC_ALL="", LC_MESSAGES="")


def menu_labels(host):
    host.about_to_show()
    return [i.get("label", "") for i in host.menu_items() if i.get("type") != "separator" and i.get("visible", 1)]


def check_menu(d, host, language, commands, switch, exit_item, weekdays):
    """The exported menu in `language`: the commands, each alarm's line and switch, Exit; alarm 1's line (set to
    07:30 on Monday to Friday) with that language's weekday letters."""
    labels = d.wait_for(lambda: menu_labels(host) or None, timeout=5, what="the exported menu")
    expected = commands + [label for n in range(1, 6) for label in (None, switch.format(n=n))] + [exit_item]
    check(len(labels) == len(expected) and all(e is None or e == got for e, got in zip(expected, labels)),
          f"the tray menu is {language} ({labels})")
    check(len(labels) > 3 and re.fullmatch(r"07:30:00 +" + weekdays + " +", labels[3]) is not None,
          f"alarm 1's line shows the {language} weekday letters ({labels[3:4]})")


def start(d, a11y, host, lang):
    horlum = d.start_program("Horlum", env=in_language(a11y, lang))
    host.wait_for_item()
    return horlum


with Desktop() as d, Accessibility(d) as a11y:
    d.write_settings("Settings", {"DateTime": "2", "FormTime": "2", "FormTimeAddSec": "1", "WeekPre": "1"})
    alarm_days = {f"Alarm1_{day}_On": "1" if 2 <= day <= 6 else "0" for day in range(1, 8)}
    d.write_settings("Alarms", {"AlarmTimeH1": "07", "AlarmTimeM1": "30", **alarm_days})
    _, term = d.start_xterm("Work", args=["-geometry", "70x12+60+60"])
    d.activate(term)

    host = StatusNotifierHost(d, address=a11y.address)
    german = MENUS[0]
    horlum = start(d, a11y, host, german[1])
    check(d.reached(lambda: re.search(CLOCK, d.title(term)), 10, what="the xterm stamped"),
          f"the title is stamped with the time as before ({d.title(term)!r})")
    check(d.reached(lambda: "Horalume - Linksklick: Anhalten / Rechtsklick: Menü" in host.tooltip(), 5,
                    what="the German tip"), f"the tray tip is German ({host.tooltip()!r})")

    check_menu(d, host, german[0], *german[2:])

    by_label = {i.get("label"): i for i in host.menu_items()}
    host.click(by_label["_Einstellungen..."]["id"])
    prefs = d.wait_for(lambda: d.find_windows(name=GERMAN_PREFERENCES), timeout=10, what="the German preferences")[0]
    names = a11y.wait_for_text("Horalume", "Uhrzeit und Datum", timeout=10)
    d.screenshot("preferences-de")
    for text in ("Horalume - Einstellungen", "kurzes Datum", "Sekunden", "Kalenderwoche", "Ausgenommene Fensterklassen",
                 "Zusatzprogramme (mit Horalume gestartet)", "Hilfe", "Abbrechen", "OK", "KW ...", "Week ..."):
        check(text in names, f"the preferences show {text!r}")
    for english in ("Time and Date", "Cancel", "Help", "Week number"):
        check(english not in names, f"no English {english!r} is left in the preferences")
    controls = [(role, name) for role, name, _, _ in a11y.tree("Horalume")
                if role in ("push button", "radio button", "check box")]
    check(controls and all(name.strip() for _, name in controls),
          f"no button, option or check box went without a text ({[c for c in controls if not c[1].strip()]})")

    d.key(prefs, "Escape")
    d.wait_for(lambda: not d.find_windows(name=GERMAN_PREFERENCES), timeout=5, what="the preferences to close")
    d.activate(term)
    check(d.reached(lambda: re.search(CLOCK, d.title(term)), 10, what="the xterm stamped again"),
          f"after the preferences the title is stamped again ({d.title(term)!r})")
    d.stop_program(horlum)
    check(d.reached(lambda: d.title(term) == "Work", 5, what="the title given back"), "Horlum's end gives the title back")

    for language, lang, *menu in MENUS[1:]:
        horlum = start(d, a11y, host, lang)
        check_menu(d, host, language, *menu)
        d.stop_program(horlum)

check.finish()
