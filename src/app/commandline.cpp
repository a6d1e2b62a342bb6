/*
 * Decides from the command line alone whether the program opens its window or only prints
 * something and exits. chooseStart() sorts the arguments into one kind of start, and
 * runWithoutWindow() carries out those that need no window, giving an exit code, or nothing when
 * the window should open. For the window's start, Qt's messages can be held back while the display
 * is opened and then passed on, so that a failure there shows as one line instead of Qt's own
 * output.
 */
#include "app/commandline.h"

#include "app/buscommand.h"
#include "app/jobscommand.h"
#include "app/summarycommand.h"
#include "store/connectiontext.h"
#include "ui/desktop/debugargument.h"
#include "ui/desktop/translations.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace app {

namespace {
// Converts to the terminal's encoding and flushes at once. The flush matters in holdMessage(),
// where std::_Exit() follows and need not write out buffered output.
void writeLine(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Only parses: the help text is written out below, so it can say what the commands and DEBUG do. Single-
// dash options are read as long ones (-help, -v), so a Qt option such as -reverse is one unknown option
// left for the window instead of -r -e -v -e ...
struct Parser {
    // The options below are initialized before this body runs, although they are declared after
    // it, so they can be added here. parse() only records what it finds, whereas process() would
    // print and exit by itself.
    explicit Parser(const QStringList& arguments)
    {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
        parser.addOption(database);
        // Unknown options are no error here: they belong to Qt or were ignored as the first argument always was.
        (void)parser.parse(arguments);
    }
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}};
    // The value name makes this an option that takes a value; help and version have none and are
    // plain switches.
    QCommandLineOption database{QStringLiteral("database"), QString(), QStringLiteral("uri")};
};

// A first argument of lowercase letters alone can only have been meant as a command (a file or an option
// looks otherwise); asked once it is none. Before DEBUG it is ignored, as it always was.
bool isUnknownCommand(const QStringList& arguments)
{
    // The program's name is the first entry, so fewer than two entries means that no argument was
    // given.
    if (arguments.size() < 2 || ui::debugAsked(arguments))
        return false;
    const QString& word = arguments.at(1);
    // The empty check is needed because all_of holds for an empty range. "strat" is taken for a
    // mistyped command, while "Start", "-x" and "timer.dat" are not.
    return !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
}

// A copy of one Qt message with its context, complete enough to be replayed later as if it had
// just been logged.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

// The handler in place before holding began; passOnHeldMessages() puts it back.
QtMessageHandler usualHandler = nullptr;
// Messages in the order they came, filled by holdMessage() and emptied by passOnHeldMessages().
QList<HeldMessage> heldMessages;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // Qt would abort next; nothing it leaves behind needs cleaning up, and the user needs one line.
        writeLine(stderr, noDisplayMessage());
        std::_Exit(1);
    }
    // The context holds bare pointers that need not outlive this call, so their texts are copied.
    // A null pointer becomes a null QByteArray, which lets the replay give null again.
    heldMessages.append({type, context.file, context.line, context.function, context.category, text});
}
} // namespace

StartChoice chooseStart(const QStringList& arguments)
{
    // Commands are tested before any option is parsed, so "verdalo start --help" counts as the
    // start command, not as a request for help.
    if (isBusCommand(arguments) || isJobsCommand(arguments) || isSummaryCommand(arguments))
        return StartChoice::BusCommand;
    // Also ahead of the options: "verdalo strat --help" reports the unknown word.
    if (isUnknownCommand(arguments))
        return StartChoice::UnknownCommand;
    const Parser p(arguments);
    // Help wins over version, and both win over a bad --database, so help can be had whatever else
    // is on the line.
    if (p.parser.isSet(p.help))
        return StartChoice::Help;
    if (p.parser.isSet(p.version))
        return StartChoice::Version;
    // Only whether the message is empty counts here; runCommandLine() asks for it again once the
    // translations are installed, and prints that one.
    if (!badDatabaseMessage(arguments).isEmpty())
        return StartChoice::BadDatabase;
    return StartChoice::Window;
}

std::optional<QString> databaseOption(const QStringList& arguments)
{
    // nullopt means that no value was given, which differs from an empty value: --database ""
    // gives an empty string and chooses this computer's file. Trimming makes a value of spaces
    // alone count as empty too.
    const Parser p(arguments);
    const QStringList values = p.parser.values(p.database);
    if (values.isEmpty())
        return std::nullopt;
    // Given twice, the last one counts, as with other programs' options.
    return values.last().trimmed();
}

