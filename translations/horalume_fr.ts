<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>--- %1 is an AddOn for Horalume ---</source>
        <translation>--- %1 est un module de Horalume ---</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>À propos de %1</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>%1 for Linux v%2</source>
        <translation>%1 pour Linux v%2</translation>
    </message>
</context>
<context>
    <name>AdditionalStrings</name>
    <message>
        <source>Horalume - Additional Strings</source>
        <translation>Horalume - Textes supplémentaires</translation>
    </message>
    <message>
        <source>String %1:</source>
        <translation>Texte %1 :</translation>
    </message>
    <message>
        <source>Clear &amp;All</source>
        <translation>&amp;Tout effacer</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>The additional strings file cannot be read:
&quot;%1&quot;.

%2</source>
        <translation>Le fichier des textes supplémentaires ne peut pas être lu :
« %1 ».

%2</translation>
    </message>
    <message>
        <source>The additional strings file cannot be read:
&quot;%1&quot;.

Are you sure that you want to replace its lines with these?</source>
        <translation>Le fichier des textes supplémentaires ne peut pas être lu :
« %1 ».

Voulez-vous vraiment remplacer ses lignes par celles-ci ?</translation>
    </message>
    <message>
        <source>The file is read-only (its write permission is turned off):
&quot;%1&quot;.

Are you sure that you want to change this file?</source>
        <translation>Le fichier est en lecture seule (son droit d&apos;écriture est désactivé) :
« %1 ».

Voulez-vous vraiment modifier ce fichier ?</translation>
    </message>
    <message>
        <source>The additional strings could not be saved to:
&quot;%1&quot;.

%2</source>
        <translation>Les textes supplémentaires n&apos;ont pas pu être enregistrés dans :
« %1 ».

%2</translation>
    </message>
    <message>
        <source>The strings are saved, but the clock pads them to the length stored before.</source>
        <translation>Les textes sont enregistrés, mais l&apos;horloge les complète jusqu&apos;à la longueur enregistrée auparavant.</translation>
    </message>
</context>
<context>
    <name>AlarmDialog</name>
    <message>
        <source>Horalume - Set Alarm</source>
        <translation>Horalume - Régler l&apos;alarme</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarme</translation>
    </message>
    <message>
        <source>Alarm time:</source>
        <translation>Heure :</translation>
    </message>
    <message>
        <source>Alarm text:</source>
        <translation>Texte :</translation>
    </message>
    <message>
        <source>Picture:</source>
        <translation>Image :</translation>
    </message>
    <message>
        <source>Execute:</source>
        <translation>Exécuter :</translation>
    </message>
    <message>
        <source>Parameter:</source>
        <translation>Paramètres :</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Tester</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>A&amp;nnuler</translation>
    </message>
    <message>
        <source>Alarm (%1)</source>
        <translation>Alarme (%1)</translation>
    </message>
    <message>
        <source>Please choose the hour and the minute of the alarm.</source>
        <translation>Veuillez choisir l&apos;heure et la minute de l&apos;alarme.</translation>
    </message>
    <message>
        <source>Alarm (%1) could not be saved: the settings file %2 cannot be written (the file or its folder is read-only, or the disk is full). The alarm keeps its previous settings.</source>
        <translation>L&apos;alarme (%1) n&apos;a pas pu être enregistrée : le fichier de configuration %2 ne peut pas être écrit (le fichier ou son dossier est en lecture seule, ou le disque est plein). L&apos;alarme garde ses réglages précédents.</translation>
    </message>
    <message>
        <source>Horalume - Choose a Picture</source>
        <translation>Horalume - Choisir une image</translation>
    </message>
    <message>
        <source>Horalume - Choose the File to Execute</source>
        <translation>Horalume - Choisir le fichier à exécuter</translation>
    </message>
    <message>
        <source>These items are only available when the session manager can be reached.</source>
        <translation>Ces éléments ne sont disponibles que si le gestionnaire de session est joignable.</translation>
    </message>
    <message>
        <source>The @ShutDown, @ReBoot and @LogOff options are only available when the session manager can be reached.</source>
        <translation>Les options @ShutDown, @ReBoot et @LogOff ne sont disponibles que si le gestionnaire de session est joignable.</translation>
    </message>
    <message>
        <source>Non-existing file: %1</source>
        <translation>Fichier inexistant : %1</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Tous les fichiers</translation>
    </message>
    <message>
        <source>Programs</source>
        <translation>Programmes</translation>
    </message>
    <message>
        <source>Sound Files</source>
        <translation>Fichiers son</translation>
    </message>
