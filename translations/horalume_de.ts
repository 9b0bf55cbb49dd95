<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>--- %1 is an AddOn for Horalume ---</source>
        <translation>--- %1 ist ein Zusatzprogramm für Horalume ---</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>%1 for Linux v%2</source>
        <translation>%1 für Linux v%2</translation>
    </message>
</context>
<context>
    <name>AdditionalStrings</name>
    <message>
        <source>Horalume - Additional Strings</source>
        <translation>Horalume - Zusätzliche Texte</translation>
    </message>
    <message>
        <source>String %1:</source>
        <translation>Text %1:</translation>
    </message>
    <message>
        <source>Clear &amp;All</source>
        <translation>Alle &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>The additional strings file cannot be read:
&quot;%1&quot;.

%2</source>
        <translation>Die Datei mit den zusätzlichen Texten kann nicht gelesen werden:
„%1“.

%2</translation>
    </message>
    <message>
        <source>The additional strings file cannot be read:
&quot;%1&quot;.

Are you sure that you want to replace its lines with these?</source>
        <translation>Die Datei mit den zusätzlichen Texten kann nicht gelesen werden:
„%1“.

Sollen ihre Zeilen wirklich durch diese ersetzt werden?</translation>
    </message>
    <message>
        <source>The file is read-only (its write permission is turned off):
&quot;%1&quot;.

Are you sure that you want to change this file?</source>
        <translation>Die Datei ist schreibgeschützt (ihr Schreibrecht ist ausgeschaltet):
„%1“.

Soll diese Datei wirklich geändert werden?</translation>
    </message>
    <message>
        <source>The additional strings could not be saved to:
&quot;%1&quot;.

%2</source>
        <translation>Die zusätzlichen Texte konnten nicht gespeichert werden in:
„%1“.

%2</translation>
    </message>
    <message>
        <source>The strings are saved, but the clock pads them to the length stored before.</source>
        <translation>Die Texte sind gespeichert, aber die Uhr füllt sie auf die zuvor gespeicherte Länge auf.</translation>
    </message>
</context>
<context>
    <name>AlarmDialog</name>
    <message>
        <source>Horalume - Set Alarm</source>
        <translation>Horalume - Wecker stellen</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Wecker</translation>
    </message>
    <message>
        <source>Alarm time:</source>
        <translation>Weckzeit:</translation>
    </message>
    <message>
        <source>Alarm text:</source>
        <translation>Wecktext:</translation>
    </message>
    <message>
        <source>Picture:</source>
        <translation>Bild:</translation>
    </message>
    <message>
        <source>Execute:</source>
        <translation>Ausführen:</translation>
    </message>
    <message>
        <source>Parameter:</source>
        <translation>Parameter:</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Testen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Alarm (%1)</source>
        <translation>Wecker (%1)</translation>
    </message>
    <message>
        <source>Please choose the hour and the minute of the alarm.</source>
        <translation>Bitte wählen Sie die Stunde und die Minute der Weckzeit.</translation>
    </message>
    <message>
        <source>Alarm (%1) could not be saved: the settings file %2 cannot be written (the file or its folder is read-only, or the disk is full). The alarm keeps its previous settings.</source>
        <translation>Wecker (%1) konnte nicht gespeichert werden: In die Einstellungsdatei %2 kann nicht geschrieben werden (die Datei oder ihr Ordner ist schreibgeschützt, oder der Datenträger ist voll). Der Wecker behält seine bisherigen Einstellungen.</translation>
    </message>
    <message>
        <source>Horalume - Choose a Picture</source>
        <translation>Horalume - Bild auswählen</translation>
    </message>
    <message>
        <source>Horalume - Choose the File to Execute</source>
        <translation>Horalume - Auszuführende Datei auswählen</translation>
    </message>
    <message>
        <source>These items are only available when the session manager can be reached.</source>
        <translation>Diese Einträge stehen nur zur Verfügung, wenn die Sitzungsverwaltung erreichbar ist.</translation>
    </message>
    <message>
        <source>The @ShutDown, @ReBoot and @LogOff options are only available when the session manager can be reached.</source>
        <translation>Die Einträge @ShutDown, @ReBoot und @LogOff stehen nur zur Verfügung, wenn die Sitzungsverwaltung erreichbar ist.</translation>
    </message>
    <message>
        <source>Non-existing file: %1</source>
        <translation>Datei nicht vorhanden: %1</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Programs</source>
        <translation>Programme</translation>
    </message>
    <message>
        <source>Sound Files</source>
        <translation>Klangdateien</translation>
    </message>
