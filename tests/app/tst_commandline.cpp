/*
 * Checks how the program reads its command line and words its answers, by calling the parsing and
 * formatting functions directly, with no window and no bus traffic. Most tests are tables: a _data
 * function fills rows, and its partner fetches one row at a time and compares the result with it.
 * Argument rows get the program's name put in front, because the functions take the whole list as
 * a process receives it. Expected messages are compared word for word, so a changed wording in the
 * program must be changed here too.
 */
#include "app/buscommand.h"
#include "app/commandline.h"
#include "app/jobscommand.h"
#include "app/summarycommand.h"
#include "timing/durationinput.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QTest>

using app::BusVerb;
using app::JobsVerb;
using app::StartChoice;

// The test tables carry these enums as columns, which Qt stores by meta-type. The declarations
// stand outside any namespace and ahead of the first addColumn or QFETCH that uses them, as the
// macro requires.
Q_DECLARE_METATYPE(app::StartChoice)
Q_DECLARE_METATYPE(app::BusVerb)
Q_DECLARE_METATYPE(app::JobsVerb)

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs each private slot as a test, and pairs it with the slot of the same name plus
    // _data. A renamed test needs its table renamed with it, or it runs without rows and its
    // QFETCH fails.
    void whatAStartDoes_data();
    void whatAStartDoes();
    void databaseForTheRun_data();
    void databaseForTheRun();
    void commandArguments_data();
    void commandArguments();
    void jobsArguments_data();
    void jobsArguments();
    void summaryArguments_data();
    void summaryArguments();
    void jobLines_data();
    void jobLines();
    void timerLines_data();
    void timerLines();
    void failures_data();
    void failures();
    void displayFromTheEnvironment_data();
    void displayFromTheEnvironment();
    void unknownCommandIsNamed();
    void helpListsTheCommands();
};

void TestCommandLine::whatAStartDoes_data()
{
    // Column names are matched by text at run time: each must equal the variable name that the
    // test gives to QFETCH, and each row must stream its values in this order and with these exact
    // types.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<StartChoice>("choice");
    const auto row = [](const char* name, QStringList arguments, StartChoice choice) {
        arguments.prepend(QStringLiteral("verdalo"));
        QTest::newRow(name) << arguments << choice;
    };
    row("nothing", {}, StartChoice::Window);
    // DEBUG counts here as the second argument, in either case, and it takes precedence over an
    // unknown first word: "stauts Debug" opens the window, while "stauts" alone is refused as an
    // unknown command.
    row("DEBUG second", {"x", "DEBUG"}, StartChoice::Window);
    row("debug after a dash", {"-", "debug"}, StartChoice::Window);
    row("debug after a word", {"stauts", "Debug"}, StartChoice::Window);
    row("a misspelt command", {"stauts"}, StartChoice::UnknownCommand);
    row("an unknown word and more", {"foo", "bar"}, StartChoice::UnknownCommand);
    // Only the first argument can name a command, and only in lower case. "x start 1" is therefore
    // unknown because of its x, while "Start 1", like a file name or an empty argument, still
    // opens the window.
    row("a command second is no command", {"x", "start", "1"}, StartChoice::UnknownCommand);
    row("a command in capitals is no word of ours", {"Start", "1"}, StartChoice::Window);
    row("a file name", {"timer.dat"}, StartChoice::Window);
    row("an empty argument", {""}, StartChoice::Window);
    // Options that belong to Qt must not be mistaken for the program's own: -reverse is not read
    // as -v for the letter in it, and the value after -platform is not taken for a command word.
    row("Qt's -reverse holds a v", {"-reverse"}, StartChoice::Window);
    row("Qt's -platform with its value", {"-platform", "offscreen"}, StartChoice::Window);
    row("an unknown option", {"--nonsense", "DEBUG"}, StartChoice::Window);
    row("--help", {"--help"}, StartChoice::Help);
    row("-h", {"-h"}, StartChoice::Help);
    row("-help", {"-help"}, StartChoice::Help);
    row("help after Qt's option", {"-platform", "xcb", "--help"}, StartChoice::Help);
    row("--version", {"--version"}, StartChoice::Version);
    row("-v", {"-v"}, StartChoice::Version);
    row("start", {"start", "1", "Acme"}, StartChoice::BusCommand);
    row("status", {"status"}, StartChoice::BusCommand);
    row("switch", {"switch", "1", "Other"}, StartChoice::BusCommand);
    row("set", {"set", "2", "1:30"}, StartChoice::BusCommand);
    // Once the first word is a command, what follows belongs to that command. Help is therefore
    // not chosen here, and the text "--help" can be saved as notes.
    row("a command's own --help is its text", {"save", "1", "--help"}, StartChoice::BusCommand);
    // The commands add, jobs and summary give the same start choice as the timer commands,
    // although parsers of their own read them; jobsArguments checks that isBusCommand says no to
    // add and jobs.
    row("add", {"add", "Acme", "1:30"}, StartChoice::BusCommand);
    row("jobs", {"jobs", "Acme"}, StartChoice::BusCommand);
    row("jobs with nothing else is still the command", {"jobs"}, StartChoice::BusCommand);
    row("summary", {"summary", "--year"}, StartChoice::BusCommand);
    row("summary alone", {"summary"}, StartChoice::BusCommand);
    row("a database for the run", {"--database", "service=team"}, StartChoice::Window);
    row("a database after DEBUG", {"-", "DEBUG", "--database=postgresql://db/billing"}, StartChoice::Window);
    // An empty value is a valid choice and opens the window, whereas a missing value is refused.
    // The two must stay distinct all the way from the argument list to the start.
    row("timer.dat for the run", {"--database", ""}, StartChoice::Window);
    row("--database without its value", {"--database"}, StartChoice::BadDatabase);
    row("--database last, after DEBUG", {"-", "DEBUG", "--database"}, StartChoice::BadDatabase);
    // A value that is present but has neither the form of a URI nor of keyword=value is refused as
    // well, so a bare host name does not open a window.
    row("--database with no connection", {"--database", "db.example"}, StartChoice::BadDatabase);
    row("help wins over a missing value", {"--help", "--database"}, StartChoice::Help);
}

