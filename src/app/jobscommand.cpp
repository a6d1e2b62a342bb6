/*
 * Turns the add and jobs command lines into one D-Bus call each and prints the answer as plain
 * text. runJobsCommand() parses first, so a malformed line fails before the bus is touched; then
 * it connects, has startProgram() see to the program, and blocks until the call is answered.
 * Results go to standard output, while refusals go through failed() to standard error with exit
 * code 1. A run writes exactly once, because writeOut() silences Qt's messages for the rest of the
 * process.
 */
#include "app/jobscommand.h"

#include "app/buscommand.h"
#include "jobsproxy.h"
#include "store/datetext.h"
#include "timing/durationinput.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusPendingReply>

#include <algorithm>
#include <cstdio>

namespace app {

namespace {
// Long enough for a program the bus starts to open its window and take the call.
constexpr int callTimeoutMs = 30000;

QString usageOf(JobsVerb verb)
{
    if (verb == JobsVerb::Add)
        return QCoreApplication::translate("app::JobsCommand",
                                           "usage: verdalo add <reference> <duration> [notes] [--date YYYY-MM-DD]");
    return QCoreApplication::translate("app::JobsCommand",
                                       "usage: verdalo jobs <reference> [--all | --from YYYY-MM-DD --to YYYY-MM-DD]");
}

// A day as the command line takes it: exactly YYYY-MM-DD, a real day.
std::optional<QDate> isoDay(const QString& text)
{
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    // Both tests are needed: "2024-02-30" has ten characters but is no real day, and the length
    // keeps the text to the full four, two and two digits with their dashes.
    if (text.size() != 10 || !day.isValid())
        return std::nullopt;
    return day;
}

QString noDateText(const QString& text)
{
    return QCoreApplication::translate("app::JobsCommand", "\"%1\" is no date; give a day as YYYY-MM-DD.").arg(text);
}

// An empty function rather than a null pointer: passing null to qInstallMessageHandler() would
// bring Qt's default handler back.
void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// The command's output in one write. After it Qt has nothing to tell the user: Qt 6.4's D-Bus thread may still
// hand on a call's answer while the process ends and then complains that it cannot copy it.
void writeOut(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    // The length is that of the converted bytes; the text's own size() counts UTF-16 units and
    // would cut off output with non-ASCII characters.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
    qInstallMessageHandler(dropMessage);
}

// Returns the exit code so that a caller can report and leave in one statement.
int failed(const QString& reason)
{
    writeOut(stderr, QStringLiteral("verdalo: ") + reason + u'\n');
    return 1;
}
} // namespace

bool isJobsCommand(const QStringList& arguments)
{
    return arguments.size() >= 2 &&
           (arguments.at(1) == QLatin1String("add") || arguments.at(1) == QLatin1String("jobs"));
}

// The loop only sorts arguments into texts and option values; counts, combinations and dates are
// checked after it, so the order of options does not matter. On a refusal the command is empty and
// error holds the reason.
ParsedJobsCommand parseJobsCommand(const QStringList& arguments)
{
    if (!isJobsCommand(arguments))
        return {std::nullopt, QString()};
    JobsCommand command;
    command.verb = arguments.at(1) == QLatin1String("add") ? JobsVerb::Add : JobsVerb::Jobs;
    const bool adds = command.verb == JobsVerb::Add;
    const QString usage = usageOf(command.verb);
    const auto refused = [](const QString& why) { return ParsedJobsCommand{std::nullopt, why}; };

    QStringList texts;
    // Optional, so that an option left out differs from one given an empty value: "--date=" stores
    // an empty text, which isoDay() then refuses. A repeated option overwrites the earlier value.
    std::optional<QString> date, from, to;
    bool all = false;
    bool onlyTexts = false;
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Only a double dash marks an option; a text such as "-5" is taken as it is.
        if (onlyTexts || !argument.startsWith(QLatin1String("--"))) {
            texts << argument;
            continue;
        }
        // The first "--" is swallowed. A later one is kept as text, because onlyTexts is tested
        // before this.
        if (argument == QLatin1String("--")) {
            onlyTexts = true;
            continue;
        }
        // --name value or --name=value.
        const qsizetype equals = argument.indexOf(u'=');
        // Splits at the first equals sign only: "--date=2024-05-01" gives the name "--date" and
        // the value "2024-05-01".
        const QString name = equals < 0 ? argument : argument.left(equals);
        std::optional<QString>* valueOf = nullptr;
        // Each option belongs to one verb. With add, "--from" leaves valueOf null and ends as an
        // unknown option.
        if (adds && name == QLatin1String("--date"))
            valueOf = &date;
        else if (!adds && name == QLatin1String("--from"))
            valueOf = &from;
        else if (!adds && name == QLatin1String("--to"))
            valueOf = &to;
        // Compares the whole argument, not the name, so "--all=x" falls through to the refusal
        // below.
        if (!adds && argument == QLatin1String("--all")) {
            all = true;
            continue;
        }
        if (!valueOf)
            return refused(QCoreApplication::translate("app::JobsCommand", "unknown option '%1'; %2").arg(name, usage));
        // Without an equals sign the next argument is the value, whatever it looks like: "--date
        // --x" makes "--x" the date, which isoDay() refuses. The ++i keeps the loop from reading
        // the value again as a text.
        if (equals >= 0) {
            *valueOf = argument.mid(equals + 1);
        } else if (i + 1 < arguments.size()) {
            *valueOf = arguments.at(++i);
        } else {
            return refused(usage);
        }
    }