QString badDatabaseMessage(const QStringList& arguments)
{
    const Parser p(arguments);
    // Returns an empty string when there is nothing to complain about, which includes the option
    // being absent.
    if (!p.parser.isSet(p.database))
        return {};
    const std::optional<QString> database = databaseOption(arguments);
    // Set, but with nothing after it to take as its value.
    if (!database)
        return QStringLiteral("verdalo: ") +
               QCoreApplication::translate("app::CommandLine", "%1 needs a value.").arg(QStringLiteral("--database"));
    // An empty value is valid and skips the check. Any other value must look like a connection; it
    // passes through withPasswordMasked() before being quoted, since the message ends up on the
    // terminal.
    if (!database->isEmpty() && !store::isConnectionText(*database))
        return QStringLiteral("verdalo: ") +
               QCoreApplication::translate("app::CommandLine",
                                           "--database takes a connection such as postgresql://you@host:5432/dbname "
                                           "or service=name, not \"%1\".")
                   .arg(store::withPasswordMasked(*database));
    return {};
}

namespace {
// The timers' part of --help.
QString timersHelpText()
{
    // The whole text is one translation entry with the source text as its key, so changing even
    // one space here leaves existing translations unmatched until they are updated. The column
    // layout is part of the text as well.
    return QCoreApplication::translate(
        "app::CommandLine", "Usage: verdalo [--help | --version]\n"
                            "       verdalo [anything DEBUG] [--database URI]\n"
                            "       verdalo start|pause|stop|save|switch|set|status ...\n"
                            "\n"
                            "Verdalo times work for people who bill by the hour: two stopwatches,\n"
                            "references with hourly rates, and reports of the jobs as PDF or CSV.\n"
                            "\n"
                            "Options:\n"
                            "  -h, --help      Prints this help and exits.\n"
                            "  -v, --version   Prints the version and exits.\n"
                            "  --database URI  Works on the shared database URI for this run, over the\n"
                            "                  one the Preferences name: a PostgreSQL connection URI\n"
                            "                  (postgresql://user@host:5432/dbname) or service=name;\n"
                            "                  the password comes from ~/.pgpass. --database \"\" is\n"
                            "                  this computer's timer.dat.\n"
                            "\n"
                            "The window:\n"
                            "  verdalo          Opens the window, or brings the running one to the front.\n"
                            "  verdalo - DEBUG  The same, with a trace of every step printed to the\n"
                            "                   terminal: a second argument DEBUG in any letter case\n"
                            "                   (the first argument is ignored).\n"
                            "\n"
                            "Commands for the running Verdalo, over D-Bus (they need no display):\n"
                            "  verdalo start <1|2> [reference]  Types the reference into the timer and\n"
                            "                                   presses Start (or Resume); starts Verdalo\n"
                            "                                   first when it does not run.\n"
                            "  verdalo pause <1|2>              Presses Pause.\n"
                            "  verdalo stop <1|2>               Presses Stop.\n"
                            "  verdalo save <1|2> [notes]       Puts the notes into the timer and\n"
                            "                                   presses Save.\n"
                            "  verdalo switch <1|2> <reference> [notes]\n"
                            "                                   Saves the running or paused timing with\n"
                            "                                   the notes, as Save does, and starts the\n"
                            "                                   timer again on the reference.\n"
                            "  verdalo set <1|2> <duration>     Sets the running, paused or stopped\n"
                            "                                   timer's time to the duration (1:30, 90m,\n"
                            "                                   1h30m or 9:15-11:40); starts Verdalo\n"
                            "                                   first when it does not run.\n"
                            "  verdalo status                   Prints both timers: state, time, reference.\n"
                            "Each prints one line and exits with status 0, or 1 and the reason;\n"
                            "an unknown command exits with status 2.\n");
}

// The jobs' commands, a part of its own after the timers' ones.
QString jobsHelpText()
{
    return QCoreApplication::translate("app::CommandLine",
                                       "\n"
                                       "Commands for the saved jobs (they start Verdalo when it does not run):\n"
                                       "  verdalo add <reference> <duration> [notes] [--date YYYY-MM-DD]\n"
                                       "        Adds a job of the duration (1:30, 1:30:15, 90m, 1h30m, 45s or\n"
                                       "        9:15-11:40) to the reference, made when it is new, on the day\n"
                                       "        (today when none is given); prints its row id.\n"
                                       "  verdalo jobs <reference> [--all | --from YYYY-MM-DD --to YYYY-MM-DD]\n"
                                       "        Prints the reference's unreported jobs (all, or those of the\n"
                                       "        days from and to), one a line, separated by tabs: row id, date,\n"
                                       "        duration, reported (0 or 1), notes (tab, line break and\n"
                                       "        backslash as \\t, \\n and \\\\).\n"
                                       "Each exits with status 0, or 1 and the reason.\n");
}

// The summary's command, after the jobs' ones.
QString summaryHelpText()
{
    // Has no heading of its own and so reads on under the one for the saved jobs; it has to stay
    // directly after that part.
    return QCoreApplication::translate("app::CommandLine",
                                       "\n"
                                       "  verdalo summary [--week | --last-week | --month | --last-month | --year |\n"
                                       "                  --from YYYY-MM-DD --to YYYY-MM-DD] [--by day|week|month]\n"
                                       "        Prints where the time went across references over the period (this\n"
                                       "        month when none is given), separated by tabs: a header line with the\n"
                                       "        buckets' first days, then each reference's rounded time per bucket,\n"
                                       "        its total, amount and unreported time, and a Total line. The buckets\n"
                                       "        follow the period unless --by chooses them. Starts Verdalo when it\n"
                                       "        does not run; exits with status 0, or 1 and the reason.\n");
}

// Moving data between this computer's file and a shared database, last.
QString copyHelpText()
{
    // Has its own heading, since these calls are options rather than command words.
    return QCoreApplication::translate("app::CommandLine",
                                       "\n"
                                       "Moving data to and from a shared database (no window is opened):\n"
                                       "  verdalo --copy-to URI [FILE]\n"
                                       "        Copies this computer's timer.dat (or FILE) into the empty shared\n"
                                       "        database URI in one step: references, rates, jobs with their\n"
                                       "        reported flags, and the settings.\n"
                                       "  verdalo --copy-from URI FILE\n"
                                       "        Writes the shared database URI as the new timer.dat FILE, which\n"
                                       "        a restore or --copy-to takes back.\n");
}
} // namespace