</context>
<context>
    <name>AlarmPopup</name>
    <message>
        <source>Next alarm: %1 %2</source>
        <translation>Nächster Wecker: %1 %2</translation>
    </message>
    <message>
        <source>Missed at %1</source>
        <translation>Verpasst um %1</translation>
    </message>
    <message>
        <source>Horalume Alarm</source>
        <translation>Horalume-Wecker</translation>
    </message>
    <message>
        <source>Alarm enabled</source>
        <translation>Wecker eingeschaltet</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Snooze</source>
        <translation>&amp;Schlummern</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 Min.</translation>
    </message>
    <message>
        <source>Snoozed</source>
        <translation>Schlummert</translation>
    </message>
    <message>
        <source>Snoozed until %1</source>
        <translation>Schlummert bis %1</translation>
    </message>
</context>
<context>
    <name>Calendar</name>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>ClassPicker</name>
    <message>
        <source>Move the mouse cursor over the Title Bar of the</source>
        <translation>Bewegen Sie den Mauszeiger über die Titelleiste</translation>
    </message>
    <message>
        <source>window, that should not display date and/or time,</source>
        <translation>des Fensters, das kein Datum und keine Uhrzeit</translation>
    </message>
    <message>
        <source>to get the Class Name. Then press Enter to copy</source>
        <translation>zeigen soll, um den Klassennamen zu erhalten.</translation>
    </message>
    <message>
        <source>the Class Name to the Clipboard and paste it un-</source>
        <translation>Drücken Sie dann die Eingabetaste, um ihn zu ko-</translation>
    </message>
    <message>
        <source>der &quot;Disabled Window Classes&quot;.</source>
        <translation>pieren, und fügen Sie ihn bei „Ausgenommene Fensterklassen“ ein.</translation>
    </message>
    <message>
        <source>Horalume - Get Class Name</source>
        <translation>Horalume - Klassenname ermitteln</translation>
    </message>
    <message>
        <source>Class Name</source>
        <translation>Klassenname</translation>
    </message>
</context>
<context>
    <name>ClockMenu</name>
    <message>
        <source>&amp;About %1...</source>
        <translation>&amp;Über %1...</translation>
    </message>
    <message>
        <source>Top/Left</source>
        <translation>Oben/Links</translation>
    </message>
    <message>
        <source>Top/Centered</source>
        <translation>Oben/Mitte</translation>
    </message>
    <message>
        <source>Top/Right</source>
        <translation>Oben/Rechts</translation>
    </message>
    <message>
        <source>Middle/Left</source>
        <translation>Mitte/Links</translation>
    </message>
    <message>
        <source>Middle/Centered</source>
        <translation>Mitte/Mitte</translation>
    </message>
    <message>
        <source>Middle/Right</source>
        <translation>Mitte/Rechts</translation>
    </message>
    <message>
        <source>Bottom/Left</source>
        <translation>Unten/Links</translation>
    </message>
    <message>
        <source>Bottom/Centered</source>
        <translation>Unten/Mitte</translation>
    </message>
    <message>
        <source>Bottom/Right</source>
        <translation>Unten/Rechts</translation>
    </message>
    <message>
        <source>Change &amp;Font</source>
        <translation>&amp;Schriftart ändern</translation>
    </message>
    <message>
        <source>Change Font-&amp;Color</source>
        <translation>Schrift&amp;farbe ändern</translation>
    </message>
    <message>
        <source>&amp;Position</source>
        <translation>&amp;Position</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Monitor</source>
        <translation>B&amp;ildschirm</translation>
    </message>
    <message>
        <source>Primary</source>
        <translation>Hauptbildschirm</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1 (nicht angeschlossen)</translation>
    </message>
    <message>
        <source>Time &amp;zone...</source>
        <translation>&amp;Zeitzone...</translation>
    </message>