void TestCommandLine::databaseForTheRun_data()
{
    // The columns given and refusal are independent: a value can be found and still be refused, as
    // with a host name alone. Only the row without any value has a refusal while given is false.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("given");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("refusal");
    const auto row = [](const char* name, QStringList arguments, bool given, const QString& database = {},
                        const QString& refusal = {}) {
        arguments.prepend(QStringLiteral("verdalo"));
        QTest::newRow(name) << arguments << given << database << refusal;
    };
    // The %1 is filled in by each row that expects this message, with the value as the user may
    // see it, which is not always the value as typed.
    const QString noConnection = QStringLiteral("verdalo: --database takes a connection such as "
                                                "postgresql://you@host:5432/dbname or service=name, not \"%1\".");
    row("not given", {}, false);
    row("not given, DEBUG", {"-", "DEBUG"}, false);
    row("a URI", {"--database", "postgresql://alice@db:5432/billing"}, true, "postgresql://alice@db:5432/billing");
    row("with =", {"--database=service=team"}, true, "service=team");
    row("one dash", {"-database", "service=team"}, true, "service=team");
    row("after DEBUG and Qt's option", {"-", "DEBUG", "-platform", "xcb", "--database", "service=team"}, true,
        "service=team");
    // The spaces around the value are dropped and those between the keywords stay, so " host=db
    // dbname=billing " is read as "host=db dbname=billing".
    row("keywords as one argument", {"--database", " host=db dbname=billing "}, true, "host=db dbname=billing");
    row("a password is libpq's to use", {"--database", "postgresql://alice:s3cret@db/billing"}, true,
        "postgresql://alice:s3cret@db/billing");
    // Here the option holds an empty string rather than nothing: given is true and the text is
    // empty, which is how the choice of timer.dat differs from no option at all.
    row("empty: timer.dat for the run", {"--database", ""}, true, "");
    row("the last one counts", {"--database", "service=one", "--database", "service=two"}, true, "service=two");
    row("without a value", {"--database"}, false, {}, "verdalo: --database needs a value.");
    row("a host name alone", {"--database", "db.example"}, true, "db.example", noConnection.arg("db.example"));
    // The argument after --database is taken as its value even when it looks like an option, so
    // the message quotes "--help" as a bad connection instead of reporting a missing value.
    row("an option taken for its value", {"--database", "--help"}, true, "--help", noConnection.arg("--help"));
    // The option itself returns the value untouched, and only the message masks it. The stray word
    // "oops" is hidden together with the password after it: the message keeps "host=db" and shows
    // **** for the rest.
    row("no connection, its password masked", {"--database=host=db oops password=s3cret"}, true,
        "host=db oops password=s3cret", noConnection.arg("host=db ****"));
}

// --database chooses the run's database over verdalo.conf's, "" chooses timer.dat; without a value, or
// with one that is no connection, the start is refused before any window, never showing a password.
void TestCommandLine::databaseForTheRun()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, given);
    QFETCH(QString, database);
    QFETCH(QString, refusal);
    const std::optional<QString> chosen = app::databaseOption(arguments);
    QCOMPARE(chosen.has_value(), given);
    // An optional without a value must not be dereferenced, so the text is compared only when the
    // row expects one.
    if (given)
        QCOMPARE(*chosen, database);
    // Compared for every row, not just the refused ones: an acceptable connection, or no option at
    // all, must give an empty message.
    QCOMPARE(app::badDatabaseMessage(arguments), refusal);
}

