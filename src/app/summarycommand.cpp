/*
 * Reads a summary command line into one period and an optional grouping, asks the program for the
 * summary over D-Bus and prints the text it gets back. The parser is handed today and the first
 * day of the week instead of looking them up, so its result depends on its arguments alone;
 * runSummaryCommand() supplies the current date and the locale's week. Named periods and a from/to
 * range end in the same variable, with a counter beside it to refuse more than one.
 */
#include "app/summarycommand.h"

#include "app/buscommand.h"
#include "app/busprotocol.h"
#include "jobsproxy.h"
#include "report/periods.h"
#include "store/datetext.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingReply>
#include <QLocale>

#include <algorithm>
#include <cstdio>

namespace app {

namespace {
// Long enough for a program the bus starts to open its window and take the call.
constexpr int callTimeoutMs = 30000;

QString usage()
{
    return QCoreApplication::translate("app::SummaryCommand",
                                       "usage: verdalo summary [--week | --last-week | --month | --last-month | "
                                       "--year | --from YYYY-MM-DD --to YYYY-MM-DD] [--by day|week|month]");
}

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// The command's output in one write; after it Qt has nothing to tell the user (as for the jobs' commands).
void writeOut(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
    // Comes after the write and stays in force until the process ends, so this must be the last
    // thing a command does.
    qInstallMessageHandler(dropMessage);
}

int failed(const QString& reason)
{
    writeOut(stderr, QStringLiteral("verdalo: ") + reason + u'\n');
    return 1;
}
} // namespace

bool isSummaryCommand(const QStringList& arguments)
{
    return arguments.size() > 1 && arguments.at(1) == QLatin1String("summary");
}

ParsedSummaryCommand parseSummaryCommand(const QStringList& arguments, const QDate& today, Qt::DayOfWeek firstDayOfWeek)
{
    // The usage follows on a line of its own after each reason.
    const auto refused = [](const QString& why) { return ParsedSummaryCommand{std::nullopt, why + u'\n' + usage()}; };
    static const QList<std::pair<QString, report::PeriodKind>> named{
        {QStringLiteral("--week"), report::PeriodKind::ThisWeek},
        {QStringLiteral("--last-week"), report::PeriodKind::LastWeek},
        {QStringLiteral("--month"), report::PeriodKind::ThisMonth},
        {QStringLiteral("--last-month"), report::PeriodKind::LastMonth},
        {QStringLiteral("--year"), report::PeriodKind::ThisYear}};
    std::optional<report::Period> period;
    QDate from, to;
    QString bucket;
    // Counts the periods given, not the different ones: "--week --week" makes two and is refused.
    int periods = 0;
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Matches the whole argument, so "--week=1" is not found here and ends as an unknown
        // option.
        const auto kind = std::find_if(named.begin(), named.end(), [&](const auto& n) { return n.first == argument; });
        if (kind != named.end()) {
            period = report::periodOf(kind->second, today, firstDayOfWeek);
            ++periods;
            continue;
        }
        const bool dated = argument == QLatin1String("--from") || argument == QLatin1String("--to");
        if (dated || argument == QLatin1String("--by")) {
            // The value is always the next argument, even if it begins with "--"; the form
            // --name=value is not read here.
            if (i + 1 >= arguments.size())
                return refused(QCoreApplication::translate("app::SummaryCommand", "%1 needs a value.").arg(argument));
            const QString value = arguments.at(++i);
            if (!dated) {
                if (value != QLatin1String("day") && value != QLatin1String("week") && value != QLatin1String("month"))
                    return refused(
                        QCoreApplication::translate("app::SummaryCommand", "--by takes day, week or month, not \"%1\".")
                            .arg(value));
                // A second --by replaces the first. Without one the grouping stays empty and is
                // sent that way.
                bucket = value;
                continue;
            }
            const QDate day = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
            // The length is checked besides the date: "2024-02-30" has ten characters and fails
            // only as a day that does not exist.
            if (value.size() != 10 || !day.isValid())
                return refused(
                    QCoreApplication::translate("app::JobsCommand", "\"%1\" is no date; give a day as YYYY-MM-DD.")
                        .arg(value));
            (argument == QLatin1String("--from") ? from : to) = day;
            continue;
        }
        return refused(
            QCoreApplication::translate("app::SummaryCommand", "\"%1\" is no option of summary.").arg(argument));
    }
    // An invalid day has already been refused in the loop, so here an invalid from or to can only
    // mean that the option was not given.
    if (from.isValid() != to.isValid())
        return refused(QCoreApplication::translate("app::SummaryCommand", "--from and --to go together."));
    // The two options together count as one period, so "--week" beside a range makes two and is
    // refused below.
    if (from.isValid()) {
        period = report::Period{from, to};
        ++periods;
    }
    if (periods > 1)
        return refused(QCoreApplication::translate("app::SummaryCommand", "Give one period at most."));
    // With no period given, the summary covers the current month.
    if (!period)
        period = report::periodOf(report::PeriodKind::ThisMonth, today, firstDayOfWeek);
    // Checked after the loop because --to may stand before --from. Equal days pass and give a
    // period of a single day.
    if (period->from > period->to)
        return refused(QCoreApplication::translate("app::SummaryCommand", "The period ends before it begins."));
    return {SummaryCommand{period->from, period->to, bucket}, {}};
}

int runSummaryCommand(const QStringList& arguments)
{
    // Parsing comes before the bus, so a mistyped line neither needs a session bus nor starts the
    // program.
    const ParsedSummaryCommand parsed =
        parseSummaryCommand(arguments, QDate::currentDate(), QLocale().firstDayOfWeek());
    if (!parsed.command)
        return failed(parsed.error);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return failed(
            QCoreApplication::translate("app::BusCommand", "There is no D-Bus session bus; the commands need one."));
    registerBusTypes();
    QString whyNot;
    if (!startProgram(bus, whyNot))
        return failed(whyNot);
    JobsProxy jobs(QString::fromLatin1(busService), QString::fromLatin1(jobsPath), bus);
    jobs.setTimeout(callTimeoutMs);
    const SummaryCommand& command = *parsed.command;
    QDBusPendingReply<QString> reply =
        jobs.Summary(store::storedDateOf(command.from), store::storedDateOf(command.to), command.bucket);
    // Blocks without an event loop, for at most the timeout set above; a call that times out
    // arrives as an error.
    reply.waitForFinished();
    if (reply.isError())
        return failed(failureText(reply.error()));
    // Printed as received, with no line break added.
    writeOut(stdout, reply.value());
    return 0;
}

} // namespace app