</context>
<context>
    <name>AlarmPopup</name>
    <message>
        <source>Next alarm: %1 %2</source>
        <translation>Prochaine alarme : %1 %2</translation>
    </message>
    <message>
        <source>Missed at %1</source>
        <translation>Manquée à %1</translation>
    </message>
    <message>
        <source>Horalume Alarm</source>
        <translation>Alarme Horalume</translation>
    </message>
    <message>
        <source>Alarm enabled</source>
        <translation>Alarme activée</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Snooze</source>
        <translation>&amp;Répéter</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>Snoozed</source>
        <translation>Répétition</translation>
    </message>
    <message>
        <source>Snoozed until %1</source>
        <translation>Répétition jusqu&apos;à %1</translation>
    </message>
</context>
<context>
    <name>Calendar</name>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
</context>
<context>
    <name>ClassPicker</name>
    <message>
        <source>Move the mouse cursor over the Title Bar of the</source>
        <translation>Placez le pointeur de la souris sur la barre de titre</translation>
    </message>
    <message>
        <source>window, that should not display date and/or time,</source>
        <translation>de la fenêtre qui ne doit afficher ni date ni heure</translation>
    </message>
    <message>
        <source>to get the Class Name. Then press Enter to copy</source>
        <translation>pour obtenir le nom de classe. Appuyez ensuite sur</translation>
    </message>
    <message>
        <source>the Class Name to the Clipboard and paste it un-</source>
        <translation>Entrée pour le copier dans le presse-papiers et col-</translation>
    </message>
    <message>
        <source>der &quot;Disabled Window Classes&quot;.</source>
        <translation>lez-le sous « Classes de fenêtres exclues ».</translation>
    </message>
    <message>
        <source>Horalume - Get Class Name</source>
        <translation>Horalume - Obtenir le nom de classe</translation>
    </message>
    <message>
        <source>Class Name</source>
        <translation>Nom de classe</translation>
    </message>
</context>
<context>
    <name>ClockMenu</name>
    <message>
        <source>&amp;About %1...</source>
        <translation>&amp;À propos de %1...</translation>
    </message>
    <message>
        <source>Top/Left</source>
        <translation>Haut/Gauche</translation>
    </message>
    <message>
        <source>Top/Centered</source>
        <translation>Haut/Centre</translation>
    </message>
    <message>
        <source>Top/Right</source>
        <translation>Haut/Droite</translation>
    </message>
    <message>
        <source>Middle/Left</source>
        <translation>Milieu/Gauche</translation>
    </message>
    <message>
        <source>Middle/Centered</source>
        <translation>Milieu/Centre</translation>
    </message>
    <message>
        <source>Middle/Right</source>
        <translation>Milieu/Droite</translation>
    </message>
    <message>
        <source>Bottom/Left</source>
        <translation>Bas/Gauche</translation>
    </message>
    <message>
        <source>Bottom/Centered</source>
        <translation>Bas/Centre</translation>
    </message>
    <message>
        <source>Bottom/Right</source>
        <translation>Bas/Droite</translation>
    </message>
    <message>
        <source>Change &amp;Font</source>
        <translation>Changer la &amp;police</translation>
    </message>
    <message>
        <source>Change Font-&amp;Color</source>
        <translation>Changer la &amp;couleur du texte</translation>
    </message>
    <message>
        <source>&amp;Position</source>
        <translation>P&amp;osition</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Monitor</source>
        <translation>&amp;Écran</translation>
    </message>
    <message>
        <source>Primary</source>
        <translation>Principal</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1 (non branché)</translation>
    </message>
    <message>
        <source>Time &amp;zone...</source>
        <translation>&amp;Fuseau horaire...</translation>
    </message>