void TestCommandLine::whatAStartDoes()
{
    QFETCH(QStringList, arguments);
    QFETCH(StartChoice, choice);
    QCOMPARE(app::chooseStart(arguments), choice);
}

void TestCommandLine::commandArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<BusVerb>("verb");
    QTest::addColumn<int>("timer");
    // One column serves two outcomes: the command's text when ok is true, the whole error message
    // when it is false. For start and switch the text is the reference, for save it is the notes;
    // the notes column is filled only by switch.
    QTest::addColumn<QString>("textOrError");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<qint64>("ms");
    const auto row = [](const char* name, QStringList arguments, bool ok, BusVerb verb, int timer,
                        const QString& textOrError, const QString& notes = {}, qint64 ms = 0) {
        arguments.prepend(QStringLiteral("verdalo"));
        QTest::newRow(name) << arguments << ok << verb << timer << textOrError << notes << ms;
    };
    row("start with a reference", {"start", "1", "Acme Ltd"}, true, BusVerb::Start, 1, "Acme Ltd");
    row("start without one", {"start", "2"}, true, BusVerb::Start, 2, "");
    row("pause", {"pause", "2"}, true, BusVerb::Pause, 2, "");
    row("stop", {"stop", "1"}, true, BusVerb::Stop, 1, "");
    row("save with notes", {"save", "1", "notes"}, true, BusVerb::Save, 1, "notes");
    // Timer 0 stands for no timer, which is what a parsed status command must report. In the
    // refused rows the 0 is only a filler, since the test returns before comparing it.
    row("status", {"status"}, true, BusVerb::Status, 0, "");
    row("switch with notes", {"switch", "2", "Other Ltd", "the first part"}, true, BusVerb::Switch, 2, "Other Ltd",
        "the first part");
    row("switch without notes", {"switch", "1", "Other"}, true, BusVerb::Switch, 1, "Other");
    // The parser tells an absent reference from an empty one: "switch 1" gets the usage line,
    // while an empty text passes and is left for the running program to judge.
    row("switch to an empty reference is the program's to refuse", {"switch", "1", ""}, true, BusVerb::Switch, 1, "");
    row("switch needs a reference", {"switch", "1"}, false, BusVerb::Switch, 0,
        "usage: verdalo switch <1|2> <reference> [notes]");
    row("switch takes two texts at most", {"switch", "1", "a", "b", "c"}, false, BusVerb::Switch, 0,
        "usage: verdalo switch <1|2> <reference> [notes]");
    row("switch timer 3", {"switch", "3", "Other"}, false, BusVerb::Switch, 0,
        "There is no timer 3; the timers are 1 and 2.");
    row("no timer", {"start"}, false, BusVerb::Start, 0, "usage: verdalo start <1|2> [reference]");
    row("timer 3", {"stop", "3"}, false, BusVerb::Stop, 0, "There is no timer 3; the timers are 1 and 2.");
    // The timer's number is matched as text, not by value: "01" is refused although it would
    // convert to 1, and the message repeats it as typed.
    row("timer 01", {"pause", "01"}, false, BusVerb::Pause, 0, "There is no timer 01; the timers are 1 and 2.");
    row("pause takes no text", {"pause", "1", "x"}, false, BusVerb::Pause, 0, "usage: verdalo pause <1|2>");
    row("start takes one text", {"start", "1", "a", "b"}, false, BusVerb::Start, 0,
        "usage: verdalo start <1|2> [reference]");
    row("status takes nothing", {"status", "1"}, false, BusVerb::Status, 0, "usage: verdalo status");
    // A duration with one colon is hours and minutes: 1:30 is 90 minutes, or 90 x 60,000 =
    // 5,400,000 ms. For set the result travels in ms, and the text stays empty.
    row("set to H:MM", {"set", "1", "1:30"}, true, BusVerb::Set, 1, "", "", 5'400'000);
    // A span whose end is earlier than its start runs past midnight: 22:00 to 01:00 is 2 hours
    // plus 1 hour, 3 x 3,600,000 = 10,800,000 ms.
    row("set to a span of the day", {"set", "2", "22:00-01:00"}, true, BusVerb::Set, 2, "", "", 10'800'000);
    // The units add up, and the spaces around and between them do not matter: 3,600,000 +
    // 1,800,000 + 15,000 = 5,415,000 ms. It has to arrive as one argument; the row with "1h" and
    // "30m" apart is refused.
    row("set in units, one argument with spaces", {"set", "1", " 1h 30m 15s "}, true, BusVerb::Set, 1, "", "",
        5'415'000);
    row("set to a decimal", {"set", "1", "1.5h"}, false, BusVerb::Set, 0,
        "Type whole numbers, such as 1h30m for an hour and a half");
    row("set to 0", {"set", "2", "0"}, false, BusVerb::Set, 0, "A duration must be more than 0");
    // The limit itself is allowed by the message's wording, "at most", so the row uses 10001h, one
    // hour past it.
    row("set to too long", {"set", "1", "10001h"}, false, BusVerb::Set, 0, "A duration must be at most 10,000 hours");
    row("set to words", {"set", "1", "soon"}, false, BusVerb::Set, 0,
        "Type a duration such as 1:30, 90m or 9:15-11:40");
    row("set needs a duration", {"set", "1"}, false, BusVerb::Set, 0, "usage: verdalo set <1|2> <duration>");
    row("set takes one duration", {"set", "1", "1h", "30m"}, false, BusVerb::Set, 0,
        "usage: verdalo set <1|2> <duration>");
    row("set timer 3", {"set", "3", "1:30"}, false, BusVerb::Set, 0, "There is no timer 3; the timers are 1 and 2.");
}

