<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Verdalo</name>
    <message>
        <source>Database Error</source>
        <translation>Erreur de base de données</translation>
    </message>
    <message>
        <source>Database Error - Error Updating</source>
        <translation>Erreur de base de données – échec de la mise à jour</translation>
    </message>
    <message>
        <source>Your data has been updated to the latest version.
You can now save your rate with each reference.</source>
        <translation>Vos données ont été mises à jour vers la dernière version.
Vous pouvez maintenant enregistrer un taux avec chaque référence.</translation>
    </message>
    <message>
        <source>Verdalo could not start on the restored data: the Verdalo that restored it still holds the data folder.
Close it, then start Verdalo again.</source>
        <translation>Verdalo n’a pas pu démarrer sur les données restaurées&#xa0;: le Verdalo qui les a restaurées occupe encore le dossier de données.
Fermez-le, puis relancez Verdalo.</translation>
    </message>
    <message>
        <source>Welcome to Verdalo</source>
        <translation>Bienvenue dans Verdalo</translation>
    </message>
    <message>
        <source>Please set your hourly rate &amp; timer rounding
and you are ready to start timing!</source>
        <translation>Réglez votre taux horaire et l’arrondi du temps,
et vous pourrez commencer à chronométrer&#xa0;!</translation>
    </message>
    <message>
        <source>No Records Found</source>
        <translation>Aucun enregistrement trouvé</translation>
    </message>
    <message>
        <source>Please choose location to save your data backup, timer.dat - size %1kb</source>
        <translation>Choisissez où enregistrer la sauvegarde de vos données, timer.dat – taille %1&#xa0;ko</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Copyright © Verdalo developers 2015</source>
        <translation>© Les développeurs de Verdalo 2015</translation>
    </message>
    <message>
        <source>Verdalo is for people who have billable hours and allows</source>
        <translation>Verdalo s’adresse à ceux qui facturent à l’heure et permet</translation>
    </message>
    <message>
        <source>the accurate recording of time periods with a reference and </source>
        <translation>d’enregistrer avec précision des durées, avec une référence et </translation>
    </message>
    <message>
        <source>details. Reporting is based on the reference, with new, all or a</source>
        <translation>des détails. Les rapports portent sur une référence, avec les</translation>
    </message>
    <message>
        <source>date range, then sent to a PDF for printing or an Excel(csv) file.</source>
        <translation>nouveaux, tous ou une période, en PDF ou en fichier Excel (csv).</translation>
    </message>
    <message>
        <source>Data (*.dat)</source>
        <translation>Données (*.dat)</translation>
    </message>
    <message>
        <source>Backup failed!</source>
        <translation>Échec de la sauvegarde&#xa0;!</translation>
    </message>
    <message>
        <source>Restore Data File</source>
        <translation>Restaurer le fichier de données</translation>
    </message>
    <message>
        <source>Are you sure you want to restore a data file?
Any existing data will be overwritten!</source>
        <translation>Voulez-vous vraiment restaurer un fichier de données&#xa0;?
Toutes les données existantes seront écrasées&#xa0;!</translation>
    </message>
    <message>
        <source>Please choose a timer.dat to restore</source>
        <translation>Choisissez un timer.dat à restaurer</translation>
    </message>
    <message>
        <source>Your data was restored. Please start Verdalo again.</source>
        <translation>Vos données ont été restaurées. Veuillez relancer Verdalo.</translation>
    </message>
    <message>
        <source>Can&apos;t restore backup!</source>
        <translation>Impossible de restaurer la sauvegarde&#xa0;!</translation>
    </message>
    <message>
        <source>Tick the references to delete first.</source>
        <translation>Cochez d’abord les références à supprimer.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all ticked references?
This cannot be undone!</source>
        <translation>Voulez-vous vraiment supprimer toutes les références cochées&#xa0;?
Cette action est irréversible&#xa0;!</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all data?
This cannot be undone!</source>
        <translation>Voulez-vous vraiment supprimer toutes les données&#xa0;?
Cette action est irréversible&#xa0;!</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Data before %1 ?
This cannot be undone!</source>
        <translation>Voulez-vous vraiment supprimer toutes les données antérieures au %1&#xa0;?
Cette action est irréversible&#xa0;!</translation>
    </message>
    <message>
        <source>The report was saved as %1, but no program to open it was found.</source>
        <translation>Le rapport a été enregistré sous %1, mais aucun programme pour l’ouvrir n’a été trouvé.</translation>
    </message>
    <message>
        <source>Please choose file to save</source>
        <translation>Choisissez le fichier à enregistrer</translation>
    </message>
    <message>
        <source>CSV for Excel (*.csv)</source>
        <translation>CSV pour Excel (*.csv)</translation>
    </message>
    <message>
        <source>Choose a reference first.</source>
        <translation>Choisissez d’abord une référence.</translation>
    </message>
    <message>
        <source>Error creating %1
Is the file already open?</source>
        <translation>Erreur lors de la création de %1
Le fichier est-il déjà ouvert&#xa0;?</translation>
    </message>
    <message>
        <source>A default hourly rate of 0 cannot be stored; the rate stays %1.</source>
        <translation>Un taux horaire par défaut de 0 ne peut pas être enregistré&#xa0;; le taux reste %1.</translation>
    </message>
    <message>
        <source>To Save you MUST have a reference!</source>
        <translation>Pour enregistrer, il FAUT une référence&#xa0;!</translation>
    </message>
    <message>
        <source>Error saving the job!
The timing is kept; try Save again.</source>
        <translation>Erreur lors de l’enregistrement de la tâche&#xa0;!
Le chronométrage est conservé&#xa0;; réessayez d’enregistrer.</translation>
    </message>
    <message>
        <source>The timers cannot be kept in %1, so the timing they hold would be lost.
Close anyway?</source>
        <translation>Les minuteurs ne peuvent pas être conservés dans %1&#xa0;: leur chronométrage serait perdu.
Fermer quand même&#xa0;?</translation>
    </message>
    <message>
        <source>Timer %1</source>
        <translation>Chrono %1</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>inactif</translation>
    </message>
    <message>
        <source>running</source>
        <translation>en cours</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>en pause</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>arrêté</translation>
    </message>
    <message>
        <source>The window&apos;s place and the remembered backup and CSV folders could not be kept in timer.ini; the earlier file is kept.
%1</source>
        <translation>La position de la fenêtre et les dossiers mémorisés de sauvegarde et de CSV n’ont pas pu être conservés dans timer.ini&#xa0;; le fichier précédent est gardé.
%1</translation>
    </message>
    <message>
        <source>Another program holds a lock on %1.</source>
        <translation>Un autre programme détient un verrou sur %1.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>Le disque est plein.</translation>
    </message>
    <message>
        <source>%1 or its folder is read-only.</source>
        <translation>%1 ou son dossier est en lecture seule.</translation>
    </message>
    <message>
        <source>%1 is damaged.</source>
        <translation>%1 est endommagé.</translation>
    </message>
    <message>
        <source>The disk could not read or write %1.</source>
        <translation>Le disque n’a pas pu lire ou écrire %1.</translation>
    </message>
    <message>
        <source>Error deleting %1!
It and the ticked references not yet deleted are kept.</source>
        <translation>Erreur lors de la suppression de %1&#xa0;!
