#pragma once

#include "app/busprotocol.h"

#include <QDate>
#include <QStringList>

#include <optional>

namespace app {

enum class JobsVerb { Add, Jobs };

/// `verdalo add` or `verdalo jobs` as read from the command line.
struct JobsCommand {
    JobsVerb verb = JobsVerb::Jobs;
    QString reference;
    qint64 durationMs = 0;                            ///< add's duration
    QString notes;                                    ///< add's notes; may be empty
    QDate date;                                       ///< add's day; invalid for today
    QString selection = QStringLiteral("unreported"); ///< jobs': "unreported", "all" or "range"
    QDate from;                                       ///< jobs' range, both ends included
    QDate to;
};

/// A command line read as a jobs command: the command, or why it is not one.
struct ParsedJobsCommand {
    std::optional<JobsCommand> command;
    QString error;
};

/// Whether the first argument after the program's name is exactly add or jobs.
bool isJobsCommand(const QStringList& arguments);

/// Reads a command line for which isJobsCommand() holds: add <reference> <duration> [notes] [--date
/// YYYY-MM-DD], jobs <reference> [--all | --from YYYY-MM-DD --to YYYY-MM-DD]. A duration is any form
/// timing::parseDuration reads; options may stand anywhere after the command, and after "--" every argument
/// is text (notes that begin with "--").
ParsedJobsCommand parseJobsCommand(const QStringList& arguments);

/// The notes in one line: a tab, a line break, a carriage return and a backslash written as \t, \n, \r, \\.
QString escapedNotes(const QString& notes);

/// One job as `verdalo jobs` prints it, tab-separated: row id, date yyyy-mm-dd (a stored text that is no
/// eight digits as it is, escaped), duration H:MM:SS, reported 0 or 1, the escaped notes.
QString jobLine(const BusJob& job);

/// Runs a command line for which isJobsCommand() holds against the running program over the session bus,
/// starting it first when it does not run. add prints the new job's row id, jobs one line per job; a
/// refusal prints "verdalo: " and the reason on standard error. Gives the exit code, 0 or 1. Needs a
/// QCoreApplication.
int runJobsCommand(const QStringList& arguments);

} // namespace app