void TestCommandLine::commandArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, ok);
    QFETCH(BusVerb, verb);
    QFETCH(int, timer);
    QFETCH(QString, textOrError);
    QFETCH(QString, notes);
    QFETCH(qint64, ms);
    // Holds for the refused rows too: the command word alone decides whether this parser is
    // responsible, and wrong or missing arguments after it become the parser's error instead.
    QVERIFY(app::isBusCommand(arguments));
    const app::ParsedCommand parsed = app::parseBusCommand(arguments);
    QCOMPARE(parsed.command.has_value(), ok);
    // A refused command has no value to look into, so the test ends here after checking the
    // message; the remaining columns of such a row are never compared.
    if (!ok) {
        QCOMPARE(parsed.error, textOrError);
        return;
    }
    QCOMPARE(parsed.command->verb, verb);
    QCOMPARE(parsed.command->timer, timer);
    QCOMPARE(parsed.command->text, textOrError);
    QCOMPARE(parsed.command->notes, notes);
    QCOMPARE(parsed.command->ms, ms);
}

// What add and jobs read; a row with an error gives what the command prints after "verdalo: ".
void TestCommandLine::jobsArguments_data()
{
    // One table covers both commands, and a non-empty error marks a row as refused. Three helpers
    // below fill in the columns that do not matter to their kind of row, so that each row shows
    // only what it tests.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error"); // empty: read
    QTest::addColumn<JobsVerb>("verb");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QDate>("date"); // add's day, or the range's first
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QDate>("to");
    const QString addUsage = QStringLiteral("usage: verdalo add <reference> <duration> [notes] [--date YYYY-MM-DD]");
    const QString jobsUsage =
        QStringLiteral("usage: verdalo jobs <reference> [--all | --from YYYY-MM-DD --to YYYY-MM-DD]");
    // A day left out is an invalid QDate, and the parsed command must then hold an invalid date as
    // well: the parser does not put today in its place. The selection of an add is expected to
    // keep the value "unreported", the same as for a jobs command without options.
    const auto add = [](const char* name, QStringList arguments, const QString& reference, qint64 ms,
                        const QString& notes, QDate day = {}) {
        arguments.prepend(QStringLiteral("verdalo"));
        QTest::newRow(name) << arguments << QString() << JobsVerb::Add << reference << ms << notes << day
                            << QStringLiteral("unreported") << QDate();
    };
    // The reference is fixed here, so each row using this helper has to pass "Acme Ltd" among its
    // arguments, wherever its options stand.
    const auto jobs = [](const char* name, QStringList arguments, const QString& selection, QDate from = {},
                         QDate to = {}) {
        arguments.prepend(QStringLiteral("verdalo"));
        QTest::newRow(name) << arguments << QString() << JobsVerb::Jobs << QStringLiteral("Acme Ltd") << qint64(0)
                            << QString() << from << selection << to;
    };
    // The verb and the other values are fillers, also for the refused jobs rows: the test compares
    // the error and returns before it reaches them.
    const auto refused = [](const char* name, QStringList arguments, const QString& error) {
        arguments.prepend(QStringLiteral("verdalo"));
        QTest::newRow(name) << arguments << error << JobsVerb::Add << QString() << qint64(0) << QString() << QDate()
                            << QString() << QDate();
    };
    const qint64 minute = 60'000;
    add("add hours and minutes", {"add", "Acme Ltd", "1:30"}, "Acme Ltd", 90 * minute, "");
    add("add with notes", {"add", "Acme Ltd", "90m", "first draft\twith a tab"}, "Acme Ltd", 90 * minute,
        "first draft\twith a tab");
    // 9:15 to 11:40 is 2 hours 25 minutes, hence 145 minutes or 8,700,000 ms.
    add("add a span of the day", {"add", "Acme", "9:15-11:40"}, "Acme", 145 * minute, "");
    // 2024 is a leap year, so 29 February is a real day and must be accepted; its counterpart
    // below, 30 February 2025, must be refused.
    add("add on a day", {"add", "Acme", "45s", "x", "--date", "2024-02-29"}, "Acme", 45'000, "x", QDate(2024, 2, 29));
    add("add with --date= before the texts", {"add", "--date=2025-12-31", "Acme", "2h"}, "Acme", 120 * minute, "",
        QDate(2025, 12, 31));
    // A bare -- ends the options. Without it "--draft" would be read as an option instead of as
    // the notes; the -- itself does not become part of the text.
    add("notes that begin with -- after --", {"add", "Acme", "1h", "--", "--draft"}, "Acme", 60 * minute, "--draft");
    add("a new name is the program's to make", {"add", "Nobody Yet", "1:00"}, "Nobody Yet", 60 * minute, "");
    jobs("jobs: unreported by default", {"jobs", "Acme Ltd"}, "unreported");
    jobs("jobs --all", {"jobs", "Acme Ltd", "--all"}, "all");
    // Both ends of the range arrive as given, with the first day in the date column and the last
    // in to. The next row gives the same range with the ends swapped and written with =, to show
    // that order and spelling make no difference.
    jobs("jobs of a range", {"jobs", "Acme Ltd", "--from", "2025-01-01", "--to", "2025-01-31"}, "range",
         QDate(2025, 1, 1), QDate(2025, 1, 31));
    jobs("jobs of a range, --to first and with =", {"jobs", "--to=2025-01-31", "Acme Ltd", "--from=2025-01-01"},
         "range", QDate(2025, 1, 1), QDate(2025, 1, 31));
    refused("add: no day 30 in February", {"add", "Acme", "1:00", "--date", "2025-02-30"},
            "\"2025-02-30\" is no date; give a day as YYYY-MM-DD.");
    refused("add: a stored date is no ISO date", {"add", "Acme", "1:00", "--date", "20250102"},
            "\"20250102\" is no date; give a day as YYYY-MM-DD.");
    refused("add: --date without its day", {"add", "Acme", "1:00", "--date"}, addUsage);
    // The expected text comes from timing::parseDuration itself, so these rows check that add
    // passes the reason on unchanged. A new wording there does not break them, whereas the set
    // rows in commandArguments_data spell theirs out.
    refused("add: a duration of 0", {"add", "Acme", "0:00"}, timing::parseDuration(QStringLiteral("0:00")).reason);
    refused("add: no duration in it", {"add", "Acme", "soon"}, timing::parseDuration(QStringLiteral("soon")).reason);
    refused("add: over 10,000 hours", {"add", "Acme", "10001h"},
            timing::parseDuration(QStringLiteral("10001h")).reason);
    refused("add: a negative duration", {"add", "Acme", "-1h"}, timing::parseDuration(QStringLiteral("-1h")).reason);
    refused("add without a duration", {"add", "Acme"}, addUsage);
    refused("add with one text too many", {"add", "Acme", "1h", "notes", "more"}, addUsage);
    // An option that only the other command has is reported as unknown, followed by the usage line
    // of the command that was typed.
    refused("add: jobs' option", {"add", "Acme", "1h", "--all"}, "unknown option '--all'; " + addUsage);
    // A range needs both of its ends and excludes --all. Each of these combinations gets the plain
    // usage line, with no message about which option was at fault.
    refused("jobs: --from without --to", {"jobs", "Acme", "--from", "2025-01-01"}, jobsUsage);
    refused("jobs: --to without --from", {"jobs", "Acme", "--to", "2025-01-01"}, jobsUsage);
    refused("jobs: --all and a range", {"jobs", "Acme", "--all", "--from", "2025-01-01", "--to", "2025-01-02"},
            jobsUsage);
    refused("jobs: a bad end", {"jobs", "Acme", "--from", "2025-01-01", "--to", "2025-13-01"},
            "\"2025-13-01\" is no date; give a day as YYYY-MM-DD.");
    refused("jobs: an unknown option", {"jobs", "Acme", "--sort"}, "unknown option '--sort'; " + jobsUsage);
    refused("jobs: add's option", {"jobs", "Acme", "--date", "2025-01-01"}, "unknown option '--date'; " + jobsUsage);
    refused("jobs without a reference", {"jobs"}, jobsUsage);
    refused("jobs of two references", {"jobs", "Acme", "Bolt"}, jobsUsage);
}

void TestCommandLine::jobsArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QFETCH(JobsVerb, verb);
    QFETCH(QString, reference);
    QFETCH(qint64, durationMs);
    QFETCH(QString, notes);
    QFETCH(QDate, date);
    QFETCH(QString, selection);
    QFETCH(QDate, to);
    // The two families must not overlap: a command word claimed by both checks could be handed to
    // the wrong parser. As in commandArguments, this holds for refused rows as well.
    QVERIFY(app::isJobsCommand(arguments));
    QVERIFY(!app::isBusCommand(arguments));
    const app::ParsedJobsCommand parsed = app::parseJobsCommand(arguments);
    if (!error.isEmpty()) {
        QVERIFY(!parsed.command);
        QCOMPARE(parsed.error, error);
        return;
    }
    // Stops the test before the dereference below if a command that should be read was refused,
    // and prints the parser's own reason in the failure.
    QVERIFY2(parsed.command, qPrintable(parsed.error));
    const app::JobsCommand& command = *parsed.command;
    QCOMPARE(command.verb, verb);
    QCOMPARE(command.reference, reference);
    QCOMPARE(command.durationMs, durationMs);
    QCOMPARE(command.notes, notes);
    QCOMPARE(command.selection, selection);
    // The date column means the job's day for add and the first day of the range for jobs, so the
    // verb decides which field it is compared with.
    QCOMPARE(verb == JobsVerb::Add ? command.date : command.from, date);
    QCOMPARE(command.to, to);
}

