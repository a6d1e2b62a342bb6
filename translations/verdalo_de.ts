<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Verdalo</name>
    <message>
        <source>Database Error</source>
        <translation>Datenbankfehler</translation>
    </message>
    <message>
        <source>Database Error - Error Updating</source>
        <translation>Datenbankfehler – Fehler beim Aktualisieren</translation>
    </message>
    <message>
        <source>Your data has been updated to the latest version.
You can now save your rate with each reference.</source>
        <translation>Ihre Daten wurden auf die neueste Version gebracht.
Sie können jetzt zu jeder Referenz einen Stundensatz speichern.</translation>
    </message>
    <message>
        <source>Verdalo could not start on the restored data: the Verdalo that restored it still holds the data folder.
Close it, then start Verdalo again.</source>
        <translation>Verdalo konnte mit den wiederhergestellten Daten nicht starten: Das Verdalo, das sie wiederhergestellt hat, belegt den Datenordner noch.
Schließen Sie es und starten Sie Verdalo dann erneut.</translation>
    </message>
    <message>
        <source>Welcome to Verdalo</source>
        <translation>Willkommen bei Verdalo</translation>
    </message>
    <message>
        <source>Please set your hourly rate &amp; timer rounding
and you are ready to start timing!</source>
        <translation>Legen Sie Ihren Stundensatz und die Rundung fest,
dann kann die Zeitmessung beginnen!</translation>
    </message>
    <message>
        <source>No Records Found</source>
        <translation>Keine Einträge gefunden</translation>
    </message>
    <message>
        <source>Please choose location to save your data backup, timer.dat - size %1kb</source>
        <translation>Bitte wählen Sie den Ort für die Datensicherung, timer.dat – Größe %1 kB</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Copyright © Verdalo developers 2015</source>
        <translation>Copyright © Verdalo-Entwickler 2015</translation>
    </message>
    <message>
        <source>Verdalo is for people who have billable hours and allows</source>
        <translation>Verdalo ist für alle, die nach Stunden abrechnen, und erlaubt</translation>
    </message>
    <message>
        <source>the accurate recording of time periods with a reference and </source>
        <translation>die genaue Erfassung von Zeiten mit einer Referenz und </translation>
    </message>
    <message>
        <source>details. Reporting is based on the reference, with new, all or a</source>
        <translation>Details. Berichte je Referenz umfassen neue, alle Einträge oder</translation>
    </message>
    <message>
        <source>date range, then sent to a PDF for printing or an Excel(csv) file.</source>
        <translation>einen Zeitraum, als PDF zum Drucken oder als Excel-Datei (csv).</translation>
    </message>
    <message>
        <source>Data (*.dat)</source>
        <translation>Daten (*.dat)</translation>
    </message>
    <message>
        <source>Backup failed!</source>
        <translation>Sicherung fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Restore Data File</source>
        <translation>Datendatei wiederherstellen</translation>
    </message>
    <message>
        <source>Are you sure you want to restore a data file?
Any existing data will be overwritten!</source>
        <translation>Möchten Sie wirklich eine Datendatei wiederherstellen?
Alle vorhandenen Daten werden überschrieben!</translation>
    </message>
    <message>
        <source>Please choose a timer.dat to restore</source>
        <translation>Bitte wählen Sie die timer.dat, die wiederhergestellt werden soll</translation>
    </message>
    <message>
        <source>Your data was restored. Please start Verdalo again.</source>
        <translation>Ihre Daten wurden wiederhergestellt. Bitte starten Sie Verdalo erneut.</translation>
    </message>
    <message>
        <source>Can&apos;t restore backup!</source>
        <translation>Die Sicherung kann nicht wiederhergestellt werden!</translation>
    </message>
    <message>
        <source>Tick the references to delete first.</source>
        <translation>Kreuzen Sie zuerst die zu löschenden Referenzen an.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all ticked references?
This cannot be undone!</source>
        <translation>Möchten Sie wirklich alle angekreuzten Referenzen löschen?
Das kann nicht rückgängig gemacht werden!</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all data?
This cannot be undone!</source>
        <translation>Möchten Sie wirklich alle Daten löschen?
Das kann nicht rückgängig gemacht werden!</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Data before %1 ?
This cannot be undone!</source>
        <translation>Möchten Sie wirklich alle Daten vor dem %1 löschen?
Das kann nicht rückgängig gemacht werden!</translation>
    </message>
    <message>
        <source>The report was saved as %1, but no program to open it was found.</source>
        <translation>Der Bericht wurde als %1 gespeichert, aber es fand sich kein Programm, das ihn öffnet.</translation>
    </message>
    <message>
        <source>Please choose file to save</source>
        <translation>Bitte wählen Sie die Datei zum Speichern</translation>
    </message>
    <message>
        <source>CSV for Excel (*.csv)</source>
        <translation>CSV für Excel (*.csv)</translation>
    </message>
    <message>
        <source>Choose a reference first.</source>
        <translation>Wählen Sie zuerst eine Referenz.</translation>
    </message>
    <message>
        <source>Error creating %1
Is the file already open?</source>
        <translation>Fehler beim Erstellen von %1
Ist die Datei schon geöffnet?</translation>
    </message>
    <message>
        <source>A default hourly rate of 0 cannot be stored; the rate stays %1.</source>
        <translation>Ein Standard-Stundensatz von 0 kann nicht gespeichert werden; der Satz bleibt %1.</translation>
    </message>
    <message>
        <source>To Save you MUST have a reference!</source>
        <translation>Zum Speichern MUSS eine Referenz angegeben sein!</translation>
    </message>
    <message>
        <source>Error saving the job!
The timing is kept; try Save again.</source>
        <translation>Fehler beim Speichern des Auftrags!
Die Zeitmessung bleibt erhalten; speichern Sie erneut.</translation>
    </message>
    <message>
        <source>The timers cannot be kept in %1, so the timing they hold would be lost.
Close anyway?</source>
        <translation>Die Timer können nicht in %1 gesichert werden, ihre Zeitmessung ginge also verloren.
Trotzdem schließen?</translation>
    </message>
    <message>
        <source>Timer %1</source>
        <translation>Timer %1</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>bereit</translation>
    </message>
    <message>
        <source>running</source>
        <translation>läuft</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>pausiert</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>gestoppt</translation>
    </message>
    <message>
        <source>The window&apos;s place and the remembered backup and CSV folders could not be kept in timer.ini; the earlier file is kept.
%1</source>
        <translation>Die Fensterposition und die gemerkten Ordner für Sicherung und CSV konnten nicht in timer.ini gesichert werden; die bisherige Datei bleibt erhalten.
%1</translation>
    </message>
    <message>
        <source>Another program holds a lock on %1.</source>
        <translation>Ein anderes Programm hält eine Sperre auf %1.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>Der Datenträger ist voll.</translation>
    </message>
    <message>
        <source>%1 or its folder is read-only.</source>
        <translation>%1 oder sein Ordner ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>%1 is damaged.</source>
        <translation>%1 ist beschädigt.</translation>
    </message>
    <message>
        <source>The disk could not read or write %1.</source>
        <translation>Der Datenträger konnte %1 nicht lesen oder schreiben.</translation>
    </message>
    <message>
        <source>Error deleting %1!
It and the ticked references not yet deleted are kept.</source>
        <translation>Fehler beim Löschen von %1!
Sie und die noch nicht gelöschten angekreuzten Referenzen bleiben erhalten.</translation>
    </message>
    <message>
        <source>Error deleting all data!
Nothing was deleted.</source>
        <translation>Fehler beim Löschen aller Daten!
Es wurde nichts gelöscht.</translation>
    </message>
    <message>
        <source>Error deleting the data before %1!