    const qsizetype least = adds ? 2 : 1;
    const qsizetype most = adds ? 3 : 1;
    // Notes of several words must be quoted into one argument: "add ref 1:30 two words" has four
    // texts and is refused.
    if (texts.size() < least || texts.size() > most)
        return refused(usage);
    command.reference = texts.at(0);
    if (adds) {
        const timing::DurationInput duration = timing::parseDuration(texts.at(1));
        if (!duration)
            return refused(duration.reason);
        command.durationMs = *duration.ms;
        if (texts.size() == 3)
            command.notes = texts.at(2);
        // Without --date the day stays invalid, and runJobsCommand() sends an empty text for it.
        if (date) {
            const std::optional<QDate> day = isoDay(*date);
            if (!day)
                return refused(noDateText(*date));
            command.date = *day;
        }
        return {command, QString()};
    }
    if (all && (from || to))
        return refused(usage);
    // From here on a given from means a given to, which lets the range branch dereference both
    // after testing only from.
    if (from.has_value() != to.has_value())
        return refused(usage);
    // With neither --all nor a range, the selection keeps its default, "unreported".
    if (all) {
        command.selection = QStringLiteral("all");
    } else if (from) {
        const std::optional<QDate> first = isoDay(*from);
        if (!first)
            return refused(noDateText(*from));
        const std::optional<QDate> last = isoDay(*to);
        if (!last)
            return refused(noDateText(*to));
        command.selection = QStringLiteral("range");
        command.from = *first;
        command.to = *last;
    }
    return {command, QString()};
}

// The backslash is escaped too, so the result can be read back without doubt: a line break becomes
// \n, while a backslash and an n typed by the user become \\n.
QString escapedNotes(const QString& notes)
{
    QString out;
    // A lower bound only: each escaped character adds one more, and the string grows when needed.
    out.reserve(notes.size());
    for (const QChar c : notes) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString jobLine(const BusJob& job)
{
    const QString& stored = job.storedDate;
    // Compares with '0' to '9' because QChar::isDigit() would also accept digits of other scripts.
    // Only the form is tested: "20240501" becomes "2024-05-01", and "20241399" would become
    // "2024-13-99".
    const bool digits =
        stored.size() == 8 && std::all_of(stored.begin(), stored.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const QString date =
        digits ? stored.left(4) + u'-' + stored.mid(4, 2) + u'-' + stored.mid(6, 2) : escapedNotes(stored);
    // The notes come last and may be empty, in which case the line ends with a tab.
    return QString::number(job.rowId) + u'\t' + date + u'\t' + timing::durationInputText(job.durationMs) + u'\t' +
           (job.reported ? u'1' : u'0') + u'\t' + escapedNotes(job.notes);
}

int runJobsCommand(const QStringList& arguments)
{
    const ParsedJobsCommand parsed = parseJobsCommand(arguments);
    if (!parsed.command)
        return failed(parsed.error);
    const JobsCommand& command = *parsed.command;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return failed(
            QCoreApplication::translate("app::BusCommand", "There is no D-Bus session bus; the commands need one."));
    // Must come before List(): Qt can read a BusJobList from a reply only once the type is
    // registered with its D-Bus type system.
    registerBusTypes();
    QString whyNot;
    if (!startProgram(bus, whyNot))
        return failed(whyNot);
    JobsProxy jobs(QString::fromLatin1(busService), QString::fromLatin1(jobsPath), bus);
    jobs.setTimeout(callTimeoutMs);
    if (command.verb == JobsVerb::Add) {
        const QString day = command.date.isValid() ? store::storedDateOf(command.date) : QString();
        QDBusPendingReply<qlonglong> reply = jobs.Add(command.reference, day, command.durationMs, command.notes);
        reply.waitForFinished();
        if (reply.isError())
            return failed(failureText(reply.error()));
        writeOut(stdout, QString::number(reply.value()) + u'\n');
        return 0;
    }
    // For "all" and "unreported" both days are invalid and go out as empty texts.
    const auto stored = [](const QDate& day) { return day.isValid() ? store::storedDateOf(day) : QString(); };
    QDBusPendingReply<BusJobList> reply =
        jobs.List(command.reference, command.selection, stored(command.from), stored(command.to));
    reply.waitForFinished();
    if (reply.isError()) {
        // An answer of another form (not a(xsxbs)) is not an error of the program's.
        return failed(reply.error().type() == QDBusError::InvalidSignature
                          ? QCoreApplication::translate("app::BusCommand", "Verdalo's answer could not be read.")
                          : failureText(reply.error()));
    }
    // Gathered into one text because writeOut() is meant to run once. With no jobs nothing is
    // printed and the exit code is still 0.
    QString out;
    for (const BusJob& job : reply.value())
        out += jobLine(job) + u'\n';
    writeOut(stdout, out);
    return 0;
}

} // namespace app