</context>
<context>
    <name>ControlCommandLine</name>
    <message>
        <source>Give one command at a time.</source>
        <translation>Donnez une seule commande à la fois.</translation>
    </message>
    <message>
        <source>Unknown format &quot;%1&quot;: use --format=text or --format=json.</source>
        <translation>Format « %1 » inconnu : utilisez --format=text ou --format=json.</translation>
    </message>
    <message>
        <source>%1 needs an alarm number from 1 to 5.</source>
        <translation>%1 demande un numéro d&apos;alarme de 1 à 5.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no alarm number: alarms are numbered 1 to 5.</source>
        <translation>« %1 » n&apos;est pas un numéro d&apos;alarme : les alarmes sont numérotées de 1 à 5.</translation>
    </message>
    <message>
        <source>--alarm %1 needs &quot;on&quot; or &quot;off&quot;.</source>
        <translation>--alarm %1 demande « on » ou « off ».</translation>
    </message>
    <message>
        <source>--alarm %1 needs &quot;on&quot; or &quot;off&quot;, not &quot;%2&quot;.</source>
        <translation>--alarm %1 demande « on » ou « off », pas « %2 ».</translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot;. Try --help.</source>
        <translation>Option « %1 » inconnue. Voir --help.</translation>
    </message>
    <message>
        <source>Unexpected argument &quot;%1&quot;. Try --help.</source>
        <translation>Argument « %1 » inattendu. Voir --help.</translation>
    </message>
    <message>
        <source>--format goes with --next-alarm only.</source>
        <translation>--format ne va qu&apos;avec --next-alarm.</translation>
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
        <translation>Usage : %1 [/h] [/s] [/p]
        %1 COMMANDE

Sans commande, Horlum démarre : l&apos;horloge de barre de titre, dans la zone de notification, avec alarmes et carillons.
  /h                 pas d&apos;icône dans la zone de notification
  /s                 démarrer avec l&apos;horloge arrêtée si elle l&apos;était la dernière fois
  /p                 ouvrir les préférences (dans le Horlum en cours s&apos;il y en a un)

Commandes pour le Horlum en cours :
  --toggle           arrêter l&apos;horloge si elle tourne, la lancer si elle est arrêtée
  --stop, --start    arrêter ou lancer l&apos;horloge
  --next-alarm       afficher la prochaine alarme comme l&apos;info-bulle (vide s&apos;il n&apos;y en a pas)
  --format=json      avec --next-alarm : une ligne JSON pour une barre d&apos;état
  --stop-alarms      appuyer sur OK dans chaque fenêtre d&apos;alarme ouverte
  --snooze-alarms    appuyer sur Répéter dans chaque fenêtre d&apos;alarme ouverte
  --alarm N on|off   activer ou désactiver l&apos;alarme N (1 à 5)
  --edit-alarm N     ouvrir les réglages de l&apos;alarme N
  --preferences      ouvrir les préférences
  --calendar         ouvrir le calendrier
  --help, -h         afficher cette aide et terminer
  --version          afficher la version et terminer

Tant qu&apos;une fenêtre de Horlum est ouverte, une commande qui en ouvrirait une autre fait passer la fenêtre
ouverte au premier plan, comme l&apos;icône de la zone de notification, et le dit.

Statut de sortie : 0 exécutée, 1 non exécutée (aucun Horlum ne tourne, ou refus), 2 ligne de commande fausse.
</translation>
    </message>
    <message>
        <source>The clock is suspended while the preferences are open.</source>
        <translation>L&apos;horloge est suspendue tant que les préférences sont ouvertes.</translation>
    </message>
    <message>
        <source>Horalume is starting or ending; try again in a moment.</source>
        <translation>Horalume démarre ou se termine ; réessayez dans un instant.</translation>
    </message>
    <message>
        <source>The settings file refused the change; the alarm stays as it was.</source>
        <translation>Le fichier de réglages a refusé la modification ; l&apos;alarme reste telle quelle.</translation>
    </message>
    <message>
        <source>Horalume is not running.</source>
        <translation>Horalume n&apos;est pas lancé.</translation>
    </message>
    <message>
        <source>A window of Horalume is open (%1); it was brought to the front instead.</source>
        <translation>Une fenêtre de Horalume est ouverte (%1) ; elle a été mise au premier plan à la place.</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>The help page %1 is missing.</source>
        <translation>La page d&apos;aide %1 est introuvable.</translation>
    </message>
    <message>
        <source>The help page %1 could not be opened: no program to show it was found.</source>
        <translation>La page d&apos;aide %1 n&apos;a pas pu être ouverte : aucun programme pour l&apos;afficher (un navigateur web, par exemple) n&apos;a été trouvé.</translation>
    </message>