QString helpText()
{
    // The timers' part must come first because it holds the usage lines; each later part brings
    // its own leading blank line.
    return timersHelpText() + jobsHelpText() + summaryHelpText() + copyHelpText();
}

QString unknownCommandMessage(const QString& word)
{
    return QCoreApplication::translate("app::CommandLine", "verdalo: unknown command '%1' (see verdalo --help)")
        .arg(word);
}

bool displayNamed(const QStringList& arguments)
{
    // Tells only whether a display is named, not whether it can be opened; a failure to open it is
    // left to holdMessage(). QT_QPA_PLATFORM counts even when set to nothing, while an empty
    // DISPLAY or WAYLAND_DISPLAY counts as absent.
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || arguments.contains(QStringLiteral("-platform")) ||
           !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString noDisplayMessage()
{
    return QCoreApplication::translate("app::CommandLine",
                                       "verdalo: cannot open a display; start it from a desktop session");
}

std::optional<int> runWithoutWindow(int& argc, char** argv, const QStringList& arguments)
{
    // An exit code means the program is done; nullopt tells the caller to go on and open the
    // window.
    const StartChoice choice = chooseStart(arguments);
    if (choice != StartChoice::Window)
        return runCommandLine(argc, argv, choice, arguments);
    // Checked only for the window, so commands, help and version also work where there is no
    // display.
    if (displayNamed(arguments))
        return std::nullopt;
    writeLine(stderr, noDisplayMessage());
    return 1;
}

int runCommandLine(int& argc, char** argv, StartChoice choice, const QStringList& arguments)
{
    // Must exist before the translations are installed and before a bus command runs, and needs no
    // display. It keeps a reference to argc, which is why argc is passed by reference all the way
    // down.
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("verdalo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VERDALO_VERSION));
    // The help and the commands' answers speak the desktop's language, as the window does.
    ui::installTranslations();
    switch (choice) {
    case StartChoice::Help:
        // Uses fputs because the text already ends in a line break; writeLine() would add an empty
        // line.
        std::fputs(helpText().toLocal8Bit().constData(), stdout);
        return 0;
    case StartChoice::Version:
        writeLine(stdout, QStringLiteral("verdalo ") + QCoreApplication::applicationVersion());
        return 0;
    case StartChoice::BusCommand:
        // chooseStart() has made sure that one of the three kinds holds, so what is neither a
        // summary nor a jobs command is a timer command.
        if (isSummaryCommand(arguments))
            return runSummaryCommand(arguments);
        return isJobsCommand(arguments) ? runJobsCommand(arguments) : runBusCommand(arguments);
    case StartChoice::UnknownCommand:
        writeLine(stderr, unknownCommandMessage(arguments.at(1)));
        // Status 2 sets a mistyped word apart from a command that was understood but failed, which
        // gives 1.
        return 2;
    case StartChoice::BadDatabase:
        writeLine(stderr, badDatabaseMessage(arguments));
        return 1;
    // Not a case for this function: runWithoutWindow() keeps it back, and a caller passing it
    // anyway gets 1.
    case StartChoice::Window:
        break;
    }
    return 1;
}

void holdMessagesWhileOpeningDisplay()
{
    // Needs passOnHeldMessages() after it, or the messages stay in the list unseen. A second call
    // before that would record holdMessage() itself as the usual handler.
    usualHandler = qInstallMessageHandler(holdMessage);
}

void passOnHeldMessages()
{
    // The usual handler has to be back before the replay; otherwise each message would go to
    // holdMessage() and be held again.
    qInstallMessageHandler(usualHandler);
    // Takes the messages out of the shared list, so a later call does not repeat them. The local
    // list also keeps the texts alive while the contexts below point into them.
    const QList<HeldMessage> held = std::exchange(heldMessages, {});
    for (const HeldMessage& m : held) {
        // Null texts go back as null pointers, not as empty strings, so the handler sees the
        // context as it was first logged.
        const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                         m.function.isNull() ? nullptr : m.function.constData(),
                                         m.category.isNull() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
}

} // namespace app