</context>
<context>
    <name>ControlCommandLine</name>
    <message>
        <source>Give one command at a time.</source>
        <translation>Geben Sie nur einen Befehl auf einmal.</translation>
    </message>
    <message>
        <source>Unknown format &quot;%1&quot;: use --format=text or --format=json.</source>
        <translation>Unbekanntes Format „%1“: nehmen Sie --format=text oder --format=json.</translation>
    </message>
    <message>
        <source>%1 needs an alarm number from 1 to 5.</source>
        <translation>%1 braucht eine Weckernummer von 1 bis 5.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no alarm number: alarms are numbered 1 to 5.</source>
        <translation>„%1“ ist keine Weckernummer: die Wecker sind von 1 bis 5 nummeriert.</translation>
    </message>
    <message>
        <source>--alarm %1 needs &quot;on&quot; or &quot;off&quot;.</source>
        <translation>--alarm %1 braucht „on“ oder „off“.</translation>
    </message>
    <message>
        <source>--alarm %1 needs &quot;on&quot; or &quot;off&quot;, not &quot;%2&quot;.</source>
        <translation>--alarm %1 braucht „on“ oder „off“, nicht „%2“.</translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot;. Try --help.</source>
        <translation>Unbekannte Option „%1“. Siehe --help.</translation>
    </message>
    <message>
        <source>Unexpected argument &quot;%1&quot;. Try --help.</source>
        <translation>Unerwartetes Argument „%1“. Siehe --help.</translation>
    </message>
    <message>
        <source>--format goes with --next-alarm only.</source>
        <translation>--format gehört nur zu --next-alarm.</translation>
    </message>
    <message>
        <source>Usage: %1 [/h] [/s] [/p]
       %1 COMMAND

Without a command Horlum starts: the title-bar clock in the tray, with alarms and chimes.
  /h                 no tray icon
  /s                 start with the clock stopped when it was stopped last
  /p                 open the preferences (in the running Horlum when there is one)

Commands for the running Horlum:
  --toggle           stop the title clock when it runs, start it when it is stopped
  --stop, --start    stop or start the title clock
  --next-alarm       print the next alarm as the tray tip shows it (empty when none)
  --format=json      with --next-alarm: one JSON line for a status bar
  --stop-alarms      press OK on every open alarm popup
  --snooze-alarms    press Snooze on every open alarm popup
  --alarm N on|off   switch alarm N (1 to 5) on or off
  --edit-alarm N     open the settings of alarm N
  --preferences      open the preferences
  --calendar         open the calendar
  --help, -h         show this help and end
  --version          show the version and end

While a window of Horlum is open, a command that would open another one brings the open
window to the front instead, as the tray icon does, and says so.

Exit status: 0 done, 1 not done (no running Horlum, or refused), 2 wrong command line.
</source>
        <translation>Aufruf: %1 [/h] [/s] [/p]
       %1 BEFEHL

Ohne Befehl startet Horlum: die Uhr in der Titelleiste, im Infobereich, mit Weckern und Stundenschlägen.
  /h                 kein Symbol im Infobereich
  /s                 mit angehaltener Uhr starten, wenn sie zuletzt angehalten war
  /p                 die Einstellungen öffnen (im laufenden Horlum, wenn eines läuft)

Befehle für das laufende Horlum:
  --toggle           die Uhr anhalten, wenn sie läuft, und starten, wenn sie steht
  --stop, --start    die Uhr anhalten oder starten
  --next-alarm       den nächsten Wecker ausgeben, wie ihn der Tooltip zeigt (leer, wenn keiner)
  --format=json      mit --next-alarm: eine JSON-Zeile für eine Statusleiste
  --stop-alarms      in jedem offenen Weckerfenster OK drücken
  --snooze-alarms    in jedem offenen Weckerfenster Schlummern drücken
  --alarm N on|off   Wecker N (1 bis 5) ein- oder ausschalten
  --edit-alarm N     die Einstellungen von Wecker N öffnen
  --preferences      die Einstellungen öffnen
  --calendar         den Kalender öffnen
  --help, -h         diese Hilfe zeigen und enden
  --version          die Version zeigen und enden

Solange ein Fenster von Horlum offen ist, holt ein Befehl, der ein weiteres öffnen würde, stattdessen
das offene Fenster nach vorn, wie das Symbol im Infobereich, und sagt es.