// A script splits the lines at tabs and line breaks: the notes must hold neither, and read back exactly.
void TestCommandLine::summaryArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    // An invalid from marks a row as refused; the test uses it to decide whether a command is
    // expected at all.
    QTest::addColumn<QDate>("from"); // invalid: refused
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("bucket");
    QTest::addColumn<QString>("error");
    const QString usage = QStringLiteral("usage: verdalo summary [--week | --last-week | --month | --last-month | "
                                         "--year | --from YYYY-MM-DD --to YYYY-MM-DD] [--by day|week|month]");
    // Today is Wednesday 16 December 2026, weeks begin on Monday.
    const auto row = [&usage](const char* name, QStringList arguments, QDate from, QDate to, const char* bucket,
                              const char* error) {
        // The second prepend goes in front of the first, so the list ends up as "verdalo summary"
        // followed by the row's own arguments.
        arguments.prepend(QStringLiteral("summary"));
        arguments.prepend(QStringLiteral("verdalo"));
        // A refusal is the row's sentence, a line break and the usage line, so rows give only the
        // sentence. An empty sentence has to give an entirely empty error, without the usage line.
        QTest::newRow(name) << arguments << from << to << QString::fromLatin1(bucket)
                            << (*error ? QString::fromUtf8(error) + u'\n' + usage : QString());
    };
    const QDate none;
    row("nothing: this month", {}, QDate(2026, 12, 1), QDate(2026, 12, 31), "", "");
    // With Wednesday the 16th as today and Monday as the first day, this week runs from the 14th
    // to the 20th and so includes days still to come; last week is the seven days before, the 7th
    // to the 13th.
    row("this week", {"--week"}, QDate(2026, 12, 14), QDate(2026, 12, 20), "", "");
    row("last week", {"--last-week"}, QDate(2026, 12, 7), QDate(2026, 12, 13), "", "");
    row("last month", {"--last-month"}, QDate(2026, 11, 1), QDate(2026, 11, 30), "", "");
    row("this year by week", {"--year", "--by", "week"}, QDate(2026, 1, 1), QDate(2026, 12, 31), "week", "");
    row("a range, --by first", {"--by", "day", "--from", "2026-02-01", "--to", "2026-03-15"}, QDate(2026, 2, 1),
        QDate(2026, 3, 15), "day", "");
    // Both ends belong to the period, so equal dates make a period of one day and are accepted.
    // Only an end before the beginning is refused.
    row("a range of one day", {"--from", "2026-02-01", "--to", "2026-02-01"}, QDate(2026, 2, 1), QDate(2026, 2, 1), "",
        "");
    row("--from alone", {"--from", "2026-02-01"}, none, none, "", "--from and --to go together.");
    row("a range backwards", {"--from", "2026-02-02", "--to", "2026-02-01"}, none, none, "",
        "The period ends before it begins.");
    row("two periods", {"--week", "--month"}, none, none, "", "Give one period at most.");
    row("a period and a range", {"--week", "--from", "2026-02-01", "--to", "2026-02-02"}, none, none, "",
        "Give one period at most.");
    row("no such day", {"--from", "2026-02-30", "--to", "2026-03-01"}, none, none, "",
        "\"2026-02-30\" is no date; give a day as YYYY-MM-DD.");
    // The day must have its full ten characters: "2026-2-1" names a real day but is refused for
    // its missing zeros, with the same message as a day that does not exist.
    row("a day without its zeros", {"--from", "2026-2-1", "--to", "2026-03-01"}, none, none, "",
        "\"2026-2-1\" is no date; give a day as YYYY-MM-DD.");
    row("another bucket", {"--by", "year"}, none, none, "", "--by takes day, week or month, not \"year\".");
    row("--by without its value", {"--by"}, none, none, "", "--by needs a value.");
    row("an unknown option", {"--quarter"}, none, none, "", "\"--quarter\" is no option of summary.");
}