</context>
<context>
    <name>Horlum</name>
    <message>
        <source>Horalume is already running.</source>
        <translation>Horalume est déjà en cours d&apos;exécution.</translation>
    </message>
    <message>
        <source>Horalume needs an X11 display and could not open one.</source>
        <translation>Horalume a besoin d&apos;un affichage X11 et n&apos;a pas pu en ouvrir un.</translation>
    </message>
</context>
<context>
    <name>Preferences</name>
    <message>
        <source>Horalume - Preferences</source>
        <translation>Horalume - Préférences</translation>
    </message>
    <message>
        <source>Time and Date</source>
        <translation>Heure et date</translation>
    </message>
    <message>
        <source>What to display</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>date</source>
        <translation>date</translation>
    </message>
    <message>
        <source>time</source>
        <translation>heure</translation>
    </message>
    <message>
        <source>date and time</source>
        <translation>date et heure</translation>
    </message>
    <message>
        <source>time and date</source>
        <translation>heure et date</translation>
    </message>
    <message>
        <source>Date format</source>
        <translation>Format de la date</translation>
    </message>
    <message>
        <source>short date</source>
        <translation>date courte</translation>
    </message>
    <message>
        <source>long date</source>
        <translation>date longue</translation>
    </message>
    <message>
        <source>&amp;Regional Settings</source>
        <translation>Paramètres &amp;régionaux</translation>
    </message>
    <message>
        <source>Time format</source>
        <translation>Format de l&apos;heure</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>secondes</translation>
    </message>
    <message>
        <source>am/pm</source>
        <translation>AM/PM</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Son</translation>
    </message>
    <message>
        <source>Play files each</source>
        <translation>Jouer les fichiers toutes les</translation>
    </message>
    <message>
        <source>full</source>
        <translation>heures</translation>
    </message>
    <message>
        <source>half</source>
        <translation>demi-heures</translation>
    </message>
    <message>
        <source>quarter</source>
        <translation>quarts d&apos;heure</translation>
    </message>
    <message>
        <source>hour.</source>
        <translation>.</translation>
    </message>
    <message>
        <source>Additional</source>
        <translation>Compléments</translation>
    </message>
    <message>
        <source>Second clock</source>
        <translation>Deuxième horloge</translation>
    </message>
    <message>
        <source>GMT/UTC time</source>
        <translation>Heure GMT/UTC</translation>
    </message>
    <message>
        <source>Swatch Internet time</source>
        <translation>Temps Internet Swatch</translation>
    </message>
    <message>
        <source>Week number</source>
        <translation>Numéro de semaine</translation>
    </message>
    <message>
        <source>1st week is the</source>
        <translation>La 1re semaine est la</translation>
    </message>
    <message>
        <source>week of January 1</source>
        <translation>semaine du 1er janvier</translation>
    </message>
    <message>
        <source>first week with at least 4 days</source>
        <translation>première semaine d&apos;au moins 4 jours</translation>
    </message>
    <message>
        <source>first full week</source>
        <translation>première semaine complète</translation>
    </message>
    <message>
        <source>AddOns (started with Horalume)</source>
        <translation>Modules (démarrés avec Horalume)</translation>
    </message>
    <message>
        <source>Disabled Window Classes</source>
        <translation>Classes de fenêtres exclues</translation>
    </message>
    <message>
        <source>Get Class Name</source>
        <translation>Obtenir le nom de classe</translation>
    </message>
    <message>
        <source>&amp;Add/Edit additional strings</source>
        <translation>Ajouter/modifier les textes &amp;supplémentaires</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>A&amp;nnuler</translation>
    </message>
    <message>
        <source>Class box %1 holds a pattern that cannot match any window class:
&quot;%2&quot;

A &quot;[&quot; needs its &quot;]&quot;, and a range runs upwards, as in [a-z].</source>
        <translation>Le champ de classe %1 contient un motif qui ne peut correspondre à aucune classe de fenêtre :
« %2 »

Un « [ » demande son « ] », et une plage va en montant, comme dans [a-z].</translation>
    </message>
    <message>
        <source>The preferences could not be saved in %1.

The file or its folder may be read-only, or the disk may be full. Nothing was changed; your changes are still here, so you can try OK again or press Cancel.</source>
        <translation>Les préférences n&apos;ont pas pu être enregistrées dans %1.

Le fichier ou son dossier est peut-être en lecture seule, ou le disque est plein. Rien n&apos;a été modifié ; vos changements sont toujours là : vous pouvez réessayer avec OK ou cliquer sur Annuler.</translation>
    </message>
    <message>
        <source>The region settings tool %1 could not be started.</source>
        <translation>L&apos;outil des paramètres régionaux %1 n&apos;a pas pu être lancé.</translation>
    </message>
    <message>
        <source>Time &amp;zone...</source>
        <translation>Fuseau &amp;horaire...</translation>
    </message>
    <message>
        <source>the offset</source>
        <translation>le décalage</translation>
    </message>
    <message>
        <source>unknown zone %1: the offset</source>
        <translation>fuseau inconnu %1 : le décalage</translation>
    </message>
</context>
<context>
    <name>RegionSettings</name>
    <message>
        <source>no locale is set, so the built-in one is used</source>
        <translation>aucune locale n&apos;est définie, la locale intégrée est donc utilisée</translation>
    </message>
    <message>
        <source>from %1</source>
        <translation>d&apos;après %1</translation>
    </message>
    <message>
        <source>No region settings tool of a desktop was found.

Horalume shows dates and times in the formats of the locale &quot;%1&quot; (%2).

To use other formats, set LC_TIME to another installed locale, for example LC_TIME=en_GB.UTF-8, in your session&apos;s environment (in ~/.profile, or for the whole system with &quot;localectl set-locale&quot;), then log in again.</source>
        <translation>Aucun outil de paramètres régionaux d&apos;un environnement de bureau n&apos;a été trouvé.

Horalume affiche les dates et les heures dans les formats de la locale « %1 » (%2).

Pour utiliser d&apos;autres formats, donnez à LC_TIME une autre locale installée, par exemple LC_TIME=fr_CA.UTF-8, dans l&apos;environnement de votre session (dans ~/.profile, ou pour tout le système avec « localectl set-locale »), puis reconnectez-vous.</translation>
    </message>
    <message>
        <source> LC_ALL is set and overrides LC_TIME: change or remove it as well.</source>
        <translation> LC_ALL est défini et l&apos;emporte sur LC_TIME : modifiez-le ou supprimez-le aussi.</translation>
    </message>
</context>
<context>
    <name>SessionExit</name>
    <message>
        <source>shut the computer down</source>
        <translation>éteindre l&apos;ordinateur</translation>
    </message>
    <message>
        <source>restart the computer</source>
        <translation>redémarrer l&apos;ordinateur</translation>
    </message>
    <message>
        <source>log you off</source>
        <translation>fermer votre session</translation>
    </message>
    <message>
        <source>no reason was given</source>
        <translation>aucune raison n&apos;a été donnée</translation>
    </message>
    <message>
        <source>Horalume could not %1: %2.</source>
        <translation>Horalume n&apos;a pas pu %1 : %2.</translation>
    </message>
    <message>
        <source>the session manager did not answer in time</source>
        <translation>le gestionnaire de session n&apos;a pas répondu à temps</translation>
    </message>
    <message>
        <source>the session manager (systemd-logind) cannot be reached</source>
        <translation>le gestionnaire de session (systemd-logind) est injoignable</translation>
    </message>
    <message>
        <source>no login session to end was found</source>
        <translation>aucune session à fermer n&apos;a été trouvée</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>The setting could not be saved to:
&quot;%1&quot;.

%2</source>
        <translation>Le réglage n&apos;a pas pu être enregistré dans :
« %1 ».

%2</translation>
    </message>
</context>
<context>
    <name>Translations</name>
    <message>
        <source>en</source>
        <comment>Language code of this translation: de, fr, ...</comment>
        <translation>fr</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Horalume - LeftClick: Stop / RightClick: Menu</source>
        <translation>Horalume - Clic gauche : arrêter / Clic droit : menu</translation>
    </message>
    <message>
        <source>Horalume - LeftClick: Run / RightClick: Menu</source>
        <translation>Horalume - Clic gauche : démarrer / Clic droit : menu</translation>
    </message>
    <message>
        <source>Horalume - Temporary disabled</source>
        <translation>Horalume - Désactivé temporairement</translation>
    </message>
    <message>
        <source>Second clock: %1</source>
        <translation>Deuxième horloge : %1</translation>
    </message>
</context>
<context>
    <name>TrayKind</name>
    <message>
        <source>Horalume found no system tray on this desktop, so its icon and menu cannot be shown.

The title-bar clock, the alarms and the chimes run as usual.

To change the settings, choose &quot;Preferences&quot; of Horalume in the application menu, or run &quot;Horlum /p&quot;. The icon shows up as soon as a system tray is added to the desktop.</source>
        <translation>Horalume n&apos;a trouvé aucune zone de notification sur ce bureau : son icône et son menu ne peuvent donc pas être affichés.

L&apos;horloge des barres de titre, les alarmes et les carillons fonctionnent comme d&apos;habitude.

Pour modifier les réglages, choisissez « Préférences » de Horalume dans le menu des applications, ou lancez « Horlum /p ». L&apos;icône apparaît dès qu&apos;une zone de notification est ajoutée au bureau.</translation>
    </message>
</context>
<context>
    <name>TrayMenu</name>
    <message>
        <source>&amp;Help Topics</source>
        <translation>&amp;Rubriques d&apos;aide</translation>
    </message>
    <message>
        <source>&amp;About Horalume...</source>
        <translation>&amp;À propos de Horalume...</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Préférences...</translation>
    </message>
    <message>
        <source>Alarm (&amp;1) On/Off</source>
        <translation>Alarme (&amp;1) marche/arrêt</translation>
    </message>
    <message>
        <source>Alarm (&amp;2) On/Off</source>
        <translation>Alarme (&amp;2) marche/arrêt</translation>
    </message>
    <message>
        <source>Alarm (&amp;3) On/Off</source>
        <translation>Alarme (&amp;3) marche/arrêt</translation>
    </message>
    <message>
        <source>Alarm (&amp;4) On/Off</source>
        <translation>Alarme (&amp;4) marche/arrêt</translation>
    </message>
    <message>
        <source>Alarm (&amp;5) On/Off</source>
        <translation>Alarme (&amp;5) marche/arrêt</translation>
    </message>
    <message>
        <source>End &amp;Session</source>
        <translation>Terminer la &amp;session</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;ShutDown</source>
        <translation>&amp;Éteindre</translation>
    </message>
    <message>
        <source>&amp;ReBoot</source>
        <translation>&amp;Redémarrer</translation>
    </message>
    <message>
        <source>&amp;LogOff</source>
        <translation>Se &amp;déconnecter</translation>
    </message>
</context>
<context>
    <name>TrayProgram</name>
    <message>
        <source>The alarm stays as it was.</source>
        <translation>L&apos;alarme reste telle qu&apos;elle était.</translation>
    </message>
    <message>
        <source>The snooze holds only until Horalume ends.</source>
        <translation>La répétition ne vaut que jusqu&apos;à la fin de Horalume.</translation>
    </message>
    <message>
        <source>The next start with /s may find the clock in the other state.</source>
        <translation>Au prochain démarrage avec /s, l&apos;horloge peut se trouver dans l&apos;autre état.</translation>
    </message>