Nothing was deleted.</source>
        <translation>Fehler beim Löschen der Daten vor dem %1!
Es wurde nichts gelöscht.</translation>
    </message>
    <message>
        <source>Error reading the jobs of %1: %2</source>
        <translation>Fehler beim Lesen der Aufträge von %1: %2</translation>
    </message>
    <message>
        <source>timer.dat is locked by another program, so Verdalo cannot start.</source>
        <translation>timer.dat ist von einem anderen Programm gesperrt, deshalb kann Verdalo nicht starten.</translation>
    </message>
    <message>
        <source>The report of %1 was made, but its jobs could not be marked as reported: the next Unreported report takes them again.</source>
        <translation>Der Bericht für %1 wurde erstellt, aber seine Aufträge konnten nicht als berichtet markiert werden: Der nächste Bericht „Neue“ nimmt sie wieder auf.</translation>
    </message>
    <message>
        <source>The references could not be read again, so the lists show them as they were before.</source>
        <translation>Die Referenzen konnten nicht neu gelesen werden; die Listen zeigen sie deshalb wie zuvor.</translation>
    </message>
    <message>
        <source>timer.dat could not be reached, so the backup was not restored.
Nothing was changed.</source>
        <translation>timer.dat war nicht erreichbar, daher wurde die Sicherung nicht wiederhergestellt.
Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>Verdalo cannot start: the data folder is in use by Verdalo on the computer %2, as its lock file says:
%1
Close Verdalo there, then start it here again. If you are sure it does not run there, remove that file first.</source>
        <translation>Verdalo kann nicht starten: Laut seiner Sperrdatei belegt Verdalo auf dem Computer %2 den Datenordner:
%1
Schließen Sie Verdalo dort und starten Sie es dann hier erneut. Wenn Sie sicher sind, dass es dort nicht läuft, löschen Sie zuerst diese Datei.</translation>
    </message>
    <message>
        <source>Verdalo cannot start: the data folder is in use by another user&apos;s program, as its lock file says:
%1
Close that program, then start Verdalo again.</source>
        <translation>Verdalo kann nicht starten: Laut seiner Sperrdatei belegt das Programm eines anderen Benutzers den Datenordner:
%1
Schließen Sie dieses Programm und starten Sie Verdalo dann erneut.</translation>
    </message>
    <message>
        <source>Verdalo cannot start: the data folder&apos;s lock file is not an ordinary file:
%1
Remove it when Verdalo is not running, then start Verdalo again.</source>
        <translation>Verdalo kann nicht starten: Die Sperrdatei des Datenordners ist keine gewöhnliche Datei:
%1
Löschen Sie sie, während Verdalo nicht läuft, und starten Sie Verdalo dann erneut.</translation>
    </message>
    <message>
        <source>Verdalo cannot start: the data folder&apos;s lock file is left from an earlier run, but it cannot be removed (%2):
%1
Remove it yourself, then start Verdalo again.</source>
        <translation>Verdalo kann nicht starten: Die Sperrdatei des Datenordners stammt von einem früheren Lauf, lässt sich aber nicht löschen (%2):
%1
Löschen Sie sie selbst und starten Sie Verdalo dann erneut.</translation>
    </message>
    <message>
        <source>This reference is too long to save (%L1 characters; at most %L2).
The timing is kept.</source>
        <translation>Diese Referenz ist zu lang zum Speichern (%L1 Zeichen; höchstens %L2).
Die Zeitmessung bleibt erhalten.</translation>
    </message>
    <message>
        <source>These notes are too long to save (%L1 characters; at most %L2).
The timing is kept.</source>
        <translation>Diese Notizen sind zu lang zum Speichern (%L1 Zeichen; höchstens %L2).
Die Zeitmessung bleibt erhalten.</translation>
    </message>
    <message>
        <source>Switch Timer %1</source>
        <translation>Timer %1 wechseln</translation>
    </message>
    <message>
        <source>Reference to switch to:</source>
        <translation>Referenz, zu der gewechselt wird:</translation>
    </message>
    <message>
        <source>To switch you must name the reference to switch to.</source>
        <translation>Zum Wechseln müssen Sie die Referenz nennen, zu der gewechselt wird.</translation>
    </message>
    <message>
        <source>Discard %1 without saving?</source>
        <translation>%1 verwerfen, ohne zu speichern?</translation>
    </message>
    <message>
        <source>Discard %1 on %2 without saving?</source>
        <translation>%1 für %2 verwerfen, ohne zu speichern?</translation>
    </message>
    <message>
        <source>Opens or closes the list of choices</source>
        <translation>Öffnet oder schließt die Auswahlliste</translation>
    </message>
    <message>
        <source>A temporary copy of it cannot be written.</source>
        <translation>Eine vorläufige Kopie davon kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Its folder %1 cannot be made.</source>
        <translation>Ihr Ordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Type a duration such as 1:30, 90m or 9:15-11:40</source>
        <translation>Geben Sie eine Dauer ein, etwa 1:30, 90m oder 9:15-11:40</translation>
    </message>
    <message>
        <source>Minutes and seconds after a colon take two digits, 00 to 59</source>
        <translation>Minuten und Sekunden nach einem Doppelpunkt haben zwei Ziffern, 00 bis 59</translation>
    </message>
    <message>
        <source>A time of day must be from 0:00 to 23:59</source>
        <translation>Eine Uhrzeit muss zwischen 0:00 und 23:59 liegen</translation>
    </message>
    <message>
        <source>Type whole numbers, such as 1h30m for an hour and a half</source>
        <translation>Geben Sie ganze Zahlen ein, etwa 1h30m für anderthalb Stunden</translation>
    </message>
    <message>
        <source>A duration must be more than 0</source>
        <translation>Eine Dauer muss größer als 0 sein</translation>
    </message>
    <message>
        <source>A duration must be at most 10,000 hours</source>
        <translation>Eine Dauer darf höchstens 10.000 Stunden betragen</translation>
    </message>
    <message>
        <source>Set Timer %1</source>
        <translation>Zeit von Timer %1 einstellen</translation>
    </message>
    <message>
        <source>Error undoing %1!
Nothing was changed.</source>
        <translation>Fehler beim Rückgängigmachen von „%1“!
Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>Error redoing %1!
Nothing was changed.</source>
        <translation>Fehler beim Wiederholen von „%1“!
Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>A database password is not kept in verdalo.conf.</source>
        <translation>Ein Datenbankpasswort wird nicht in verdalo.conf gespeichert.</translation>
    </message>
    <message>
        <source>Restore is not available with a shared database: it would replace everyone&apos;s data.
To move a backup&apos;s data into a new shared database, use verdalo --copy-to.</source>
        <translation>Einspielen ist mit einer gemeinsamen Datenbank nicht möglich: Es würde die Daten aller ersetzen.
Um die Daten einer Sicherung in eine neue gemeinsame Datenbank zu übernehmen, verwenden Sie verdalo --copy-to.</translation>
    </message>
    <message>
        <source>The shared database was set up by a newer version of Verdalo; this version cannot use it.</source>
        <translation>Die gemeinsame Datenbank wurde von einer neueren Version von Verdalo eingerichtet; diese Version kann sie nicht verwenden.</translation>
    </message>
    <message>
        <source>The shared database at %1 cannot be reached: %2</source>
        <translation>Die gemeinsame Datenbank auf %1 ist nicht erreichbar: %2</translation>
    </message>
    <message>
        <source>The report of %1 was not made: others were reporting or changing its jobs at the same time. Please try again.</source>
        <translation>Der Bericht über %1 wurde nicht erstellt: Andere haben gleichzeitig seine Aufträge abgerechnet oder geändert. Bitte versuchen Sie es noch einmal.</translation>
    </message>
    <message>
        <source>Someone else changed the data meanwhile; nothing was changed.</source>
        <translation>Jemand anderes hat die Daten inzwischen geändert; es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>The report of %1 was not made, and its jobs stay marked as reported: mark them unreported in the Jobs window.</source>
        <translation>Der Bericht von %1 wurde nicht erstellt, und seine Aufträge bleiben als abgerechnet markiert: Markieren Sie sie im Fenster „Aufträge“ als nicht abgerechnet.</translation>
    </message>