Elle et les références cochées pas encore supprimées sont conservées.</translation>
    </message>
    <message>
        <source>Error deleting all data!
Nothing was deleted.</source>
        <translation>Erreur lors de la suppression de toutes les données&#xa0;!
Rien n’a été supprimé.</translation>
    </message>
    <message>
        <source>Error deleting the data before %1!
Nothing was deleted.</source>
        <translation>Erreur lors de la suppression des données antérieures au %1&#xa0;!
Rien n’a été supprimé.</translation>
    </message>
    <message>
        <source>Error reading the jobs of %1: %2</source>
        <translation>Erreur lors de la lecture des tâches de %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>timer.dat is locked by another program, so Verdalo cannot start.</source>
        <translation>timer.dat est verrouillé par un autre programme, Verdalo ne peut donc pas démarrer.</translation>
    </message>
    <message>
        <source>The report of %1 was made, but its jobs could not be marked as reported: the next Unreported report takes them again.</source>
        <translation>Le rapport de %1 a été créé, mais ses tâches n’ont pas pu être marquées comme rapportées&#xa0;: le prochain rapport «&#xa0;Nouveaux&#xa0;» les reprendra.</translation>
    </message>
    <message>
        <source>The references could not be read again, so the lists show them as they were before.</source>
        <translation>Les références n’ont pas pu être relues&#xa0;; les listes les montrent donc comme avant.</translation>
    </message>
    <message>
        <source>timer.dat could not be reached, so the backup was not restored.
Nothing was changed.</source>
        <translation>timer.dat n’a pas pu être atteint, la sauvegarde n’a donc pas été restaurée.
Rien n’a été modifié.</translation>
    </message>
    <message>
        <source>Verdalo cannot start: the data folder is in use by Verdalo on the computer %2, as its lock file says:
%1
Close Verdalo there, then start it here again. If you are sure it does not run there, remove that file first.</source>
        <translation>Verdalo ne peut pas démarrer&#xa0;: d’après son fichier de verrou, le dossier de données est occupé par Verdalo sur l’ordinateur %2&#xa0;:
%1
Fermez Verdalo là-bas, puis relancez-le ici. Si vous êtes sûr qu’il n’y tourne pas, supprimez d’abord ce fichier.</translation>
    </message>
    <message>
        <source>Verdalo cannot start: the data folder is in use by another user&apos;s program, as its lock file says:
%1
Close that program, then start Verdalo again.</source>
        <translation>Verdalo ne peut pas démarrer&#xa0;: d’après son fichier de verrou, le dossier de données est occupé par le programme d’un autre utilisateur&#xa0;:
%1
Fermez ce programme, puis relancez Verdalo.</translation>
    </message>
    <message>
        <source>Verdalo cannot start: the data folder&apos;s lock file is not an ordinary file:
%1
Remove it when Verdalo is not running, then start Verdalo again.</source>
        <translation>Verdalo ne peut pas démarrer&#xa0;: le fichier de verrou du dossier de données n’est pas un fichier ordinaire&#xa0;:
%1
Supprimez-le pendant que Verdalo ne tourne pas, puis relancez Verdalo.</translation>
    </message>
    <message>
        <source>Verdalo cannot start: the data folder&apos;s lock file is left from an earlier run, but it cannot be removed (%2):
%1
Remove it yourself, then start Verdalo again.</source>
        <translation>Verdalo ne peut pas démarrer&#xa0;: le fichier de verrou du dossier de données reste d’une exécution précédente, mais il ne peut pas être supprimé (%2)&#xa0;:
%1
Supprimez-le vous-même, puis relancez Verdalo.</translation>
    </message>
    <message>
        <source>This reference is too long to save (%L1 characters; at most %L2).
