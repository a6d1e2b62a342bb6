#pragma once

#include <QDate>
#include <QStringList>

#include <optional>

namespace app {

/// `verdalo summary` as read from the command line: the period's days and the buckets ("day", "week",
/// "month", or empty for the ones that suit the period).
struct SummaryCommand {
    QDate from;
    QDate to;
    QString bucket;
};

/// A command line read as a summary command: the command, or why it is not one.
struct ParsedSummaryCommand {
    std::optional<SummaryCommand> command;
    QString error;
};

/// Whether the first argument after the program's name is exactly summary.
bool isSummaryCommand(const QStringList& arguments);

/// Reads summary [--week | --last-week | --month | --last-month | --year | --from YYYY-MM-DD --to
/// YYYY-MM-DD] [--by day|week|month]: at most one period (this month when none is given), the named ones
/// around today with weeks from firstDayOfWeek.
ParsedSummaryCommand parseSummaryCommand(const QStringList& arguments, const QDate& today,
                                         Qt::DayOfWeek firstDayOfWeek);

/// Runs a command line for which isSummaryCommand() holds against the running program over the session bus
/// (org.verdalo.Jobs.Summary), starting it first when it does not run, and prints the table: tab-separated,
/// a header line with the buckets' names, one line per reference and a Total line. A refusal prints
/// "verdalo: " and the reason on standard error. Gives the exit code, 0 or 1. Needs a QCoreApplication.
int runSummaryCommand(const QStringList& arguments);

} // namespace app