</context>
<context>
    <name>app</name>
    <message>
        <source>%1 needs the shared database&apos;s connection (a postgresql:// URI or service=name)</source>
        <translation>%1 braucht die Verbindung der gemeinsamen Datenbank (eine postgresql://-URI oder service=Name)</translation>
    </message>
    <message>
        <source>--copy-to takes the connection and at most one file</source>
        <translation>--copy-to nimmt die Verbindung und höchstens eine Datei</translation>
    </message>
    <message>
        <source>--copy-from takes the connection and the file to write</source>
        <translation>--copy-from nimmt die Verbindung und die zu schreibende Datei</translation>
    </message>
    <message>
        <source>%1 is there already; name a new file</source>
        <translation>%1 gibt es schon; nennen Sie eine neue Datei</translation>
    </message>
    <message>
        <source>Nothing was copied.</source>
        <translation>Es wurde nichts kopiert.</translation>
    </message>
    <message>
        <source>The shared database was set up by a newer version of Verdalo; this version cannot use it.</source>
        <translation>Die gemeinsame Datenbank wurde von einer neueren Version von Verdalo eingerichtet; diese Version kann sie nicht verwenden.</translation>
    </message>
    <message>
        <source>Copied %1 references and %2 jobs to the shared database.</source>
        <translation>%1 Referenzen und %2 Aufträge in die gemeinsame Datenbank kopiert.</translation>
    </message>
    <message>
        <source>Copied %1 references and %2 jobs to %3.</source>
        <translation>%1 Referenzen und %2 Aufträge nach %3 kopiert.</translation>
    </message>
</context>
<context>
    <name>app::BusCommand</name>
    <message>
        <source>usage: verdalo start &lt;1|2&gt; [reference]</source>
        <translation>Aufruf: verdalo start &lt;1|2&gt; [Referenz]</translation>
    </message>
    <message>
        <source>usage: verdalo pause &lt;1|2&gt;</source>
        <translation>Aufruf: verdalo pause &lt;1|2&gt;</translation>
    </message>
    <message>
        <source>usage: verdalo stop &lt;1|2&gt;</source>
        <translation>Aufruf: verdalo stop &lt;1|2&gt;</translation>
    </message>
    <message>
        <source>usage: verdalo save &lt;1|2&gt; [notes]</source>
        <translation>Aufruf: verdalo save &lt;1|2&gt; [Notizen]</translation>
    </message>
    <message>
        <source>usage: verdalo status</source>
        <translation>Aufruf: verdalo status</translation>
    </message>
    <message>
        <source>Verdalo could not be started.</source>
        <translation>Verdalo konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Verdalo was started but ended without appearing on the session bus; does another Verdalo run without it?</source>
        <translation>Verdalo wurde gestartet, hat sich aber beendet, ohne am Sitzungsbus zu erscheinen; läuft ein anderes Verdalo ohne ihn?</translation>
    </message>
    <message>
        <source>Verdalo was started but did not appear on the session bus.</source>
        <translation>Verdalo wurde gestartet, erschien aber nicht am Sitzungsbus.</translation>
    </message>
    <message>
        <source>Verdalo&apos;s answer could not be read.</source>
        <translation>Die Antwort von Verdalo konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>There is no timer %1; the timers are 1 and 2.</source>
        <translation>Es gibt keinen Timer %1; die Timer sind 1 und 2.</translation>
    </message>
    <message>
        <source>Timer %1: %2</source>
        <translation>Timer %1: %2</translation>
    </message>
    <message>
        <source>Verdalo is not running.</source>
        <translation>Verdalo läuft nicht.</translation>
    </message>
    <message>
        <source>Verdalo did not answer.</source>
        <translation>Verdalo hat nicht geantwortet.</translation>
    </message>
    <message>
        <source>Verdalo could not be started: %1</source>
        <translation>Verdalo konnte nicht gestartet werden: %1</translation>
    </message>
    <message>
        <source>There is no D-Bus session bus; the commands need one.</source>
        <translation>Es gibt keinen D-Bus-Sitzungsbus; die Befehle brauchen einen.</translation>
    </message>
    <message>
        <source>Timer %1: job saved</source>
        <translation>Timer %1: Auftrag gespeichert</translation>
    </message>
    <message>
        <source>Timer %1: done</source>
        <translation>Timer %1: erledigt</translation>
    </message>
    <message>
        <source>usage: verdalo switch &lt;1|2&gt; &lt;reference&gt; [notes]</source>
        <translation>Aufruf: verdalo switch &lt;1|2&gt; &lt;Referenz&gt; [Notizen]</translation>
    </message>
    <message>
        <source>usage: verdalo set &lt;1|2&gt; &lt;duration&gt;</source>
        <translation>Aufruf: verdalo set &lt;1|2&gt; &lt;Dauer&gt;</translation>
    </message>
</context>
<context>
    <name>app::BusService</name>
    <message>
        <source>Only the user who runs Verdalo may use its timers.</source>
        <translation>Nur der Benutzer, der Verdalo ausführt, darf seine Timer verwenden.</translation>
    </message>
</context>
<context>
    <name>app::CommandLine</name>
    <message>
        <source>verdalo: cannot open a display; start it from a desktop session</source>
        <translation>verdalo: kann keine Anzeige öffnen; starten Sie es aus einer Desktop-Sitzung</translation>
    </message>
    <message>
        <source>verdalo: unknown command &apos;%1&apos; (see verdalo --help)</source>
        <translation>verdalo: unbekannter Befehl „%1“ (siehe verdalo --help)</translation>
    </message>
    <message>
        <source>
Commands for the saved jobs (they start Verdalo when it does not run):
  verdalo add &lt;reference&gt; &lt;duration&gt; [notes] [--date YYYY-MM-DD]
        Adds a job of the duration (1:30, 1:30:15, 90m, 1h30m, 45s or
        9:15-11:40) to the reference, made when it is new, on the day
        (today when none is given); prints its row id.
  verdalo jobs &lt;reference&gt; [--all | --from YYYY-MM-DD --to YYYY-MM-DD]
        Prints the reference&apos;s unreported jobs (all, or those of the
        days from and to), one a line, separated by tabs: row id, date,
        duration, reported (0 or 1), notes (tab, line break and
        backslash as \t, \n and \\).
Each exits with status 0, or 1 and the reason.
</source>
        <translation>
Befehle für die gespeicherten Aufträge (sie starten Verdalo, wenn es nicht läuft):
  verdalo add &lt;Referenz&gt; &lt;Dauer&gt; [Notizen] [--date JJJJ-MM-TT]
        Fügt der Referenz (neu angelegt, wenn nötig) einen Auftrag der Dauer
        (1:30, 1:30:15, 90m, 1h30m, 45s oder 9:15-11:40) am Tag hinzu (ohne
        Angabe heute); gibt seine Zeilennummer aus.
  verdalo jobs &lt;Referenz&gt; [--all | --from JJJJ-MM-TT --to JJJJ-MM-TT]
        Zeigt die nicht abgerechneten Aufträge der Referenz (alle, oder die
        der Tage von bis), einen je Zeile, durch Tabulatoren getrennt:
        Zeilennummer, Datum, Dauer, abgerechnet (0 oder 1), Notizen
        (Tabulator, Zeilenumbruch und Backslash als \t, \n und \\).
Jeder endet mit 0, oder mit 1 und dem Grund.
</translation>
    </message>
    <message>
        <source>
  verdalo summary [--week | --last-week | --month | --last-month | --year |
                  --from YYYY-MM-DD --to YYYY-MM-DD] [--by day|week|month]
        Prints where the time went across references over the period (this
        month when none is given), separated by tabs: a header line with the
        buckets&apos; first days, then each reference&apos;s rounded time per bucket,
        its total, amount and unreported time, and a Total line. The buckets
        follow the period unless --by chooses them. Starts Verdalo when it
        does not run; exits with status 0, or 1 and the reason.
</source>
        <translation>
  verdalo summary [--week | --last-week | --month | --last-month | --year |
                  --from JJJJ-MM-TT --to JJJJ-MM-TT] [--by day|week|month]
        Gibt aus, wohin die Zeit über alle Referenzen im Zeitraum ging (ohne
        Angabe der laufende Monat), durch Tabulatoren getrennt: eine Kopfzeile
        mit den ersten Tagen der Abschnitte, dann je Referenz die gerundete Zeit
        je Abschnitt, Summe, Betrag und nicht abgerechnete Zeit, und Total.
        Die Abschnitte folgen dem Zeitraum, wenn --by sie nicht wählt. Startet
        Verdalo, wenn es nicht läuft; endet mit Status 0, oder 1 und dem Grund.
</translation>
    </message>
    <message>
        <source>%1 needs a value.</source>
        <translation>%1 braucht einen Wert.</translation>
    </message>
    <message>
        <source>--database takes a connection such as postgresql://you@host:5432/dbname or service=name, not &quot;%1&quot;.</source>
        <translation>--database erwartet eine Verbindung wie postgresql://you@host:5432/dbname oder service=name, nicht „%1“.</translation>
    </message>
    <message>
        <source>Usage: verdalo [--help | --version]
       verdalo [anything DEBUG] [--database URI]
       verdalo start|pause|stop|save|switch|set|status ...

Verdalo times work for people who bill by the hour: two stopwatches,
references with hourly rates, and reports of the jobs as PDF or CSV.

Options:
  -h, --help      Prints this help and exits.
  -v, --version   Prints the version and exits.
  --database URI  Works on the shared database URI for this run, over the
                  one the Preferences name: a PostgreSQL connection URI
                  (postgresql://user@host:5432/dbname) or service=name;
                  the password comes from ~/.pgpass. --database &quot;&quot; is
                  this computer&apos;s timer.dat.

The window:
  verdalo          Opens the window, or brings the running one to the front.
  verdalo - DEBUG  The same, with a trace of every step printed to the
                   terminal: a second argument DEBUG in any letter case
                   (the first argument is ignored).

Commands for the running Verdalo, over D-Bus (they need no display):
  verdalo start &lt;1|2&gt; [reference]  Types the reference into the timer and
                                   presses Start (or Resume); starts Verdalo
                                   first when it does not run.
  verdalo pause &lt;1|2&gt;              Presses Pause.
  verdalo stop &lt;1|2&gt;               Presses Stop.
  verdalo save &lt;1|2&gt; [notes]       Puts the notes into the timer and
                                   presses Save.
  verdalo switch &lt;1|2&gt; &lt;reference&gt; [notes]
                                   Saves the running or paused timing with
                                   the notes, as Save does, and starts the
                                   timer again on the reference.
  verdalo set &lt;1|2&gt; &lt;duration&gt;     Sets the running, paused or stopped
                                   timer&apos;s time to the duration (1:30, 90m,
                                   1h30m or 9:15-11:40); starts Verdalo
                                   first when it does not run.
  verdalo status                   Prints both timers: state, time, reference.
Each prints one line and exits with status 0, or 1 and the reason;
an unknown command exits with status 2.
</source>
        <translation>Aufruf: verdalo [--help | --version]
        verdalo [beliebig DEBUG] [--database URI]
        verdalo start|pause|stop|save|switch|set|status ...

Verdalo misst die Zeit aller, die nach Stunden abrechnen: zwei Stoppuhren,
Referenzen mit Stundensätzen und Berichte der Aufträge als PDF oder CSV.

Optionen:
  -h, --help      Zeigt diese Hilfe und beendet sich.
  -v, --version   Zeigt die Version und beendet sich.
  --database URI  Arbeitet in diesem Lauf mit der gemeinsamen Datenbank URI
                  statt der in den Einstellungen genannten: eine PostgreSQL-
                  Verbindungs-URI (postgresql://user@host:5432/dbname) oder
                  service=name; das Passwort kommt aus ~/.pgpass.
                  --database &quot;&quot; ist die timer.dat dieses Computers.

Das Fenster:
  verdalo          Öffnet das Fenster oder holt das laufende nach vorn.
  verdalo - DEBUG  Ebenso, und jeder Schritt wird im Terminal protokolliert:
                   ein zweites Argument DEBUG in beliebiger Schreibweise
                   (das erste Argument wird ignoriert).

Befehle an das laufende Verdalo über D-Bus (ohne grafische Anzeige):
  verdalo start &lt;1|2&gt; [Referenz]   Trägt die Referenz in den Timer ein und
                                   drückt Start (oder Weiter); startet Verdalo
                                   zuerst, wenn es nicht läuft.
  verdalo pause &lt;1|2&gt;              Drückt Pause.
  verdalo stop &lt;1|2&gt;               Drückt Stopp.
  verdalo save &lt;1|2&gt; [Notizen]     Trägt die Notizen in den Timer ein und
                                   drückt Speichern.
  verdalo switch &lt;1|2&gt; &lt;Referenz&gt; [Notizen]
                                   Speichert die laufende oder pausierte
                                   Zeitmessung mit den Notizen wie Speichern
                                   und startet den Timer mit der Referenz neu.
  verdalo set &lt;1|2&gt; &lt;Dauer&gt;        Stellt die Zeit des laufenden, pausierten
                                   oder gestoppten Timers auf die Dauer (1:30,
                                   90m, 1h30m oder 9:15-11:40); startet
                                   Verdalo zuerst, wenn es nicht läuft.
  verdalo status                   Zeigt beide Timer: Zustand, Zeit, Referenz.
Jeder Befehl gibt eine Zeile aus und endet mit 0, oder mit 1 und dem Grund;
ein unbekannter Befehl endet mit 2.
</translation>
    </message>
    <message>
        <source>
Moving data to and from a shared database (no window is opened):
  verdalo --copy-to URI [FILE]
        Copies this computer&apos;s timer.dat (or FILE) into the empty shared
        database URI in one step: references, rates, jobs with their
        reported flags, and the settings.
  verdalo --copy-from URI FILE
        Writes the shared database URI as the new timer.dat FILE, which
        a restore or --copy-to takes back.
</source>
        <translation>
Daten in eine und aus einer gemeinsamen Datenbank (es öffnet sich kein Fenster):
  verdalo --copy-to URI [DATEI]
        Kopiert die timer.dat dieses Computers (oder DATEI) in einem Schritt
        in die leere gemeinsame Datenbank URI: Referenzen, Stundensätze,
        Aufträge mit ihrer Abgerechnet-Markierung und die Einstellungen.
  verdalo --copy-from URI DATEI
        Schreibt die gemeinsame Datenbank URI als neue timer.dat DATEI, die
        eine Wiederherstellung oder --copy-to wieder einliest.
</translation>
    </message>
</context>
<context>
    <name>app::JobsCommand</name>
    <message>
        <source>usage: verdalo add &lt;reference&gt; &lt;duration&gt; [notes] [--date YYYY-MM-DD]</source>
        <translation>Aufruf: verdalo add &lt;Referenz&gt; &lt;Dauer&gt; [Notizen] [--date JJJJ-MM-TT]</translation>
    </message>
    <message>
        <source>usage: verdalo jobs &lt;reference&gt; [--all | --from YYYY-MM-DD --to YYYY-MM-DD]</source>
        <translation>Aufruf: verdalo jobs &lt;Referenz&gt; [--all | --from JJJJ-MM-TT --to JJJJ-MM-TT]</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no date; give a day as YYYY-MM-DD.</source>
        <translation>„%1“ ist kein Datum; geben Sie einen Tag als JJJJ-MM-TT an.</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;; %2</source>
        <translation>unbekannte Option „%1“; %2</translation>
    </message>
</context>
<context>
    <name>app::SummaryCommand</name>
    <message>
        <source>usage: verdalo summary [--week | --last-week | --month | --last-month | --year | --from YYYY-MM-DD --to YYYY-MM-DD] [--by day|week|month]</source>
        <translation>Aufruf: verdalo summary [--week | --last-week | --month | --last-month | --year | --from JJJJ-MM-TT --to JJJJ-MM-TT] [--by day|week|month]</translation>
    </message>
    <message>
        <source>%1 needs a value.</source>
        <translation>%1 braucht einen Wert.</translation>
    </message>
    <message>
        <source>--by takes day, week or month, not &quot;%1&quot;.</source>
        <translation>--by nimmt day, week oder month, nicht „%1“.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no option of summary.</source>
        <translation>„%1“ ist keine Option von summary.</translation>
    </message>
    <message>
        <source>--from and --to go together.</source>
        <translation>--from und --to gehören zusammen.</translation>
    </message>
    <message>
        <source>Give one period at most.</source>
        <translation>Höchstens einen Zeitraum angeben.</translation>
    </message>
    <message>
        <source>The period ends before it begins.</source>
        <translation>Der Zeitraum endet, bevor er beginnt.</translation>
    </message>
</context>
<context>
    <name>app::WindowProgram</name>
    <message>
        <source>verdalo: the window program %1 cannot be started: %2</source>
        <translation>verdalo: Das Fensterprogramm %1 kann nicht gestartet werden: %2</translation>
    </message>
</context>
<context>
    <name>store</name>
    <message>
        <source>%1 is not a Verdalo database, so nothing was copied.</source>
        <translation>%1 ist keine Verdalo-Datenbank, daher wurde nichts kopiert.</translation>
    </message>
    <message>
        <source>%1 could not be read, so nothing was copied.</source>
        <translation>%1 konnte nicht gelesen werden, daher wurde nichts kopiert.</translation>
    </message>
    <message>
        <source>A shared database holds each reference name once, and %1 holds these more than once: %2. Rename or merge them, then copy again.</source>
        <translation>Eine gemeinsame Datenbank enthält jeden Referenznamen nur einmal, und %1 enthält diese mehrfach: %2. Benennen Sie sie um oder führen Sie sie zusammen und kopieren Sie dann erneut.</translation>
    </message>
    <message>
        <source>Nothing was copied to the shared database.</source>
        <translation>Es wurde nichts in die gemeinsame Datenbank kopiert.</translation>
    </message>
    <message>
        <source>The shared database already holds references or jobs; a file is copied only into an empty one. Nothing was copied.</source>
        <translation>Die gemeinsame Datenbank enthält bereits Referenzen oder Aufträge; eine Datei wird nur in eine leere kopiert. Es wurde nichts kopiert.</translation>
    </message>
    <message>
        <source>%1 could not be written.</source>
        <translation>%1 konnte nicht geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>ui::AboutPage</name>
    <message>
        <source>Verdalo logo</source>
        <translation>Verdalo-Logo</translation>
    </message>
    <message>
        <source>For more information or to view the help documentation visit</source>
        <translation>Weitere Informationen und die Hilfe finden Sie unter</translation>
    </message>
</context>
<context>
    <name>ui::AddJobDialog</name>
    <message>
        <source>Add a job to %1</source>
        <translation>Auftrag zu %1 hinzufügen</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>1:30, 90m, 1h30m or 9:15-11:40</source>
        <translation>1:30, 90m, 1h30m oder 9:15-11:40</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>&amp;Date</source>
        <translation>&amp;Datum</translation>
    </message>
    <message>
        <source>D&amp;uration</source>
        <translation>D&amp;auer</translation>
    </message>
    <message>
        <source>&amp;Notes</source>
        <translation>&amp;Notizen</translation>
    </message>
</context>
<context>
    <name>ui::DataPage</name>
    <message>
        <source>Tick to delete reference</source>
        <translation>Zum Löschen Referenzen ankreuzen</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Referenz</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Satz</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
    <message>
        <source>Delete &amp;Ticked</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Delete &amp;All</source>
        <translation>&amp;Alles</translation>
    </message>
    <message>
        <source>&amp;Before</source>
        <translation>&amp;Vorher</translation>
    </message>
</context>
<context>
    <name>ui::Dialogs</name>
    <message>
        <source>Keep</source>
        <translation>Behalten</translation>
    </message>
    <message>
        <source>Take Off</source>
        <translation>Abziehen</translation>
    </message>
</context>
<context>
    <name>ui::IdleWatch</name>
    <message numerus="yes">
        <source>You were away %n minutes. Keep them on %1, or take them off?</source>
        <translation>
            <numerusform>Sie waren %n Minute abwesend. Diese Minute auf %1 behalten oder abziehen?</numerusform>
            <numerusform>Sie waren %n Minuten abwesend. Diese Minuten auf %1 behalten oder abziehen?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ui::JobsCommands</name>
    <message>
        <source>Verdalo is waiting for an answer in its window; answer it first.</source>
        <translation>Verdalo wartet in seinem Fenster auf eine Antwort; beantworten Sie zuerst diese.</translation>
    </message>
    <message>
        <source>Verdalo is still starting; try again in a moment.</source>
        <translation>Verdalo startet noch; versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <source>The job could not be read.</source>
        <translation>Der Auftrag konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>There is no job with row id %1.</source>
        <translation>Es gibt keinen Auftrag mit der Zeilennummer %1.</translation>
    </message>
    <message>
        <source>The jobs were not changed.</source>
        <translation>Die Aufträge wurden nicht geändert.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no date: give a real day as eight digits, yyyymmdd.</source>
        <translation>„%1“ ist kein Datum: Geben Sie einen echten Tag als acht Ziffern an, jjjjmmtt.</translation>
    </message>
    <message>
        <source>This reference is too long (%L1 characters; at most %L2).</source>
        <translation>Diese Referenz ist zu lang (%L1 Zeichen; höchstens %L2).</translation>
    </message>
    <message>
        <source>These notes are too long (%L1 characters; at most %L2).</source>
        <translation>Diese Notizen sind zu lang (%L1 Zeichen; höchstens %L2).</translation>
    </message>
    <message>
        <source>There is no selection &quot;%1&quot;; it is unreported, all or range.</source>
        <translation>Es gibt keine Auswahl „%1“; sie ist unreported, all oder range.</translation>
    </message>
    <message>
        <source>The references could not be read.</source>
        <translation>Die Referenzen konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>There is no reference &quot;%1&quot;.</source>
        <translation>Es gibt keine Referenz „%1“.</translation>
    </message>
    <message>
        <source>Error reading the jobs of %1.</source>
        <translation>Fehler beim Lesen der Aufträge von %1.</translation>
    </message>
    <message>
        <source>The jobs of %1 are too many to list at once; choose a date range.</source>
        <translation>%1 hat zu viele Aufträge, um sie auf einmal aufzulisten; wählen Sie einen Zeitraum.</translation>
    </message>
    <message>
        <source>The job was not added.</source>
        <translation>Der Auftrag wurde nicht hinzugefügt.</translation>
    </message>
</context>
<context>
    <name>ui::JobsDelegate</name>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>1:30, 1:30:15, 90m, 1h30m, 45s or 9:15-11:40</source>
        <translation>1:30, 1:30:15, 90m, 1h30m, 45s oder 9:15-11:40</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
</context>
<context>
    <name>ui::JobsModel</name>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Rounded</source>
        <translation>Gerundet</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Reported</source>
        <translation>Berichtet</translation>
    </message>
    <message>
        <source>This is not a date.</source>
        <translation>Das ist kein Datum.</translation>
    </message>
    <message>
        <source>Saved by</source>
        <translation>Gespeichert von</translation>
    </message>
</context>
<context>
    <name>ui::JobsOperations</name>
    <message>
        <source>Error changing the jobs!
Nothing was changed.</source>
        <translation>Fehler beim Ändern der Aufträge!
Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>These jobs are no longer there.</source>
        <translation>Diese Aufträge gibt es nicht mehr.</translation>
    </message>
    <message>
        <source>This job was already reported. Change it anyway?</source>
        <translation>Dieser Auftrag wurde schon berichtet. Trotzdem ändern?</translation>
    </message>
    <message>
        <source>Change the date</source>
        <translation>Datum ändern</translation>
    </message>
    <message>
        <source>Change the duration</source>
        <translation>Dauer ändern</translation>
    </message>
    <message>
        <source>Change the notes</source>
        <translation>Notizen ändern</translation>
    </message>
    <message>
        <source>Mark as reported</source>
        <translation>Als berichtet markieren</translation>
    </message>
    <message>
        <source>Mark as not reported</source>
        <translation>Als nicht berichtet markieren</translation>
    </message>
    <message>
        <source>A job needs a reference.</source>
        <translation>Ein Auftrag braucht eine Referenz.</translation>
    </message>
    <message>
        <source>Add a job</source>
        <translation>Auftrag hinzufügen</translation>
    </message>
    <message numerus="yes">
        <source>Delete %n jobs of %1 (%2)?</source>
        <translation>
            <numerusform>%n Auftrag von %1 (%2) löschen?</numerusform>
            <numerusform>%n Aufträge von %1 (%2) löschen?</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete jobs</source>
        <translation>Aufträge löschen</translation>
    </message>
    <message>
        <source>Move jobs to %1</source>
        <translation>Aufträge nach %1 verschieben</translation>
    </message>
    <message>
        <source>Change the job</source>
        <translation>Auftrag ändern</translation>
    </message>
</context>
<context>
    <name>ui::JobsWindow</name>
    <message>
        <source>Reference</source>
        <translation>Referenz</translation>
    </message>
    <message>
        <source>&amp;Reference</source>
        <translation>&amp;Referenz</translation>
    </message>
    <message>
        <source>&amp;Unreported</source>
        <translation>&amp;Neue</translation>
    </message>
    <message>
        <source>A&amp;ll records</source>
        <translation>&amp;Alle</translation>
    </message>
    <message>
        <source>&amp;Date Range</source>
        <translation>&amp;Zeitraum</translation>
    </message>
    <message>
        <source>Date &amp;from</source>
        <translation>&amp;Von</translation>
    </message>
    <message>
        <source>Date from</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>Date &amp;to</source>
        <translation>&amp;Bis</translation>
    </message>
    <message>
        <source>Date to</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Jobs</source>
        <translation>Aufträge</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>Add a job to this reference (Insert)</source>
        <translation>Einen Auftrag zu dieser Referenz hinzufügen (Einfg)</translation>
    </message>
    <message>
        <source>D&amp;elete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Delete the chosen jobs (Delete)</source>
        <translation>Die gewählten Aufträge löschen (Entf)</translation>
    </message>
    <message>
        <source>U&amp;ndo</source>
        <translation>Rück&amp;gängig</translation>
    </message>
    <message>
        <source>Red&amp;o</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Move to…</source>
        <translation>&amp;Verschieben nach…</translation>
    </message>
    <message>
        <source>Mark &amp;reported</source>
        <translation>Als &amp;berichtet markieren</translation>
    </message>
    <message>
        <source>Mark &amp;unreported</source>
        <translation>Als &amp;unberichtet markieren</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Jobs — %1</source>
        <translation>Aufträge — %1</translation>
    </message>
</context>
<context>
    <name>ui::ListingView</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>ui::MainWindow</name>
    <message>
        <source>Timer 1</source>
        <translation>Timer 1</translation>
    </message>
    <message>
        <source>Timer 2</source>
        <translation>Timer 2</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Berichte</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Daten</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Verdalo — shared</source>
        <translation>Verdalo — gemeinsam</translation>
    </message>
</context>
<context>
    <name>ui::NotesField</name>
    <message>
        <source>The notes hold at most %L1 characters.</source>
        <translation>Die Notizen fassen höchstens %L1 Zeichen.</translation>
    </message>
    <message>
        <source>The notes hold at most %L1 characters: the pasted text was cut to fit.</source>
        <translation>Die Notizen fassen höchstens %L1 Zeichen: Der eingefügte Text wurde gekürzt.</translation>
    </message>
</context>
<context>
    <name>ui::PreferencesDialog</name>
    <message>
        <source> min</source>
        <translation> Min.</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>Ask about time away after</source>
        <translation>Nach Abwesenheit fragen ab</translation>
    </message>
    <message>
        <source>Remind when no timer has run for</source>
        <translation>Erinnern, wenn kein Timer läuft, nach</translation>
    </message>
    <message>
        <source>Time away cannot be detected on this desktop.</source>
        <translation>Abwesenheit kann auf diesem Desktop nicht erkannt werden.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Currency symbol</source>
        <translation>Währungssymbol</translation>
    </message>
    <message>
        <source>A currency symbol is 1 to %1 characters, without digits or spaces.</source>
        <translation>Ein Währungssymbol hat 1 bis %1 Zeichen, ohne Ziffern und Leerzeichen.</translation>
    </message>
    <message>
        <source>The PDF report cannot show %1: type its three-letter code instead, such as INR.</source>
        <translation>Der PDF-Bericht kann %1 nicht darstellen: Geben Sie stattdessen den Code aus drei Buchstaben ein, etwa INR.</translation>
    </message>
    <message>
        <source>A PostgreSQL database the team shares, such as postgresql://you@host:5432/dbname or service=name; its password goes in ~/.pgpass. A change takes effect when Verdalo starts next.</source>
        <translation>Eine PostgreSQL-Datenbank, die das Team teilt, etwa postgresql://you@host:5432/dbname oder service=name; ihr Passwort gehört in ~/.pgpass. Eine Änderung gilt ab dem nächsten Start von Verdalo.</translation>
    </message>
    <message>
        <source>this computer&apos;s timer.dat</source>
        <translation>timer.dat dieses Computers</translation>
    </message>
    <message>
        <source>Shared database</source>
        <translation>Gemeinsame Datenbank</translation>
    </message>
    <message>
        <source>A password is not kept here: put it in ~/.pgpass (or a service file) and type the database without it.</source>
        <translation>Ein Passwort wird hier nicht gespeichert: Legen Sie es in ~/.pgpass (oder einer Dienstdatei) ab und geben Sie die Datenbank ohne Passwort ein.</translation>
    </message>
    <message>
        <source>Type a connection such as postgresql://you@host:5432/dbname, or service=name.</source>
        <translation>Geben Sie eine Verbindung wie postgresql://you@host:5432/dbname oder service=name ein.</translation>
    </message>
</context>
<context>
    <name>ui::Program</name>
    <message>
        <source>The preferences could not be kept in %1; they apply until Verdalo ends.
%2</source>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden; sie gelten, bis Verdalo endet.
%2</translation>
    </message>
    <message>
        <source>Choose a reference first.</source>
        <translation>Wählen Sie zuerst eine Referenz.</translation>
    </message>
    <message>
        <source>Error reading the jobs of %1</source>
        <translation>Fehler beim Lesen der Aufträge von %1</translation>
    </message>
    <message>
        <source>Adding up…</source>
        <translation>Wird summiert…</translation>
    </message>
    <message>
        <source>Total %1 @ %2 per hour = %3</source>
        <translation>Summe %1 zu %2 pro Stunde = %3</translation>
    </message>
    <message numerus="yes">
        <source>Move %n job(s)</source>
        <translation>
            <numerusform>%n Auftrag verschieben</numerusform>
            <numerusform>%n Aufträge verschieben</numerusform>
        </translation>
    </message>
    <message>
        <source>Reference to move them to (a new name makes a new reference):</source>
        <translation>Referenz, zu der sie verschoben werden (ein neuer Name wird eine neue Referenz):</translation>
    </message>
</context>
<context>
    <name>ui::Reminder</name>
    <message>
        <source>No timer is running</source>
        <translation>Kein Timer läuft</translation>
    </message>
    <message>
        <source>Start Timer 1</source>
        <translation>Timer 1 starten</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>ui::ReportsPage</name>
    <message>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Referenz</translation>
    </message>
    <message>
        <source>View report in your Pdf viewer</source>
        <translation>Bericht im PDF-Betrachter ansehen</translation>
    </message>
    <message>
        <source>Export data in Csv (Excel) format</source>
        <translation>Daten im CSV-Format (Excel) exportieren</translation>
    </message>
    <message>
        <source>Date from</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>Date to</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>&amp;Pdf</source>
        <translation>&amp;Pdf</translation>
    </message>
    <message>
        <source>&amp;Csv</source>
        <translation>&amp;Csv</translation>
    </message>
    <message>
        <source>&amp;Unreported</source>
        <translation>&amp;Neue</translation>
    </message>
    <message>
        <source>&amp;All records</source>
        <translation>&amp;Alle</translation>
    </message>
    <message>
        <source>&amp;Date Range</source>
        <translation>&amp;Zeitraum</translation>
    </message>
    <message>
        <source>&amp;Jobs</source>
        <translation>Auf&amp;träge</translation>
    </message>
    <message>
        <source>See and correct the jobs of this reference</source>
        <translation>Die Aufträge dieser Referenz ansehen und berichtigen</translation>
    </message>
    <message>
        <source>Su&amp;mmary</source>
        <translation>Ü&amp;bersicht</translation>
    </message>
    <message>
        <source>Summary: where the time went across references</source>
        <translation>Übersicht: wohin die Zeit über alle Referenzen ging</translation>
    </message>
</context>
<context>
    <name>ui::SetTimeDialog</name>
    <message>
        <source>&amp;Time:</source>
        <translation>&amp;Zeit:</translation>
    </message>
    <message>
        <source>&amp;Started today at:</source>
        <translation>Heute &amp;begonnen um:</translation>
    </message>
    <message>
        <source>1:30, 90m or 9:15-11:40</source>
        <translation>1:30, 90m oder 9:15-11:40</translation>
    </message>
    <message>
        <source>9:15</source>
        <translation>9:15</translation>
    </message>
    <message>
        <source>Type a time of day such as 9:15</source>
        <translation>Geben Sie eine Uhrzeit ein, etwa 9:15</translation>
    </message>
    <message>
        <source>The start time must be earlier than now</source>
        <translation>Die Startzeit muss vor der aktuellen Uhrzeit liegen</translation>
    </message>
</context>
<context>
    <name>ui::SetupPage</name>
    <message>
        <source>Restore references and data from previous backup file</source>
        <translation>Referenzen und Daten aus einer früheren Sicherung wiederherstellen</translation>
    </message>
    <message>
        <source>Hourly Rate $</source>
        <translation>Std.-Satz $</translation>
    </message>
    <message>
        <source>Round time up to nearest</source>
        <translation>Zeit aufrunden auf</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>(0 is no rounding)</source>
        <translation>(0 = keine Rundung)</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Einspielen</translation>
    </message>
    <message>
        <source>&amp;Preferences…</source>
        <translation>Ein&amp;stellungen…</translation>
    </message>
    <message>
        <source>Shared database:</source>
        <translation>Gemeinsame Datenbank:</translation>
    </message>
</context>
<context>
    <name>ui::SleepWatch</name>
    <message numerus="yes">
        <source>You were away %n minutes (the computer was asleep). Keep them on %1, or take them off?</source>
        <translation>
            <numerusform>Sie waren %n Minute abwesend (der Computer schlief). Diese Minute auf %1 behalten oder abziehen?</numerusform>
            <numerusform>Sie waren %n Minuten abwesend (der Computer schlief). Diese Minuten auf %1 behalten oder abziehen?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ui::SummaryChart</name>
    <message>
        <source>Chart of the summary</source>
        <translation>Diagramm der Übersicht</translation>
    </message>
    <message>
        <source>The time of each period stacked by reference; the table below holds the same times and money, cell by cell.</source>
        <translation>Die Zeit jedes Abschnitts, nach Referenzen gestapelt; die Tabelle darunter enthält dieselben Zeiten und Beträge, Zelle für Zelle.</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>Andere</translation>
    </message>
    <message>
        <source>No jobs in this period.</source>
        <translation>Keine Aufträge in diesem Zeitraum.</translation>
    </message>
    <message>
        <source>%1, %2: %3</source>
        <translation>%1, %2: %3</translation>
    </message>
    <message>
        <source>%1: %2 in all</source>
        <translation>%1: %2 insgesamt</translation>
    </message>
</context>
<context>
    <name>ui::SummaryCommands</name>
    <message>
        <source>The period ends on %1, before it begins on %2.</source>
        <translation>Der Zeitraum endet am %1, bevor er am %2 beginnt.</translation>
    </message>
    <message>
        <source>There are no buckets &quot;%1&quot;; they are day, week or month.</source>
        <translation>Es gibt keine Abschnitte „%1“; sie sind day, week oder month.</translation>
    </message>
    <message>
        <source>The summary could not be read.</source>
        <translation>Die Übersicht konnte nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>ui::SummaryModel</name>
    <message>
        <source>Total</source>
        <translation>Summe</translation>
    </message>
    <message>
        <source>%1 at %2 per hour</source>
        <translation>%1 zu %2 pro Stunde</translation>
    </message>
    <message>
        <source>%1, %2 to %3: double-click for its jobs</source>
        <translation>%1, %2 bis %3: Doppelklick für die Aufträge</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Referenz</translation>
    </message>
    <message>
        <source>Unreported</source>
        <translation>Nicht abgerechnet</translation>
    </message>
</context>
<context>
    <name>ui::SummaryWindow</name>
    <message>
        <source>Summary</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>This week</source>
        <translation>Diese Woche</translation>
    </message>
    <message>
        <source>Last week</source>
        <translation>Letzte Woche</translation>
    </message>
    <message>
        <source>This month</source>
        <translation>Dieser Monat</translation>
    </message>
    <message>
        <source>Last month</source>
        <translation>Letzter Monat</translation>
    </message>
    <message>
        <source>This year</source>
        <translation>Dieses Jahr</translation>
    </message>
    <message>
        <source>Date range</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>Date from</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>Date to</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>Weeks</source>
        <translation>Wochen</translation>
    </message>
    <message>
        <source>Months</source>
        <translation>Monate</translation>
    </message>
    <message>
        <source>By</source>
        <translation>Einteilung</translation>
    </message>
    <message>
        <source>&amp;CSV…</source>
        <translation>&amp;CSV…</translation>
    </message>
    <message>
        <source>Save the summary as a CSV file</source>
        <translation>Die Übersicht als CSV-Datei speichern</translation>
    </message>
    <message>
        <source>&amp;PDF…</source>
        <translation>&amp;PDF…</translation>
    </message>
    <message>
        <source>Save the summary with its chart as a PDF file</source>
        <translation>Die Übersicht mit ihrem Diagramm als PDF-Datei speichern</translation>
    </message>
    <message>
        <source>P&amp;eriod</source>
        <translation>&amp;Zeitraum</translation>
    </message>
    <message>
        <source>&amp;From</source>
        <translation>&amp;Von</translation>
    </message>
    <message>
        <source>&amp;To</source>
        <translation>B&amp;is</translation>
    </message>
    <message>
        <source>&amp;By</source>
        <translation>&amp;Einteilung</translation>
    </message>
    <message>
        <source>The summary could not be read: %1</source>
        <translation>Die Übersicht konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>PDF-Dokumente (*.pdf)</translation>
    </message>
    <message>
        <source>By per&amp;son</source>
        <translation>Nach Per&amp;son</translation>
    </message>
    <message>
        <source>A row for each person who saved jobs of a reference</source>
        <translation>Eine Zeile für jede Person, die Aufträge einer Referenz gespeichert hat</translation>
    </message>
</context>
<context>
    <name>ui::TimerCommands</name>
    <message>
        <source>There is no timer %1; the timers are 1 and 2.</source>
        <translation>Es gibt keinen Timer %1; die Timer sind 1 und 2.</translation>
    </message>
    <message>
        <source>Verdalo is waiting for an answer in its window; answer it first.</source>
        <translation>Verdalo wartet in seinem Fenster auf eine Antwort; beantworten Sie zuerst diese.</translation>
    </message>
    <message>
        <source>Timer %1 is already running.</source>
        <translation>Timer %1 läuft bereits.</translation>
    </message>
    <message>
        <source>Timer %1 holds a stopped timing: save it or clear it first.</source>
        <translation>Timer %1 hält eine gestoppte Zeitmessung: Speichern oder verwerfen Sie sie zuerst.</translation>
    </message>
    <message>
        <source>Timer %1 is already paused.</source>
        <translation>Timer %1 ist bereits pausiert.</translation>
    </message>
    <message>
        <source>Timer %1 is not running.</source>
        <translation>Timer %1 läuft nicht.</translation>
    </message>
    <message>
        <source>Timer %1 is paused: resume it before you stop it.</source>
        <translation>Timer %1 ist pausiert: Setzen Sie ihn fort, bevor Sie ihn stoppen.</translation>
    </message>
    <message>
        <source>Timer %1 is already stopped.</source>
        <translation>Timer %1 ist bereits gestoppt.</translation>
    </message>
    <message>
        <source>Timer %1 has no timing to save.</source>
        <translation>Timer %1 hat keine Zeitmessung zum Speichern.</translation>
    </message>
    <message>
        <source>Timer %1 is running: stop it before you save.</source>
        <translation>Timer %1 läuft: Stoppen Sie ihn vor dem Speichern.</translation>
    </message>
    <message>
        <source>Timer %1 is paused: resume and stop it before you save.</source>
        <translation>Timer %1 ist pausiert: Setzen Sie ihn fort und stoppen Sie ihn vor dem Speichern.</translation>
    </message>
    <message>
        <source>Timer %1&apos;s job was not saved.</source>
        <translation>Der Auftrag von Timer %1 wurde nicht gespeichert.</translation>
    </message>
    <message>
        <source>This reference is too long (%L1 characters; at most %L2).</source>
        <translation>Diese Referenz ist zu lang (%L1 Zeichen; höchstens %L2).</translation>
    </message>
    <message>
        <source>Timer %1 was not switched.</source>
        <translation>Timer %1 wurde nicht gewechselt.</translation>
    </message>
    <message>
        <source>Timer %1 has no timing to set: start it first.</source>
        <translation>Timer %1 hat keine Zeitmessung zum Einstellen: Starten Sie ihn zuerst.</translation>
    </message>
    <message>
        <source>Timer %1 was not set.</source>
        <translation>Timer %1 wurde nicht eingestellt.</translation>
    </message>
</context>
<context>
    <name>ui::TimerKeeper</name>
    <message>
        <source>The timers cannot be kept in %1: a crash or logout now would lose what they hold.
Verdalo tries again at every change.
%2</source>
        <translation>Die Timer können nicht in %1 gesichert werden: Ein Absturz oder eine Abmeldung würde jetzt verlieren, was sie enthalten.
Verdalo versucht es bei jeder Änderung erneut.
%2</translation>
    </message>
    <message>
        <source>Verdalo was ended, but the timers could not be kept in %1: the timing they hold is lost.
%2</source>
        <translation>Verdalo wurde beendet, aber die Timer konnten nicht in %1 gesichert werden: Die gemessene Zeit ist verloren.
%2</translation>
    </message>
</context>
<context>
    <name>ui::TimerPage</name>
    <message>
        <source>Reference</source>
        <translation>Referenz</translation>
    </message>
    <message>
        <source>Rate $</source>
        <translation>Satz $</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Switch to…</source>
        <translation>Wechseln zu…</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>S&amp;topp</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>S&amp;ave</source>
        <translation>Sp&amp;eichern</translation>
    </message>
    <message>
        <source>Timer %1</source>
        <translation>Timer %1</translation>
    </message>
    <message>
        <source>&amp;Resume</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>Set time…</source>
        <translation>Zeit einstellen…</translation>
    </message>
</context>
<context>
    <name>ui::TrayMenu</name>
    <message>
        <source>Show Verdalo</source>
        <translation>Verdalo anzeigen</translation>
    </message>
    <message>
        <source>Pause Timer %1</source>
        <translation>Timer %1 pausieren</translation>
    </message>
    <message>
        <source>Stop Timer %1</source>
        <translation>Timer %1 stoppen</translation>
    </message>
    <message>
        <source>Resume Timer %1</source>
        <translation>Timer %1 fortsetzen</translation>
    </message>
    <message>
        <source>Start Timer %1</source>
        <translation>Timer %1 starten</translation>
    </message>
    <message>
        <source>%1: %2, %3</source>
        <translation>%1: %2, %3</translation>
    </message>
    <message>
        <source>Switch Timer %1 to…</source>
        <translation>Timer %1 wechseln zu…</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Einstellungen…</translation>
    </message>
    <message>
        <source>Set Timer %1 to…</source>
        <translation>Timer %1 einstellen auf…</translation>
    </message>
    <message>
        <source>Jobs…</source>
        <translation>Aufträge…</translation>
    </message>
    <message>
        <source>Summary…</source>
        <translation>Übersicht…</translation>
    </message>
</context>
<context>
    <name>ui::WholeAmountValidator</name>
    <message>
        <source>Rates are whole amounts per hour: %1, not %2</source>
        <translation>Stundensätze sind ganze Beträge: %1, nicht %2</translation>
    </message>
</context>
</TS>