Rückgabewert: 0 ausgeführt, 1 nicht ausgeführt (kein Horlum läuft, oder abgelehnt), 2 falsche Befehlszeile.
</translation>
    </message>
    <message>
        <source>The clock is suspended while the preferences are open.</source>
        <translation>Die Uhr ruht, solange die Einstellungen offen sind.</translation>
    </message>
    <message>
        <source>Horalume is starting or ending; try again in a moment.</source>
        <translation>Horalume startet oder endet gerade; versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <source>The settings file refused the change; the alarm stays as it was.</source>
        <translation>Die Einstellungsdatei hat die Änderung abgelehnt; der Wecker bleibt, wie er war.</translation>
    </message>
    <message>
        <source>Horalume is not running.</source>
        <translation>Horalume läuft nicht.</translation>
    </message>
    <message>
        <source>A window of Horalume is open (%1); it was brought to the front instead.</source>
        <translation>Ein Fenster von Horalume ist offen (%1); es wurde stattdessen nach vorn geholt.</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>The help page %1 is missing.</source>
        <translation>Die Hilfeseite %1 fehlt.</translation>
    </message>
    <message>
        <source>The help page %1 could not be opened: no program to show it was found.</source>
        <translation>Die Hilfeseite %1 konnte nicht geöffnet werden: Es wurde kein Programm gefunden, das sie anzeigt (zum Beispiel ein Webbrowser).</translation>
    </message>
</context>
<context>
    <name>Horlum</name>
    <message>
        <source>Horalume is already running.</source>
        <translation>Horalume läuft bereits.</translation>
    </message>
    <message>
        <source>Horalume needs an X11 display and could not open one.</source>
        <translation>Horalume braucht eine X11-Anzeige und konnte keine öffnen.</translation>
    </message>
</context>
<context>
    <name>Preferences</name>
    <message>
        <source>Horalume - Preferences</source>
        <translation>Horalume - Einstellungen</translation>
    </message>
    <message>
        <source>Time and Date</source>
        <translation>Uhrzeit und Datum</translation>
    </message>
    <message>
        <source>What to display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>date and time</source>
        <translation>Datum und Uhrzeit</translation>
    </message>
    <message>
        <source>time and date</source>
        <translation>Uhrzeit und Datum</translation>
    </message>
    <message>
        <source>Date format</source>
        <translation>Datumsformat</translation>
    </message>
    <message>
        <source>short date</source>
        <translation>kurzes Datum</translation>
    </message>
    <message>
        <source>long date</source>
        <translation>langes Datum</translation>
    </message>
    <message>
        <source>&amp;Regional Settings</source>
        <translation>&amp;Regionaleinstellungen</translation>
    </message>
    <message>
        <source>Time format</source>
        <translation>Zeitformat</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>am/pm</source>
        <translation>AM/PM</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Klang</translation>
    </message>
    <message>
        <source>Play files each</source>
        <translation>Klangdateien abspielen jede</translation>
    </message>
    <message>
        <source>full</source>
        <translation>volle</translation>
    </message>
    <message>
        <source>half</source>
        <translation>halbe</translation>
    </message>
    <message>
        <source>quarter</source>
        <translation>viertel</translation>
    </message>
    <message>
        <source>hour.</source>
        <translation>Stunde.</translation>
    </message>
    <message>
        <source>Additional</source>
        <translation>Zusätzlich</translation>
    </message>
    <message>
        <source>Second clock</source>
        <translation>Zweite Uhr</translation>
    </message>
    <message>
        <source>GMT/UTC time</source>
        <translation>GMT/UTC-Zeit</translation>
    </message>
    <message>
        <source>Swatch Internet time</source>
        <translation>Swatch-Internetzeit</translation>
    </message>
    <message>
        <source>Week number</source>
        <translation>Kalenderwoche</translation>
    </message>
    <message>
        <source>1st week is the</source>
        <translation>Die erste Woche ist die</translation>
    </message>
    <message>
        <source>week of January 1</source>
        <translation>Woche mit dem 1. Januar</translation>
    </message>
    <message>
        <source>first week with at least 4 days</source>
        <translation>erste Woche mit mindestens 4 Tagen</translation>
    </message>
    <message>
        <source>first full week</source>
        <translation>erste volle Woche</translation>
    </message>
    <message>
        <source>AddOns (started with Horalume)</source>
        <translation>Zusatzprogramme (mit Horalume gestartet)</translation>
    </message>
    <message>
        <source>Disabled Window Classes</source>
        <translation>Ausgenommene Fensterklassen</translation>
    </message>
    <message>
        <source>Get Class Name</source>
        <translation>Klassenname ermitteln</translation>
    </message>
    <message>
        <source>&amp;Add/Edit additional strings</source>
        <translation>&amp;Zusätzliche Texte bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Class box %1 holds a pattern that cannot match any window class:
&quot;%2&quot;

A &quot;[&quot; needs its &quot;]&quot;, and a range runs upwards, as in [a-z].</source>
        <translation>Klassenfeld %1 enthält ein Muster, das auf keine Fensterklasse passen kann:
„%2“

Zu einer „[“ gehört ihre „]“, und ein Bereich läuft aufwärts, wie in [a-z].</translation>
    </message>
    <message>
        <source>The preferences could not be saved in %1.

The file or its folder may be read-only, or the disk may be full. Nothing was changed; your changes are still here, so you can try OK again or press Cancel.</source>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden.

Die Datei oder ihr Ordner ist vielleicht schreibgeschützt, oder der Datenträger ist voll. Es wurde nichts geändert; Ihre Änderungen sind noch hier, Sie können es also erneut mit OK versuchen oder Abbrechen drücken.</translation>
    </message>
    <message>
        <source>The region settings tool %1 could not be started.</source>
        <translation>Das Programm für die Regionaleinstellungen %1 konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Time &amp;zone...</source>
        <translation>Zei&amp;tzone...</translation>
    </message>
    <message>
        <source>the offset</source>
        <translation>die Verschiebung</translation>
    </message>
    <message>
        <source>unknown zone %1: the offset</source>
        <translation>unbekannte Zone %1: die Verschiebung</translation>
    </message>
</context>
<context>
    <name>RegionSettings</name>
    <message>
        <source>no locale is set, so the built-in one is used</source>
        <translation>es ist keine Locale gesetzt, daher wird die eingebaute verwendet</translation>
    </message>
    <message>
        <source>from %1</source>
        <translation>aus %1</translation>
    </message>
    <message>
        <source>No region settings tool of a desktop was found.

Horalume shows dates and times in the formats of the locale &quot;%1&quot; (%2).

To use other formats, set LC_TIME to another installed locale, for example LC_TIME=en_GB.UTF-8, in your session&apos;s environment (in ~/.profile, or for the whole system with &quot;localectl set-locale&quot;), then log in again.</source>
        <translation>Es wurde kein Programm einer Arbeitsumgebung für die Regionaleinstellungen gefunden.

Horalume zeigt Datum und Uhrzeit in den Formaten der Locale „%1“ (%2).

Für andere Formate setzen Sie LC_TIME auf eine andere installierte Locale, zum Beispiel LC_TIME=de_CH.UTF-8, in der Umgebung Ihrer Sitzung (in ~/.profile, oder für das ganze System mit „localectl set-locale“) und melden sich dann neu an.</translation>
    </message>
    <message>
        <source> LC_ALL is set and overrides LC_TIME: change or remove it as well.</source>
        <translation> LC_ALL ist gesetzt und hat Vorrang vor LC_TIME: Ändern oder entfernen Sie es ebenfalls.</translation>
    </message>
</context>
<context>
    <name>SessionExit</name>
    <message>
        <source>shut the computer down</source>
        <translation>den Rechner nicht herunterfahren</translation>
    </message>
    <message>
        <source>restart the computer</source>
        <translation>den Rechner nicht neu starten</translation>
    </message>
    <message>
        <source>log you off</source>
        <translation>Sie nicht abmelden</translation>
    </message>
    <message>
        <source>no reason was given</source>
        <translation>es wurde kein Grund genannt</translation>
    </message>
    <message>
        <source>Horalume could not %1: %2.</source>
        <translation>Horalume konnte %1: %2.</translation>
    </message>
    <message>
        <source>the session manager did not answer in time</source>
        <translation>die Sitzungsverwaltung hat nicht rechtzeitig geantwortet</translation>
    </message>
    <message>
        <source>the session manager (systemd-logind) cannot be reached</source>
        <translation>die Sitzungsverwaltung (systemd-logind) ist nicht erreichbar</translation>
    </message>
    <message>
        <source>no login session to end was found</source>
        <translation>es wurde keine Anmeldesitzung gefunden, die beendet werden könnte</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>The setting could not be saved to:
&quot;%1&quot;.

%2</source>
        <translation>Die Einstellung konnte nicht gespeichert werden in:
„%1“.

%2</translation>
    </message>
</context>
<context>
    <name>Translations</name>
    <message>
        <source>en</source>
        <comment>Language code of this translation: de, fr, ...</comment>
        <translation>de</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Horalume - LeftClick: Stop / RightClick: Menu</source>
        <translation>Horalume - Linksklick: Anhalten / Rechtsklick: Menü</translation>
    </message>
    <message>
        <source>Horalume - LeftClick: Run / RightClick: Menu</source>
        <translation>Horalume - Linksklick: Starten / Rechtsklick: Menü</translation>
    </message>
    <message>
        <source>Horalume - Temporary disabled</source>
        <translation>Horalume - Vorübergehend ausgeschaltet</translation>
    </message>
    <message>
        <source>Second clock: %1</source>
        <translation>Zweite Uhr: %1</translation>
    </message>
</context>
<context>
    <name>TrayKind</name>
    <message>
        <source>Horalume found no system tray on this desktop, so its icon and menu cannot be shown.

The title-bar clock, the alarms and the chimes run as usual.

To change the settings, choose &quot;Preferences&quot; of Horalume in the application menu, or run &quot;Horlum /p&quot;. The icon shows up as soon as a system tray is added to the desktop.</source>
        <translation>Horalume hat auf dieser Arbeitsfläche keinen Infobereich (System Tray) gefunden, daher können sein Symbol und sein Menü nicht angezeigt werden.

Die Uhr in der Titelleiste, die Wecker und der Stundenschlag laufen wie gewohnt.

Um die Einstellungen zu ändern, wählen Sie „Einstellungen“ von Horalume im Anwendungsmenü oder starten Sie „Horlum /p“. Das Symbol erscheint, sobald der Arbeitsfläche ein Infobereich hinzugefügt wird.</translation>
    </message>
</context>
<context>
    <name>TrayMenu</name>
    <message>
        <source>&amp;Help Topics</source>
        <translation>&amp;Hilfethemen</translation>
    </message>
    <message>
        <source>&amp;About Horalume...</source>
        <translation>&amp;Über Horalume...</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>Alarm (&amp;1) On/Off</source>
        <translation>Wecker (&amp;1) ein/aus</translation>
    </message>
    <message>
        <source>Alarm (&amp;2) On/Off</source>
        <translation>Wecker (&amp;2) ein/aus</translation>
    </message>
    <message>
        <source>Alarm (&amp;3) On/Off</source>
        <translation>Wecker (&amp;3) ein/aus</translation>
    </message>
    <message>
        <source>Alarm (&amp;4) On/Off</source>
        <translation>Wecker (&amp;4) ein/aus</translation>
    </message>
    <message>
        <source>Alarm (&amp;5) On/Off</source>
        <translation>Wecker (&amp;5) ein/aus</translation>
    </message>
    <message>
        <source>End &amp;Session</source>
        <translation>&amp;Sitzung beenden</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;ShutDown</source>
        <translation>&amp;Herunterfahren</translation>
    </message>
    <message>
        <source>&amp;ReBoot</source>
        <translation>&amp;Neu starten</translation>
    </message>
    <message>
        <source>&amp;LogOff</source>
        <translation>&amp;Abmelden</translation>
    </message>
</context>
<context>
    <name>TrayProgram</name>
    <message>
        <source>The alarm stays as it was.</source>
        <translation>Der Wecker bleibt, wie er war.</translation>
    </message>
    <message>
        <source>The snooze holds only until Horalume ends.</source>
        <translation>Das Schlummern gilt nur, bis Horalume beendet wird.</translation>
    </message>
    <message>
        <source>The next start with /s may find the clock in the other state.</source>
        <translation>Beim nächsten Start mit /s kann die Uhr im anderen Zustand sein.</translation>
    </message>