void TestCommandLine::summaryArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, bucket);
    QFETCH(QString, error);
    QVERIFY(app::isSummaryCommand(arguments));
    // Today and the first day of the week are passed in rather than read from the system, so the
    // expected periods hold on whatever date and in whatever locale the test runs.
    const app::ParsedSummaryCommand parsed = app::parseSummaryCommand(arguments, QDate(2026, 12, 16), Qt::Monday);
    QCOMPARE(parsed.error, error);
    // Ties the outcome to the row: a command must be there exactly when the row has a valid first
    // day. The error was compared before this, for accepted rows too.
    QCOMPARE(parsed.command.has_value(), from.isValid());
    if (parsed.command) {
        QCOMPARE(parsed.command->from, from);
        QCOMPARE(parsed.command->to, to);
        QCOMPARE(parsed.command->bucket, bucket);
    }
}

void TestCommandLine::jobLines_data()
{
    // The columns up to notes are a job's fields in the order jobLine's argument takes them; line
    // is the text expected for them, five fields with a tab between each.
    QTest::addColumn<qint64>("rowId");
    QTest::addColumn<QString>("storedDate");
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("line");
    // 5,400,000 ms is 90 minutes and reads 1:30:00, with no leading zero on the hours. The stored
    // day 20250131 is written with dashes, and the unreported job gets a 0.
    QTest::newRow("plain") << qint64(7) << "20250131" << qint64(5'400'000) << false << "draft"
                           << "7\t2025-01-31\t1:30:00\t0\tdraft";
    // 90,000,000 ms is 25 hours, and the hours go on past 24 instead of turning into days. The
    // line keeps its last tab although the notes are empty, so a script still finds five fields.
    QTest::newRow("reported, no notes, past a day") << qint64(12) << "20241231" << qint64(90'000'000) << true << ""
                                                    << "12\t2024-12-31\t25:00:00\t1\t";
    // A tab, line break and return become a backslash and a letter, and a backslash is doubled.
    // The doubling keeps the notes readable back: a real tab gives \t, while a backslash followed
    // by a t gives \\t.
    QTest::newRow("tab, line break, return and backslash escaped")
        << qint64(3) << "20250102" << qint64(1000) << false << "a\tb\nc\r\\d\\t"
        << "3\t2025-01-02\t0:00:01\t0\ta\\tb\\nc\\r\\\\d\\\\t";
    // A stored date that is not eight digits is not reshaped, but it is escaped like the notes:
    // the tab at its end becomes \t, so it cannot add a sixth field to the line.
    QTest::newRow("a stored date of another form, as it is") << qint64(4) << "2025-1-2\t" << qint64(0) << false << "x"
                                                             << "4\t2025-1-2\\t\t0:00:00\t0\tx";
}