The timing is kept.</source>
        <translation>Cette référence est trop longue pour être enregistrée (%L1 caractères&#xa0;; au plus %L2).
Le chronométrage est conservé.</translation>
    </message>
    <message>
        <source>These notes are too long to save (%L1 characters; at most %L2).
The timing is kept.</source>
        <translation>Ces notes sont trop longues pour être enregistrées (%L1 caractères&#xa0;; au plus %L2).
Le chronométrage est conservé.</translation>
    </message>
    <message>
        <source>Switch Timer %1</source>
        <translation>Basculer le chrono %1</translation>
    </message>
    <message>
        <source>Reference to switch to:</source>
        <translation>Référence vers laquelle basculer&#xa0;:</translation>
    </message>
    <message>
        <source>To switch you must name the reference to switch to.</source>
        <translation>Pour basculer, vous devez nommer la référence vers laquelle basculer.</translation>
    </message>
    <message>
        <source>Discard %1 without saving?</source>
        <translation>Effacer %1 sans enregistrer&#xa0;?</translation>
    </message>
    <message>
        <source>Discard %1 on %2 without saving?</source>
        <translation>Effacer %1 pour %2 sans enregistrer&#xa0;?</translation>
    </message>
    <message>
        <source>Opens or closes the list of choices</source>
        <translation>Ouvre ou ferme la liste des choix</translation>
    </message>
    <message>
        <source>A temporary copy of it cannot be written.</source>
        <translation>Sa copie temporaire ne peut pas être écrite.</translation>
    </message>
    <message>
        <source>Its folder %1 cannot be made.</source>
        <translation>Son dossier %1 ne peut pas être créé.</translation>
    </message>
    <message>
        <source>Type a duration such as 1:30, 90m or 9:15-11:40</source>
        <translation>Saisissez une durée comme 1:30, 90m ou 9:15-11:40</translation>
    </message>
    <message>
        <source>Minutes and seconds after a colon take two digits, 00 to 59</source>
        <translation>Après les deux-points, minutes et secondes s’écrivent sur deux chiffres, de 00 à 59</translation>
    </message>
    <message>
        <source>A time of day must be from 0:00 to 23:59</source>
        <translation>Une heure de la journée doit être comprise entre 0:00 et 23:59</translation>
    </message>
    <message>
        <source>Type whole numbers, such as 1h30m for an hour and a half</source>
        <translation>Saisissez des nombres entiers, comme 1h30m pour une heure et demie</translation>
    </message>
    <message>
        <source>A duration must be more than 0</source>
        <translation>Une durée doit être supérieure à 0</translation>
    </message>
    <message>
        <source>A duration must be at most 10,000 hours</source>
        <translation>Une durée doit être d’au plus 10&#xa0;000 heures</translation>
    </message>
    <message>
        <source>Set Timer %1</source>
        <translation>Régler le chrono %1</translation>
    </message>
    <message>
        <source>Error undoing %1!
Nothing was changed.</source>
        <translation>Erreur en annulant «&#xa0;%1&#xa0;»&#xa0;!
Rien n’a été modifié.</translation>
    </message>
    <message>
        <source>Error redoing %1!
Nothing was changed.</source>
        <translation>Erreur en rétablissant «&#xa0;%1&#xa0;»&#xa0;!
Rien n’a été modifié.</translation>
    </message>
    <message>
        <source>A database password is not kept in verdalo.conf.</source>
        <translation>Un mot de passe de base de données n’est jamais gardé dans verdalo.conf.</translation>
    </message>
    <message>
        <source>Restore is not available with a shared database: it would replace everyone&apos;s data.
To move a backup&apos;s data into a new shared database, use verdalo --copy-to.</source>
        <translation>Restaurer n’est pas possible avec une base partagée&#xa0;: cela remplacerait les données de tous.
Pour reprendre les données d’une sauvegarde dans une nouvelle base partagée, utilisez verdalo --copy-to.</translation>
    </message>
    <message>
        <source>The shared database was set up by a newer version of Verdalo; this version cannot use it.</source>
        <translation>La base de données partagée a été créée par une version plus récente de Verdalo&#xa0;; cette version ne peut pas l’utiliser.</translation>
    </message>
    <message>
        <source>The shared database at %1 cannot be reached: %2</source>
        <translation>La base de données partagée sur %1 est injoignable&#xa0;: %2</translation>
    </message>
    <message>
        <source>The report of %1 was not made: others were reporting or changing its jobs at the same time. Please try again.</source>
        <translation>Le rapport de %1 n’a pas été fait&#xa0;: d’autres facturaient ou modifiaient ses tâches au même moment. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>Someone else changed the data meanwhile; nothing was changed.</source>
        <translation>Quelqu’un d’autre a modifié les données entre-temps&#xa0;; rien n’a été modifié.</translation>
    </message>
    <message>
        <source>The report of %1 was not made, and its jobs stay marked as reported: mark them unreported in the Jobs window.</source>
        <translation>Le rapport de %1 n’a pas été fait, et ses travaux restent marqués comme facturés&#xa0;: marquez-les non facturés dans la fenêtre Tâches.</translation>
    </message>
</context>
<context>
    <name>app</name>
    <message>
        <source>%1 needs the shared database&apos;s connection (a postgresql:// URI or service=name)</source>
        <translation>%1 demande la connexion de la base partagée (une URI postgresql:// ou service=nom)</translation>
    </message>
    <message>
        <source>--copy-to takes the connection and at most one file</source>
        <translation>--copy-to prend la connexion et au plus un fichier</translation>
    </message>
    <message>
        <source>--copy-from takes the connection and the file to write</source>
        <translation>--copy-from prend la connexion et le fichier à écrire</translation>
    </message>
    <message>
        <source>%1 is there already; name a new file</source>
        <translation>%1 existe déjà&#xa0;; nommez un nouveau fichier</translation>
    </message>
    <message>
        <source>Nothing was copied.</source>
        <translation>Rien n’a été copié.</translation>
    </message>
    <message>
        <source>The shared database was set up by a newer version of Verdalo; this version cannot use it.</source>
        <translation>La base de données partagée a été créée par une version plus récente de Verdalo&#xa0;; cette version ne peut pas l’utiliser.</translation>
    </message>
    <message>
        <source>Copied %1 references and %2 jobs to the shared database.</source>
        <translation>%1 références et %2 travaux copiés dans la base partagée.</translation>
    </message>
    <message>
        <source>Copied %1 references and %2 jobs to %3.</source>
        <translation>%1 références et %2 travaux copiés dans %3.</translation>
    </message>
</context>
<context>
    <name>app::BusCommand</name>
    <message>
        <source>usage: verdalo start &lt;1|2&gt; [reference]</source>
        <translation>usage&#xa0;: verdalo start &lt;1|2&gt; [référence]</translation>
    </message>
    <message>
        <source>usage: verdalo pause &lt;1|2&gt;</source>
        <translation>usage&#xa0;: verdalo pause &lt;1|2&gt;</translation>
    </message>
    <message>
        <source>usage: verdalo stop &lt;1|2&gt;</source>
        <translation>usage&#xa0;: verdalo stop &lt;1|2&gt;</translation>
    </message>
    <message>
        <source>usage: verdalo save &lt;1|2&gt; [notes]</source>
        <translation>usage&#xa0;: verdalo save &lt;1|2&gt; [notes]</translation>
    </message>
    <message>
        <source>usage: verdalo status</source>
        <translation>usage&#xa0;: verdalo status</translation>
    </message>
    <message>
        <source>Verdalo could not be started.</source>
        <translation>Verdalo n’a pas pu être lancé.</translation>
    </message>
    <message>
        <source>Verdalo was started but ended without appearing on the session bus; does another Verdalo run without it?</source>
        <translation>Verdalo a été lancé mais s’est arrêté sans apparaître sur le bus de session&#xa0;; un autre Verdalo tourne-t-il sans lui&#xa0;?</translation>
    </message>
    <message>
        <source>Verdalo was started but did not appear on the session bus.</source>
        <translation>Verdalo a été lancé mais n’est pas apparu sur le bus de session.</translation>
    </message>
    <message>
        <source>Verdalo&apos;s answer could not be read.</source>
        <translation>La réponse de Verdalo n’a pas pu être lue.</translation>
    </message>
    <message>
        <source>There is no timer %1; the timers are 1 and 2.</source>
        <translation>Il n’y a pas de chrono %1&#xa0;; les chronos sont 1 et 2.</translation>
    </message>
    <message>
        <source>Timer %1: %2</source>
        <translation>Chrono %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Verdalo is not running.</source>
        <translation>Verdalo n’est pas lancé.</translation>
    </message>
    <message>
        <source>Verdalo did not answer.</source>
        <translation>Verdalo n’a pas répondu.</translation>
    </message>
    <message>
        <source>Verdalo could not be started: %1</source>
        <translation>Verdalo n’a pas pu être lancé&#xa0;: %1</translation>
    </message>
    <message>
        <source>There is no D-Bus session bus; the commands need one.</source>
        <translation>Il n’y a pas de bus de session D-Bus&#xa0;; les commandes en ont besoin.</translation>
    </message>
    <message>
        <source>Timer %1: job saved</source>
        <translation>Chrono %1&#xa0;: tâche enregistrée</translation>
    </message>
    <message>
        <source>Timer %1: done</source>
        <translation>Chrono %1&#xa0;: fait</translation>
    </message>
    <message>
        <source>usage: verdalo switch &lt;1|2&gt; &lt;reference&gt; [notes]</source>
        <translation>usage&#xa0;: verdalo switch &lt;1|2&gt; &lt;référence&gt; [notes]</translation>
    </message>
    <message>
        <source>usage: verdalo set &lt;1|2&gt; &lt;duration&gt;</source>
        <translation>usage&#xa0;: verdalo set &lt;1|2&gt; &lt;durée&gt;</translation>
    </message>
</context>
<context>
    <name>app::BusService</name>
    <message>
        <source>Only the user who runs Verdalo may use its timers.</source>
        <translation>Seul l’utilisateur qui exécute Verdalo peut utiliser ses chronos.</translation>
    </message>
</context>
<context>
    <name>app::CommandLine</name>
    <message>
        <source>verdalo: cannot open a display; start it from a desktop session</source>
        <translation>verdalo&#xa0;: impossible d’ouvrir un affichage&#xa0;; lancez-le depuis une session de bureau</translation>
    </message>
    <message>
        <source>verdalo: unknown command &apos;%1&apos; (see verdalo --help)</source>
        <translation>verdalo&#xa0;: commande inconnue «&#xa0;%1&#xa0;» (voir verdalo --help)</translation>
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
Commandes pour les tâches enregistrées (elles lancent Verdalo s’il ne tourne pas)&#xa0;:
  verdalo add &lt;référence&gt; &lt;durée&gt; [notes] [--date AAAA-MM-JJ]
        Ajoute à la référence, créée si elle est nouvelle, une tâche de la
        durée (1:30, 1:30:15, 90m, 1h30m, 45s ou 9:15-11:40) au jour donné
        (aujourd’hui sinon)&#xa0;; affiche son numéro de ligne.
  verdalo jobs &lt;référence&gt; [--all | --from AAAA-MM-JJ --to AAAA-MM-JJ]
        Affiche les tâches non facturées de la référence (toutes, ou celles
        des jours de from à to), une par ligne, séparées par des tabulations&#xa0;:
        numéro de ligne, date, durée, facturée (0 ou 1), notes (tabulation,
        saut de ligne et barre oblique inverse en \t, \n et \\).
Chacune finit avec le statut 0, ou 1 et la raison.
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
                  --from AAAA-MM-JJ --to AAAA-MM-JJ] [--by day|week|month]
        Affiche où le temps est allé, toutes références confondues, sur la
        période (le mois en cours sans autre choix), séparé par des tabulations&#xa0;:
        un en-tête avec le premier jour de chaque tranche, puis par référence
        son temps arrondi par tranche, son total, son montant, son temps non
        facturé, et une ligne Total. Les tranches suivent la période sauf si
        --by les choisit. Démarre Verdalo au besoin&#xa0;; statut 0, ou 1 et la raison.
</translation>
    </message>
    <message>
        <source>%1 needs a value.</source>
        <translation>%1 demande une valeur.</translation>
    </message>
    <message>
        <source>--database takes a connection such as postgresql://you@host:5432/dbname or service=name, not &quot;%1&quot;.</source>
        <translation>--database attend une connexion comme postgresql://you@host:5432/dbname ou service=nom, pas «&#xa0;%1&#xa0;».</translation>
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
        <translation>Usage&#xa0;: verdalo [--help | --version]
        verdalo [quelconque DEBUG] [--database URI]
        verdalo start|pause|stop|save|switch|set|status ...

Verdalo chronomètre le travail facturé à l’heure&#xa0;: deux chronomètres,
des références avec leur taux horaire, et des rapports des tâches en PDF ou CSV.

Options&#xa0;:
  -h, --help      Affiche cette aide et quitte.
  -v, --version   Affiche la version et quitte.
  --database URI  Travaille pendant cette exécution sur la base partagée URI
                  au lieu de celle des Préférences&#xa0;: une URI de connexion
                  PostgreSQL (postgresql://user@host:5432/dbname) ou
                  service=nom&#xa0;; le mot de passe vient de ~/.pgpass.
                  --database &quot;&quot; est le timer.dat de cet ordinateur.

La fenêtre&#xa0;:
  verdalo          Ouvre la fenêtre, ou met au premier plan celle déjà ouverte.
  verdalo - DEBUG  Idem, avec une trace de chaque étape dans le terminal&#xa0;:
                   un second argument DEBUG, en majuscules ou minuscules
                   (le premier argument est ignoré).

Commandes pour le Verdalo lancé, via D-Bus (sans besoin d’affichage)&#xa0;:
  verdalo start &lt;1|2&gt; [référence]  Saisit la référence dans le chrono et
                                   appuie sur Démarrer (ou Reprendre)&#xa0;;
                                   lance d’abord Verdalo s’il ne tourne pas.
  verdalo pause &lt;1|2&gt;              Appuie sur Pause.
  verdalo stop &lt;1|2&gt;               Appuie sur Arrêter.
  verdalo save &lt;1|2&gt; [notes]       Met les notes dans le chrono et appuie
                                   sur Enregistrer.
  verdalo switch &lt;1|2&gt; &lt;référence&gt; [notes]
                                   Enregistre le chronométrage en cours ou
                                   en pause avec les notes, comme Enregistrer,
                                   et relance le chrono sur la référence.
  verdalo set &lt;1|2&gt; &lt;durée&gt;        Règle le temps du chrono en cours, en pause
                                   ou arrêté sur la durée (1:30, 90m, 1h30m
                                   ou 9:15-11:40)&#xa0;; lance d’abord Verdalo
                                   s’il ne tourne pas.
  verdalo status                   Les deux chronos&#xa0;: état, temps, référence.
Chacune affiche une ligne et sort avec le code 0, ou 1 et la raison&#xa0;;
une commande inconnue sort avec le code 2.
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
Données vers et depuis une base partagée (aucune fenêtre ne s’ouvre)&#xa0;:
  verdalo --copy-to URI [FICHIER]
        Copie le timer.dat de cet ordinateur (ou FICHIER) en une étape dans
        la base partagée vide URI&#xa0;: références, taux, travaux avec leur
        marque de facturation, et les réglages.
  verdalo --copy-from URI FICHIER
        Écrit la base partagée URI comme nouveau timer.dat FICHIER, qu’une
        restauration ou --copy-to relit.
</translation>
    </message>
</context>
<context>
    <name>app::JobsCommand</name>
    <message>
        <source>usage: verdalo add &lt;reference&gt; &lt;duration&gt; [notes] [--date YYYY-MM-DD]</source>
        <translation>usage&#xa0;: verdalo add &lt;référence&gt; &lt;durée&gt; [notes] [--date AAAA-MM-JJ]</translation>
    </message>
    <message>
        <source>usage: verdalo jobs &lt;reference&gt; [--all | --from YYYY-MM-DD --to YYYY-MM-DD]</source>
        <translation>usage&#xa0;: verdalo jobs &lt;référence&gt; [--all | --from AAAA-MM-JJ --to AAAA-MM-JJ]</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no date; give a day as YYYY-MM-DD.</source>
        <translation>«&#xa0;%1&#xa0;» n’est pas une date&#xa0;; donnez un jour en AAAA-MM-JJ.</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;; %2</source>
        <translation>option inconnue «&#xa0;%1&#xa0;»&#xa0;; %2</translation>
    </message>
</context>
<context>
    <name>app::SummaryCommand</name>
    <message>
        <source>usage: verdalo summary [--week | --last-week | --month | --last-month | --year | --from YYYY-MM-DD --to YYYY-MM-DD] [--by day|week|month]</source>
        <translation>usage&#xa0;: verdalo summary [--week | --last-week | --month | --last-month | --year | --from AAAA-MM-JJ --to AAAA-MM-JJ] [--by day|week|month]</translation>
    </message>
    <message>
        <source>%1 needs a value.</source>
        <translation>%1 demande une valeur.</translation>
    </message>
    <message>
        <source>--by takes day, week or month, not &quot;%1&quot;.</source>
        <translation>--by prend day, week ou month, pas «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no option of summary.</source>
        <translation>«&#xa0;%1&#xa0;» n’est pas une option de summary.</translation>
    </message>
    <message>
        <source>--from and --to go together.</source>
        <translation>--from et --to vont ensemble.</translation>
    </message>
    <message>
        <source>Give one period at most.</source>
        <translation>Donnez une période au plus.</translation>
    </message>
    <message>
        <source>The period ends before it begins.</source>
        <translation>La période finit avant de commencer.</translation>
    </message>
</context>
<context>
    <name>app::WindowProgram</name>
    <message>
        <source>verdalo: the window program %1 cannot be started: %2</source>
        <translation>verdalo&#xa0;: impossible de lancer le programme de la fenêtre %1&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>store</name>
    <message>
        <source>%1 is not a Verdalo database, so nothing was copied.</source>
        <translation>%1 n’est pas une base Verdalo, rien n’a donc été copié.</translation>
    </message>
    <message>
        <source>%1 could not be read, so nothing was copied.</source>
        <translation>%1 n’a pas pu être lu, rien n’a donc été copié.</translation>
    </message>
    <message>
        <source>A shared database holds each reference name once, and %1 holds these more than once: %2. Rename or merge them, then copy again.</source>
        <translation>Une base partagée ne contient chaque nom de référence qu’une fois, et %1 contient ceux-ci plusieurs fois&#xa0;: %2. Renommez-les ou fusionnez-les, puis copiez à nouveau.</translation>
    </message>
    <message>
        <source>Nothing was copied to the shared database.</source>
        <translation>Rien n’a été copié dans la base partagée.</translation>
    </message>
    <message>
        <source>The shared database already holds references or jobs; a file is copied only into an empty one. Nothing was copied.</source>
        <translation>La base partagée contient déjà des références ou des travaux&#xa0;; un fichier n’est copié que dans une base vide. Rien n’a été copié.</translation>
    </message>
    <message>
        <source>%1 could not be written.</source>
        <translation>%1 n’a pas pu être écrit.</translation>
    </message>
</context>
<context>
    <name>ui::AboutPage</name>
    <message>
        <source>Verdalo logo</source>
        <translation>Logo de Verdalo</translation>
    </message>
    <message>
        <source>For more information or to view the help documentation visit</source>
        <translation>Pour plus d’informations ou pour consulter l’aide, rendez-vous sur</translation>
    </message>
</context>
<context>
    <name>ui::AddJobDialog</name>
    <message>
        <source>Add a job to %1</source>
        <translation>Ajouter une tâche à %1</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>1:30, 90m, 1h30m or 9:15-11:40</source>
        <translation>1:30, 90m, 1h30m ou 9:15-11:40</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>&amp;Date</source>
        <translation>&amp;Date</translation>
    </message>
    <message>
        <source>D&amp;uration</source>
        <translation>D&amp;urée</translation>
    </message>
    <message>
        <source>&amp;Notes</source>
        <translation>&amp;Notes</translation>
    </message>
</context>
<context>
    <name>ui::DataPage</name>
    <message>
        <source>Tick to delete reference</source>
        <translation>Cochez les références à supprimer</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Référence</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Taux</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Avant</translation>
    </message>
    <message>
        <source>Delete &amp;Ticked</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Delete &amp;All</source>
        <translation>&amp;Tout</translation>
    </message>
    <message>
        <source>&amp;Before</source>
        <translation>&amp;Avant</translation>
    </message>
</context>
<context>
    <name>ui::Dialogs</name>
    <message>
        <source>Keep</source>
        <translation>Garder</translation>
    </message>
    <message>
        <source>Take Off</source>
        <translation>Retirer</translation>
    </message>
</context>
<context>
    <name>ui::IdleWatch</name>
    <message numerus="yes">
        <source>You were away %n minutes. Keep them on %1, or take them off?</source>
        <translation>
            <numerusform>%n minute d’absence. La garder sur %1 ou la retirer&#xa0;?</numerusform>
            <numerusform>%n minutes d’absence. Les garder sur %1 ou les retirer&#xa0;?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ui::JobsCommands</name>
    <message>
        <source>Verdalo is waiting for an answer in its window; answer it first.</source>
        <translation>Verdalo attend une réponse dans sa fenêtre&#xa0;; répondez-y d’abord.</translation>
    </message>
    <message>
        <source>Verdalo is still starting; try again in a moment.</source>
        <translation>Verdalo démarre encore&#xa0;; réessayez dans un instant.</translation>
    </message>
    <message>
        <source>The job could not be read.</source>
        <translation>La tâche n’a pas pu être lue.</translation>
    </message>
    <message>
        <source>There is no job with row id %1.</source>
        <translation>Il n’y a pas de tâche de numéro de ligne %1.</translation>
    </message>
    <message>
        <source>The jobs were not changed.</source>
        <translation>Les tâches n’ont pas été modifiées.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no date: give a real day as eight digits, yyyymmdd.</source>
        <translation>«&#xa0;%1&#xa0;» n’est pas une date&#xa0;: donnez un jour réel en huit chiffres, aaaammjj.</translation>
    </message>
    <message>
        <source>This reference is too long (%L1 characters; at most %L2).</source>
        <translation>Cette référence est trop longue (%L1 caractères&#xa0;; au plus %L2).</translation>
    </message>
    <message>
        <source>These notes are too long (%L1 characters; at most %L2).</source>
        <translation>Ces notes sont trop longues (%L1 caractères&#xa0;; au plus %L2).</translation>
    </message>
    <message>
        <source>There is no selection &quot;%1&quot;; it is unreported, all or range.</source>
        <translation>Il n’y a pas de sélection «&#xa0;%1&#xa0;»&#xa0;; c’est unreported, all ou range.</translation>
    </message>
    <message>
        <source>The references could not be read.</source>
        <translation>Les références n’ont pas pu être lues.</translation>
    </message>
    <message>
        <source>There is no reference &quot;%1&quot;.</source>
        <translation>Il n’y a pas de référence «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Error reading the jobs of %1.</source>
        <translation>Erreur lors de la lecture des tâches de %1.</translation>
    </message>
    <message>
        <source>The jobs of %1 are too many to list at once; choose a date range.</source>
        <translation>Les tâches de %1 sont trop nombreuses pour être listées d’un coup&#xa0;; choisissez une période.</translation>
    </message>
    <message>
        <source>The job was not added.</source>
        <translation>La tâche n’a pas été ajoutée.</translation>
    </message>
</context>
<context>
    <name>ui::JobsDelegate</name>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>1:30, 1:30:15, 90m, 1h30m, 45s or 9:15-11:40</source>
        <translation>1:30, 1:30:15, 90m, 1h30m, 45s ou 9:15-11:40</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
</context>
<context>
    <name>ui::JobsModel</name>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Rounded</source>
        <translation>Arrondie</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Reported</source>
        <translation>Rapportée</translation>
    </message>
    <message>
        <source>This is not a date.</source>
        <translation>Ce n’est pas une date.</translation>
    </message>
    <message>
        <source>Saved by</source>
        <translation>Enregistré par</translation>
    </message>
</context>
<context>
    <name>ui::JobsOperations</name>
    <message>
        <source>Error changing the jobs!
Nothing was changed.</source>
        <translation>Erreur lors de la modification des tâches&#xa0;!
Rien n’a été modifié.</translation>
    </message>
    <message>
        <source>These jobs are no longer there.</source>
        <translation>Ces tâches n’existent plus.</translation>
    </message>
    <message>
        <source>This job was already reported. Change it anyway?</source>
        <translation>Cette tâche a déjà été rapportée. La modifier quand même&#xa0;?</translation>
    </message>
    <message>
        <source>Change the date</source>
        <translation>Modifier la date</translation>
    </message>
    <message>
        <source>Change the duration</source>
        <translation>Modifier la durée</translation>
    </message>
    <message>
        <source>Change the notes</source>
        <translation>Modifier les notes</translation>
    </message>
    <message>
        <source>Mark as reported</source>
        <translation>Marquer comme rapportée</translation>
    </message>
    <message>
        <source>Mark as not reported</source>
        <translation>Marquer comme non rapportée</translation>
    </message>
    <message>
        <source>A job needs a reference.</source>
        <translation>Une tâche a besoin d’une référence.</translation>
    </message>
    <message>
        <source>Add a job</source>
        <translation>Ajouter une tâche</translation>
    </message>
    <message numerus="yes">
        <source>Delete %n jobs of %1 (%2)?</source>
        <translation>
            <numerusform>Supprimer %n tâche de %1 (%2)&#xa0;?</numerusform>
            <numerusform>Supprimer %n tâches de %1 (%2)&#xa0;?</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete jobs</source>
        <translation>Supprimer des tâches</translation>
    </message>
    <message>
        <source>Move jobs to %1</source>
        <translation>Déplacer les tâches vers %1</translation>
    </message>
    <message>
        <source>Change the job</source>
        <translation>Modifier la tâche</translation>
    </message>
</context>
<context>
    <name>ui::JobsWindow</name>
    <message>
        <source>Reference</source>
        <translation>Référence</translation>
    </message>
    <message>
        <source>&amp;Reference</source>
        <translation>&amp;Référence</translation>
    </message>
    <message>
        <source>&amp;Unreported</source>
        <translation>&amp;Nouveaux</translation>
    </message>
    <message>
        <source>A&amp;ll records</source>
        <translation>&amp;Tous</translation>
    </message>
    <message>
        <source>&amp;Date Range</source>
        <translation>&amp;Période</translation>
    </message>
    <message>
        <source>Date &amp;from</source>
        <translation>&amp;Du</translation>
    </message>
    <message>
        <source>Date from</source>
        <translation>Du</translation>
    </message>
    <message>
        <source>Date &amp;to</source>
        <translation>&amp;Au</translation>
    </message>
    <message>
        <source>Date to</source>
        <translation>Au</translation>
    </message>
    <message>
        <source>Jobs</source>
        <translation>Tâches</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>A&amp;jouter</translation>
    </message>
    <message>
        <source>Add a job to this reference (Insert)</source>
        <translation>Ajouter une tâche à cette référence (Inser)</translation>
    </message>
    <message>
        <source>D&amp;elete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Delete the chosen jobs (Delete)</source>
        <translation>Supprimer les tâches choisies (Suppr)</translation>
    </message>
    <message>
        <source>U&amp;ndo</source>
        <translation>Ann&amp;uler</translation>
    </message>
    <message>
        <source>Red&amp;o</source>
        <translation>Réta&amp;blir</translation>
    </message>
    <message>
        <source>&amp;Move to…</source>
        <translation>&amp;Déplacer vers…</translation>
    </message>
    <message>
        <source>Mark &amp;reported</source>
        <translation>Marquer comme &amp;rapportées</translation>
    </message>
    <message>
        <source>Mark &amp;unreported</source>
        <translation>Marquer comme &amp;non rapportées</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Jobs — %1</source>
        <translation>Tâches — %1</translation>
    </message>
</context>
<context>
    <name>ui::ListingView</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
</context>
<context>
    <name>ui::MainWindow</name>
    <message>
        <source>Timer 1</source>
        <translation>Chrono 1</translation>
    </message>
    <message>
        <source>Timer 2</source>
        <translation>Chrono 2</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Rapports</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Données</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Infos</translation>
    </message>
    <message>
        <source>Verdalo — shared</source>
        <translation>Verdalo — partagé</translation>
    </message>
</context>
<context>
    <name>ui::NotesField</name>
    <message>
        <source>The notes hold at most %L1 characters.</source>
        <translation>Les notes contiennent au plus %L1 caractères.</translation>
    </message>
    <message>
        <source>The notes hold at most %L1 characters: the pasted text was cut to fit.</source>
        <translation>Les notes contiennent au plus %L1 caractères&#xa0;: le texte collé a été raccourci.</translation>
    </message>
</context>
<context>
    <name>ui::PreferencesDialog</name>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Jamais</translation>
    </message>
    <message>
        <source>Ask about time away after</source>
        <translation>Demander après une absence de</translation>
    </message>
    <message>
        <source>Remind when no timer has run for</source>
        <translation>Rappeler si aucun chrono n’a tourné depuis</translation>
    </message>
    <message>
        <source>Time away cannot be detected on this desktop.</source>
        <translation>Les absences ne peuvent pas être détectées sur ce bureau.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Currency symbol</source>
        <translation>Symbole monétaire</translation>
    </message>
    <message>
        <source>A currency symbol is 1 to %1 characters, without digits or spaces.</source>
        <translation>Un symbole monétaire compte de 1 à %1 caractères, sans chiffres ni espaces.</translation>
    </message>
    <message>
        <source>The PDF report cannot show %1: type its three-letter code instead, such as INR.</source>
        <translation>Le rapport PDF ne peut pas afficher %1&#xa0;: saisissez plutôt son code de trois lettres, par exemple INR.</translation>
    </message>
    <message>
        <source>A PostgreSQL database the team shares, such as postgresql://you@host:5432/dbname or service=name; its password goes in ~/.pgpass. A change takes effect when Verdalo starts next.</source>
        <translation>Une base PostgreSQL que l’équipe partage, comme postgresql://you@host:5432/dbname ou service=nom&#xa0;; son mot de passe va dans ~/.pgpass. Un changement prend effet au prochain démarrage de Verdalo.</translation>
    </message>
    <message>
        <source>this computer&apos;s timer.dat</source>
        <translation>le timer.dat de cet ordinateur</translation>
    </message>
    <message>
        <source>Shared database</source>
        <translation>Base de données partagée</translation>
    </message>
    <message>
        <source>A password is not kept here: put it in ~/.pgpass (or a service file) and type the database without it.</source>
        <translation>Aucun mot de passe n’est gardé ici&#xa0;: mettez-le dans ~/.pgpass (ou un fichier de service) et saisissez la base sans lui.</translation>
    </message>
    <message>
        <source>Type a connection such as postgresql://you@host:5432/dbname, or service=name.</source>
        <translation>Saisissez une connexion comme postgresql://you@host:5432/dbname, ou service=nom.</translation>
    </message>
</context>
<context>
    <name>ui::Program</name>
    <message>
        <source>The preferences could not be kept in %1; they apply until Verdalo ends.
%2</source>
        <translation>Les préférences n’ont pas pu être enregistrées dans %1&#xa0;; elles s’appliquent jusqu’à la fermeture de Verdalo.
%2</translation>
    </message>
    <message>
        <source>Choose a reference first.</source>
        <translation>Choisissez d’abord une référence.</translation>
    </message>
    <message>
        <source>Error reading the jobs of %1</source>
        <translation>Erreur de lecture des tâches de %1</translation>
    </message>
    <message>
        <source>Adding up…</source>
        <translation>Addition en cours…</translation>
    </message>
    <message>
        <source>Total %1 @ %2 per hour = %3</source>
        <translation>Total %1 à %2 de l’heure = %3</translation>
    </message>
    <message numerus="yes">
        <source>Move %n job(s)</source>
        <translation>
            <numerusform>Déplacer %n tâche</numerusform>
            <numerusform>Déplacer %n tâches</numerusform>
        </translation>
    </message>
    <message>
        <source>Reference to move them to (a new name makes a new reference):</source>
        <translation>Référence où les déplacer (un nouveau nom devient une nouvelle référence)&#xa0;:</translation>
    </message>
</context>
<context>
    <name>ui::Reminder</name>
    <message>
        <source>No timer is running</source>
        <translation>Aucun chrono ne tourne</translation>
    </message>
    <message>
        <source>Start Timer 1</source>
        <translation>Démarrer le chrono 1</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Ignorer</translation>
    </message>
</context>
<context>
    <name>ui::ReportsPage</name>
    <message>
        <source>Report</source>
        <translation>Rapport</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Référence</translation>
    </message>
    <message>
        <source>View report in your Pdf viewer</source>
        <translation>Afficher le rapport dans votre lecteur PDF</translation>
    </message>
    <message>
        <source>Export data in Csv (Excel) format</source>
        <translation>Exporter les données au format CSV (Excel)</translation>
    </message>
    <message>
        <source>Date from</source>
        <translation>Du</translation>
    </message>
    <message>
        <source>Date to</source>
        <translation>Au</translation>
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
        <translation>&amp;Nouveaux</translation>
    </message>
    <message>
        <source>&amp;All records</source>
        <translation>&amp;Tous</translation>
    </message>
    <message>
        <source>&amp;Date Range</source>
        <translation>Pé&amp;riode</translation>
    </message>
    <message>
        <source>&amp;Jobs</source>
        <translation>Tâc&amp;hes</translation>
    </message>
    <message>
        <source>See and correct the jobs of this reference</source>
        <translation>Voir et corriger les tâches de cette référence</translation>
    </message>
    <message>
        <source>Su&amp;mmary</source>
        <translation>&amp;Synthèse</translation>
    </message>
    <message>
        <source>Summary: where the time went across references</source>
        <translation>Synthèse&#xa0;: où le temps est allé, toutes références confondues</translation>
    </message>
</context>
<context>
    <name>ui::SetTimeDialog</name>
    <message>
        <source>&amp;Time:</source>
        <translation>&amp;Temps&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Started today at:</source>
        <translation>&amp;Démarré aujourd’hui à&#xa0;:</translation>
    </message>
    <message>
        <source>1:30, 90m or 9:15-11:40</source>
        <translation>1:30, 90m ou 9:15-11:40</translation>
    </message>
    <message>
        <source>9:15</source>
        <translation>9:15</translation>
    </message>
    <message>
        <source>Type a time of day such as 9:15</source>
        <translation>Saisissez une heure comme 9:15</translation>
    </message>
    <message>
        <source>The start time must be earlier than now</source>
        <translation>L’heure de début doit être antérieure à maintenant</translation>
    </message>
</context>
<context>
    <name>ui::SetupPage</name>
    <message>
        <source>Restore references and data from previous backup file</source>
        <translation>Restaurer les références et les données depuis une sauvegarde</translation>
    </message>
    <message>
        <source>Hourly Rate $</source>
        <translation>Taux/h $</translation>
    </message>
    <message>
        <source>Round time up to nearest</source>
        <translation>Arrondir le temps à</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>(0 is no rounding)</source>
        <translation>(0&#xa0;: sans arrondi)</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Restaurer</translation>
    </message>
    <message>
        <source>&amp;Preferences…</source>
        <translation>&amp;Préférences…</translation>
    </message>
    <message>
        <source>Shared database:</source>
        <translation>Base de données partagée&#xa0;:</translation>
    </message>
</context>
<context>
    <name>ui::SleepWatch</name>
    <message numerus="yes">
        <source>You were away %n minutes (the computer was asleep). Keep them on %1, or take them off?</source>
        <translation>
            <numerusform>%n minute d’absence (l’ordinateur était en veille). La garder sur %1 ou la retirer&#xa0;?</numerusform>
            <numerusform>%n minutes d’absence (l’ordinateur était en veille). Les garder sur %1 ou les retirer&#xa0;?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ui::SummaryChart</name>
    <message>
        <source>Chart of the summary</source>
        <translation>Graphique de la synthèse</translation>
    </message>
    <message>
        <source>The time of each period stacked by reference; the table below holds the same times and money, cell by cell.</source>
        <translation>Le temps de chaque tranche, empilé par référence&#xa0;; le tableau en dessous contient les mêmes temps et montants, cellule par cellule.</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>Autres</translation>
    </message>
    <message>
        <source>No jobs in this period.</source>
        <translation>Aucune tâche sur cette période.</translation>
    </message>
    <message>
        <source>%1, %2: %3</source>
        <translation>%1, %2&#xa0;: %3</translation>
    </message>
    <message>
        <source>%1: %2 in all</source>
        <translation>%1&#xa0;: %2 en tout</translation>
    </message>
</context>
<context>
    <name>ui::SummaryCommands</name>
    <message>
        <source>The period ends on %1, before it begins on %2.</source>
        <translation>La période finit le %1, avant de commencer le %2.</translation>
    </message>
    <message>
        <source>There are no buckets &quot;%1&quot;; they are day, week or month.</source>
        <translation>Il n’y a pas de tranches «&#xa0;%1&#xa0;»&#xa0;; elles sont day, week ou month.</translation>
    </message>
    <message>
        <source>The summary could not be read.</source>
        <translation>La synthèse n’a pas pu être lue.</translation>
    </message>
</context>
<context>
    <name>ui::SummaryModel</name>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>%1 at %2 per hour</source>
        <translation>%1 à %2 de l’heure</translation>
    </message>
    <message>
        <source>%1, %2 to %3: double-click for its jobs</source>
        <translation>%1, du %2 au %3&#xa0;: double-cliquez pour ses tâches</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Référence</translation>
    </message>
    <message>
        <source>Unreported</source>
        <translation>Non facturé</translation>
    </message>
</context>
<context>
    <name>ui::SummaryWindow</name>
    <message>
        <source>Summary</source>
        <translation>Synthèse</translation>
    </message>
    <message>
        <source>This week</source>
        <translation>Cette semaine</translation>
    </message>
    <message>
        <source>Last week</source>
        <translation>La semaine dernière</translation>
    </message>
    <message>
        <source>This month</source>
        <translation>Ce mois-ci</translation>
    </message>
    <message>
        <source>Last month</source>
        <translation>Le mois dernier</translation>
    </message>
    <message>
        <source>This year</source>
        <translation>Cette année</translation>
    </message>
    <message>
        <source>Date range</source>
        <translation>Période choisie</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Période</translation>
    </message>
    <message>
        <source>Date from</source>
        <translation>Du</translation>
    </message>
    <message>
        <source>Date to</source>
        <translation>Au</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Jours</translation>
    </message>
    <message>
        <source>Weeks</source>
        <translation>Semaines</translation>
    </message>
    <message>
        <source>Months</source>
        <translation>Mois</translation>
    </message>
    <message>
        <source>By</source>
        <translation>Grouper par</translation>
    </message>
    <message>
        <source>&amp;CSV…</source>
        <translation>&amp;CSV…</translation>
    </message>
    <message>
        <source>Save the summary as a CSV file</source>
        <translation>Enregistrer la synthèse en fichier CSV</translation>
    </message>
    <message>
        <source>&amp;PDF…</source>
        <translation>&amp;PDF…</translation>
    </message>
    <message>
        <source>Save the summary with its chart as a PDF file</source>
        <translation>Enregistrer la synthèse et son graphique en fichier PDF</translation>
    </message>
    <message>
        <source>P&amp;eriod</source>
        <translation>Pé&amp;riode</translation>
    </message>
    <message>
        <source>&amp;From</source>
        <translation>&amp;Du</translation>
    </message>
    <message>
        <source>&amp;To</source>
        <translation>&amp;Au</translation>
    </message>
    <message>
        <source>&amp;By</source>
        <translation>&amp;Grouper par</translation>
    </message>
    <message>
        <source>The summary could not be read: %1</source>
        <translation>La synthèse n’a pas pu être lue&#xa0;: %1</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>Documents PDF (*.pdf)</translation>
    </message>
    <message>
        <source>By per&amp;son</source>
        <translation>Par per&amp;sonne</translation>
    </message>
    <message>
        <source>A row for each person who saved jobs of a reference</source>
        <translation>Une ligne par personne ayant enregistré des travaux d’une référence</translation>
    </message>
</context>
<context>
    <name>ui::TimerCommands</name>
    <message>
        <source>There is no timer %1; the timers are 1 and 2.</source>
        <translation>Il n’y a pas de chrono %1&#xa0;; les chronos sont 1 et 2.</translation>
    </message>
    <message>
        <source>Verdalo is waiting for an answer in its window; answer it first.</source>
        <translation>Verdalo attend une réponse dans sa fenêtre&#xa0;; répondez-y d’abord.</translation>
    </message>
    <message>
        <source>Timer %1 is already running.</source>
        <translation>Le chrono %1 tourne déjà.</translation>
    </message>
    <message>
        <source>Timer %1 holds a stopped timing: save it or clear it first.</source>
        <translation>Le chrono %1 contient un chronométrage arrêté&#xa0;: enregistrez-le ou effacez-le d’abord.</translation>
    </message>
    <message>
        <source>Timer %1 is already paused.</source>
        <translation>Le chrono %1 est déjà en pause.</translation>
    </message>
    <message>
        <source>Timer %1 is not running.</source>
        <translation>Le chrono %1 ne tourne pas.</translation>
    </message>
    <message>
        <source>Timer %1 is paused: resume it before you stop it.</source>
        <translation>Le chrono %1 est en pause&#xa0;: reprenez-le avant de l’arrêter.</translation>
    </message>
    <message>
        <source>Timer %1 is already stopped.</source>
        <translation>Le chrono %1 est déjà arrêté.</translation>
    </message>
    <message>
        <source>Timer %1 has no timing to save.</source>
        <translation>Le chrono %1 n’a aucun chronométrage à enregistrer.</translation>
    </message>
    <message>
        <source>Timer %1 is running: stop it before you save.</source>
        <translation>Le chrono %1 tourne&#xa0;: arrêtez-le avant d’enregistrer.</translation>
    </message>
    <message>
        <source>Timer %1 is paused: resume and stop it before you save.</source>
        <translation>Le chrono %1 est en pause&#xa0;: reprenez-le et arrêtez-le avant d’enregistrer.</translation>
    </message>
    <message>
        <source>Timer %1&apos;s job was not saved.</source>
        <translation>La tâche du chrono %1 n’a pas été enregistrée.</translation>
    </message>
    <message>
        <source>This reference is too long (%L1 characters; at most %L2).</source>
        <translation>Cette référence est trop longue (%L1 caractères&#xa0;; au plus %L2).</translation>
    </message>
    <message>
        <source>Timer %1 was not switched.</source>
        <translation>Le chrono %1 n’a pas été basculé.</translation>
    </message>
    <message>
        <source>Timer %1 has no timing to set: start it first.</source>
        <translation>Le chrono %1 n’a pas de chronométrage à régler&#xa0;: démarrez-le d’abord.</translation>
    </message>
    <message>
        <source>Timer %1 was not set.</source>
        <translation>Le chrono %1 n’a pas été réglé.</translation>
    </message>
</context>
<context>
    <name>ui::TimerKeeper</name>
    <message>
        <source>The timers cannot be kept in %1: a crash or logout now would lose what they hold.
Verdalo tries again at every change.
%2</source>
        <translation>Les minuteurs ne peuvent pas être conservés dans %1&#xa0;: un plantage ou une déconnexion ferait perdre maintenant ce qu’ils contiennent.
Verdalo réessaie à chaque changement.
%2</translation>
    </message>
    <message>
        <source>Verdalo was ended, but the timers could not be kept in %1: the timing they hold is lost.
%2</source>
        <translation>Verdalo a été arrêté, mais les minuteurs n’ont pas pu être conservés dans %1&#xa0;: le temps qu’ils contenaient est perdu.
%2</translation>
    </message>
</context>
<context>
    <name>ui::TimerPage</name>
    <message>
        <source>Reference</source>
        <translation>Référence</translation>
    </message>
    <message>
        <source>Rate $</source>
        <translation>Taux $</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Switch to…</source>
        <translation>Basculer vers…</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Démarrer</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Arrêter</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>E&amp;ffacer</translation>
    </message>
    <message>
        <source>S&amp;ave</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Timer %1</source>
        <translation>Chrono %1</translation>
    </message>
    <message>
        <source>&amp;Resume</source>
        <translation>&amp;Reprendre</translation>
    </message>
    <message>
        <source>Set time…</source>
        <translation>Régler le temps…</translation>
    </message>
</context>
<context>
    <name>ui::TrayMenu</name>
    <message>
        <source>Show Verdalo</source>
        <translation>Afficher Verdalo</translation>
    </message>
    <message>
        <source>Pause Timer %1</source>
        <translation>Mettre le chrono %1 en pause</translation>
    </message>
    <message>
        <source>Stop Timer %1</source>
        <translation>Arrêter le chrono %1</translation>
    </message>
    <message>
        <source>Resume Timer %1</source>
        <translation>Reprendre le chrono %1</translation>
    </message>
    <message>
        <source>Start Timer %1</source>
        <translation>Démarrer le chrono %1</translation>
    </message>
    <message>
        <source>%1: %2, %3</source>
        <translation>%1&#xa0;: %2, %3</translation>
    </message>
    <message>
        <source>Switch Timer %1 to…</source>
        <translation>Basculer le chrono %1 vers…</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Préférences…</translation>
    </message>
    <message>
        <source>Set Timer %1 to…</source>
        <translation>Régler le chrono %1 sur…</translation>
    </message>
    <message>
        <source>Jobs…</source>
        <translation>Tâches…</translation>
    </message>
    <message>
        <source>Summary…</source>
        <translation>Synthèse…</translation>
    </message>
</context>
<context>
    <name>ui::WholeAmountValidator</name>
    <message>
        <source>Rates are whole amounts per hour: %1, not %2</source>
        <translation>Les taux horaires sont des montants entiers&#xa0;: %1, pas %2</translation>
    </message>
</context>
</TS>