</context>
<context>
    <name>Weekdays</name>
    <message>
        <source>S</source>
        <comment>Sunday</comment>
        <translation>S</translation>
    </message>
    <message>
        <source>M</source>
        <comment>Monday</comment>
        <translation>M</translation>
    </message>
    <message>
        <source>T</source>
        <comment>Tuesday</comment>
        <translation>D</translation>
    </message>
    <message>
        <source>W</source>
        <comment>Wednesday</comment>
        <translation>M</translation>
    </message>
    <message>
        <source>T</source>
        <comment>Thursday</comment>
        <translation>D</translation>
    </message>
    <message>
        <source>F</source>
        <comment>Friday</comment>
        <translation>F</translation>
    </message>
    <message>
        <source>S</source>
        <comment>Saturday</comment>
        <translation>S</translation>
    </message>
</context>
<context>
    <name>ZoneChooser</name>
    <message>
        <source>Type to filter: city, region or +05:45</source>
        <translation>Zum Filtern tippen: Stadt, Region oder +05:45</translation>
    </message>
    <message>
        <source>Filter the time zones</source>
        <translation>Zeitzonen filtern</translation>
    </message>
    <message>
        <source>Time zones</source>
        <translation>Zeitzonen</translation>
    </message>
</context>
<context>
    <name>ZoneDialog</name>
    <message>
        <source>No time zone is chosen: the second clock shows the local time plus the offset.</source>
        <translation>Keine Zeitzone gewählt: Die zweite Uhr zeigt die Ortszeit plus die Verschiebung.</translation>
    </message>
    <message>
        <source>No time zone is chosen: the clock shows the local time.</source>
        <translation>Keine Zeitzone gewählt: Die Uhr zeigt die Ortszeit.</translation>
    </message>
    <message>
        <source>The time zone &quot;%1&quot; is not in this system&apos;s zone database: the second clock shows the local time plus the offset.</source>
        <translation>Die Zeitzone „%1“ fehlt in der Zeitzonendatenbank dieses Systems: Die zweite Uhr zeigt die Ortszeit plus die Verschiebung.</translation>
    </message>
    <message>
        <source>The time zone &quot;%1&quot; is not in this system&apos;s zone database: the clock shows the local time.</source>
        <translation>Die Zeitzone „%1“ fehlt in der Zeitzonendatenbank dieses Systems: Die Uhr zeigt die Ortszeit.</translation>
    </message>
    <message>
        <source>The local time plus the &amp;offset</source>
        <translation>Die Ortszeit plus die &amp;Verschiebung</translation>
    </message>
    <message>
        <source>The &amp;local time</source>
        <translation>Die &amp;Ortszeit</translation>
    </message>
    <message>
        <source>The time of the time &amp;zone:</source>
        <translation>Die Zeit der &amp;Zeitzone:</translation>
    </message>
    <message>
        <source>Horalume - Time zone</source>
        <translation>Horalume - Zeitzone</translation>
    </message>
    <message>
        <source>After the time:</source>
        <translation>Nach der Uhrzeit:</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>nichts</translation>
    </message>
    <message>
        <source>the zone&apos;s &amp;abbreviation (EST, CEST)</source>
        <translation>die &amp;Abkürzung der Zone (EST, CEST)</translation>
    </message>
    <message>
        <source>my &amp;short name:</source>
        <translation>mein &amp;Kurzname:</translation>
    </message>
    <message>
        <source>&amp;Short name beside the time:</source>
        <translation>&amp;Kurzname neben der Uhrzeit:</translation>
    </message>
</context>
<context>
    <name>horalume::TrayProgram</name>
    <message>
        <source>This is a Wayland session. Windows of Wayland programs cannot show the clock in their title: Wayland lets no program change another program&apos;s title.

Windows of X11 programs (those that run through XWayland) show the clock as usual.</source>
        <translation>Dies ist eine Wayland-Sitzung. Fenster von Wayland-Programmen können die Uhr nicht in ihrem Titel zeigen: Wayland lässt kein Programm den Titel eines anderen Programms ändern.

Fenster von X11-Programmen (die über XWayland laufen) zeigen die Uhr wie gewohnt.</translation>
    </message>
    <message>
        <source>The window in front belongs to a Wayland program: it cannot show the clock.</source>
        <translation>Das vordere Fenster gehört zu einem Wayland-Programm: Es kann die Uhr nicht zeigen.</translation>
    </message>
</context>
</TS>