void TestCommandLine::jobLines()
{
    QFETCH(qint64, rowId);
    QFETCH(QString, storedDate);
    QFETCH(qint64, durationMs);
    QFETCH(bool, reported);
    QFETCH(QString, notes);
    QFETCH(QString, line);
    QCOMPARE(app::jobLine({rowId, storedDate, durationMs, reported, notes}), line);
}

void TestCommandLine::timerLines_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<QString>("line");
    // An idle timer shows neither a time nor a reference, only its state.
    QTest::newRow("idle") << "idle"
                          << "" << qint64(0) << "Timer 2: idle";
    // 65,400 ms is 1 minute 5.4 seconds; the part of a second is dropped, giving 00:01:05. The
    // hours have two digits here, unlike in a job's line.
    QTest::newRow("running") << "running"
                             << "Acme" << qint64(65'400) << "Timer 2: running 00:01:05, Acme";
    // Without a reference the comma goes too, so the line ends at the time.
    QTest::newRow("paused, no reference") << "paused"
                                          << "" << qint64(3'000) << "Timer 2: paused 00:00:03";
    QTest::newRow("stopped past a day") << "stopped"
                                        << "Bolt" << qint64(90'000'000) << "Timer 2: stopped 25:00:00, Bolt";
}

void TestCommandLine::timerLines()
{
    QFETCH(QString, state);
    QFETCH(QString, reference);
    QFETCH(qint64, elapsed);
    QFETCH(QString, line);
    QCOMPARE(app::timerLine({2, state, reference, elapsed}), line);
    // The status line is the timers' own lines joined by a semicolon and a space. Timer 1 stays
    // idle in every row, so only the second half varies.
    const app::BusTimerList both{{1, QStringLiteral("idle"), QString(), 0}, {2, state, reference, elapsed}};
    QCOMPARE(app::statusLine(both), QStringLiteral("Timer 1: idle; ") + line);
}

void TestCommandLine::failures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reason");
    // Under the program's own error name the message is shown without any prefix, and its line
    // break turns into a space so that the answer stays on one line.
    QTest::newRow("a refusal in the program's words, in one line")
        << app::refusedError << "Error saving the job!\nThe timing is kept; try Save again."
        << "Error saving the job! The timing is kept; try Save again.";
    // For this error and the next two the bus's message is replaced by a plain sentence: two
    // different names both mean that nobody answers to the program's name, and the third means
    // that no reply came.
    QTest::newRow("nobody owns the name") << "org.freedesktop.DBus.Error.ServiceUnknown"
                                          << "The name org.verdalo.Verdalo was not provided by any .service files"
                                          << "Verdalo is not running.";
    QTest::newRow("no owner, no autostart") << "org.freedesktop.DBus.Error.NameHasNoOwner"
                                            << "Could not get owner of name"
                                            << "Verdalo is not running.";
    QTest::newRow("no answer") << "org.freedesktop.DBus.Error.NoReply"
                               << "Did not receive a reply"
                               << "Verdalo did not answer.";
    // Here the bus's own message is kept after the sentence, since it is the only hint at why the
    // start failed.
    QTest::newRow("the bus could not start it") << "org.freedesktop.DBus.Error.Spawn.ChildExited"
                                                << "Process exited with status 1"
                                                << "Verdalo could not be started: Process exited with status 1";
}