</context>
<context>
    <name>Weekdays</name>
    <message>
        <source>S</source>
        <comment>Sunday</comment>
        <translation>D</translation>
    </message>
    <message>
        <source>M</source>
        <comment>Monday</comment>
        <translation>L</translation>
    </message>
    <message>
        <source>T</source>
        <comment>Tuesday</comment>
        <translation>M</translation>
    </message>
    <message>
        <source>W</source>
        <comment>Wednesday</comment>
        <translation>M</translation>
    </message>
    <message>
        <source>T</source>
        <comment>Thursday</comment>
        <translation>J</translation>
    </message>
    <message>
        <source>F</source>
        <comment>Friday</comment>
        <translation>V</translation>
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
        <translation>Tapez pour filtrer : ville, région ou +05:45</translation>
    </message>
    <message>
        <source>Filter the time zones</source>
        <translation>Filtrer les fuseaux horaires</translation>
    </message>
    <message>
        <source>Time zones</source>
        <translation>Fuseaux horaires</translation>
    </message>
</context>
<context>
    <name>ZoneDialog</name>
    <message>
        <source>No time zone is chosen: the second clock shows the local time plus the offset.</source>
        <translation>Aucun fuseau horaire choisi : la deuxième horloge affiche l&apos;heure locale plus le décalage.</translation>
    </message>
    <message>
        <source>No time zone is chosen: the clock shows the local time.</source>
        <translation>Aucun fuseau horaire choisi : l&apos;horloge affiche l&apos;heure locale.</translation>
    </message>
    <message>
        <source>The time zone &quot;%1&quot; is not in this system&apos;s zone database: the second clock shows the local time plus the offset.</source>
        <translation>Le fuseau horaire « %1 » ne figure pas dans la base des fuseaux horaires de ce système : la deuxième horloge affiche l&apos;heure locale plus le décalage.</translation>
    </message>
    <message>
        <source>The time zone &quot;%1&quot; is not in this system&apos;s zone database: the clock shows the local time.</source>
        <translation>Le fuseau horaire « %1 » ne figure pas dans la base des fuseaux horaires de ce système : l&apos;horloge affiche l&apos;heure locale.</translation>
    </message>
    <message>
        <source>The local time plus the &amp;offset</source>
        <translation>L&apos;heure locale plus le &amp;décalage</translation>
    </message>
    <message>
        <source>The &amp;local time</source>
        <translation>L&apos;heure &amp;locale</translation>
    </message>
    <message>
        <source>The time of the time &amp;zone:</source>
        <translation>L&apos;heure du &amp;fuseau horaire :</translation>
    </message>
    <message>
        <source>Horalume - Time zone</source>
        <translation>Horalume - Fuseau horaire</translation>
    </message>
    <message>
        <source>After the time:</source>
        <translation>Après l&apos;heure :</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>rien</translation>
    </message>
    <message>
        <source>the zone&apos;s &amp;abbreviation (EST, CEST)</source>
        <translation>l&apos;&amp;abréviation du fuseau (EST, CEST)</translation>
    </message>
    <message>
        <source>my &amp;short name:</source>
        <translation>mon &amp;nom court :</translation>
    </message>
    <message>
        <source>&amp;Short name beside the time:</source>
        <translation>&amp;Nom court à côté de l&apos;heure :</translation>
    </message>
</context>
<context>
    <name>horalume::TrayProgram</name>
    <message>
        <source>This is a Wayland session. Windows of Wayland programs cannot show the clock in their title: Wayland lets no program change another program&apos;s title.

Windows of X11 programs (those that run through XWayland) show the clock as usual.</source>
        <translation>Ceci est une session Wayland. Les fenêtres des programmes Wayland ne peuvent pas afficher l&apos;horloge dans leur titre : Wayland ne permet à aucun programme de modifier le titre d&apos;un autre programme.

Les fenêtres des programmes X11 (qui passent par XWayland) affichent l&apos;horloge comme d&apos;habitude.</translation>
    </message>
    <message>
        <source>The window in front belongs to a Wayland program: it cannot show the clock.</source>
        <translation>La fenêtre au premier plan appartient à un programme Wayland : elle ne peut pas afficher l&apos;horloge.</translation>
    </message>
</context>
</TS>