void TestCommandLine::failures()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, reason);
    // Qt builds an error reply from the call it answers, so a call is made up for it. It is never
    // sent, and the test needs no session bus.
    const QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.verdalo.Verdalo"), QStringLiteral("/Timers"),
                                       QStringLiteral("org.verdalo.Timers"), QStringLiteral("Stop"));
    QCOMPARE(app::failureText(QDBusError(call.createErrorReply(name, message))), reason);
}

void TestCommandLine::displayFromTheEnvironment_data()
{
    // Null and empty differ in these columns: QByteArray() means the variable is unset,
    // QByteArray("") that it is set to nothing. The row with an empty DISPLAY expects the same
    // answer as no DISPLAY.
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("named");
    const QStringList plain{QStringLiteral("verdalo")};
    QTest::newRow("nothing") << QByteArray() << QByteArray() << QByteArray() << plain << false;
    QTest::newRow("an empty DISPLAY") << QByteArray() << QByteArray("") << QByteArray() << plain << false;
    QTest::newRow("X11") << QByteArray() << QByteArray(":0") << QByteArray() << plain << true;
    QTest::newRow("Wayland") << QByteArray() << QByteArray() << QByteArray("wayland-0") << plain << true;
    QTest::newRow("a platform chosen") << QByteArray("offscreen") << QByteArray() << QByteArray() << plain << true;
    // The platform can also be named by an argument, which must count even with all three
    // variables unset.
    QTest::newRow("-platform") << QByteArray() << QByteArray() << QByteArray()
                               << QStringList{"verdalo", "-platform", "offscreen"} << true;
}

void TestCommandLine::displayFromTheEnvironment()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QStringList, arguments);
    QFETCH(bool, named);
    const QByteArray keptPlatform = qgetenv("QT_QPA_PLATFORM");
    const auto set = [](const char* name, const QByteArray& value) {
        // Tests isNull, not isEmpty: an empty value has to be set as such, or the row for an empty
        // DISPLAY would only repeat the one with nothing set.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("QT_QPA_PLATFORM", platform);
    set("DISPLAY", display);
    set("WAYLAND_DISPLAY", wayland);
    // The answer is stored and the platform variable written back before the comparison, because a
    // failing QCOMPARE returns from the function at once and would skip whatever follows it.
    const bool result = app::displayNamed(arguments);
    qputenv("QT_QPA_PLATFORM", keptPlatform);
    QCOMPARE(result, named);
}

void TestCommandLine::unknownCommandIsNamed()
{
    // The word is quoted back as typed, so the user sees the misspelling, with a pointer to the
    // help.
    QCOMPARE(app::unknownCommandMessage(QStringLiteral("stauts")),
             QStringLiteral("verdalo: unknown command 'stauts' (see verdalo --help)"));
}

void TestCommandLine::helpListsTheCommands()
{
    const QString help = app::helpText();
    // Each piece is searched for on its own, so the order and layout of the help stay free. The
    // usage of summary is split in two, which lets the help break the line between them; a failure
    // prints the piece that was not found.
    for (const char* usage : {"--help", "--version", "DEBUG", "verdalo start <1|2> [reference]", "verdalo pause <1|2>",
                              "verdalo stop <1|2>", "verdalo save <1|2> [notes]",
                              "verdalo switch <1|2> <reference> [notes]", "verdalo set <1|2> <duration>",
                              "verdalo status", "verdalo add <reference> <duration> [notes] [--date YYYY-MM-DD]",
                              "verdalo jobs <reference> [--all | --from YYYY-MM-DD --to YYYY-MM-DD]",
                              "verdalo summary [--week | --last-week | --month | --last-month | --year |",
                              "--from YYYY-MM-DD --to YYYY-MM-DD] [--by day|week|month]", "--database URI"})
        QVERIFY2(help.contains(QLatin1String(usage)), usage);
}

// This main creates only a QCoreApplication, so the tests run without a display. The class is
// defined in this source file, which is why the generated moc code is included after it.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
