#pragma once

#include "report/joblisting.h"
#include "store/forward.h"
#include "ui/timer/timercommands.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace ui {

class CollectingDialogs;
class JobsOperations;

/// A reference's jobs as a command lists them, or why not.
struct [[nodiscard]] JobsListed {
    CommandOutcome outcome;
    std::vector<report::ListedJob> jobs;
};

/// The row id of a job a command added, or why none was.
struct [[nodiscard]] JobAdded {
    CommandOutcome outcome;
    qint64 rowId = 0;
};

/// The saved jobs driven from outside the Jobs window (D-Bus, the command line) through the operations the
/// window runs, so the same checks, trace lines and undo steps apply. Each change runs with dialogs
/// collecting: a message the operation shows becomes the refusal's reason, and a question it asks gets
/// Enter's answer (No for "This job was already reported. Change it anyway?", whose words are then the
/// reason), except where the call itself gives the answer. Dates are stored dates (yyyymmdd), durations
/// milliseconds; nothing changes when a call is refused, and nothing runs while the window waits for an
/// answer or before the operations have a database.
class JobsCommands : public QObject {
    Q_OBJECT
public:
    explicit JobsCommands(JobsOperations& operations, QObject* parent = nullptr);

    /// The jobs of the reference named exactly reference, in report order. selection is "unreported",
    /// "all" or "range" (from and to, stored dates, both included). Refused for an unknown reference or
    /// selection, a bad date, and a listing too big for one answer (the reason says to choose a range).
    JobsListed list(const QString& reference, const QString& selection, const QString& from, const QString& to);
    /// Adds an unreported job; a name that is no reference yet becomes one, as Stop makes it. An empty
    /// storedDate is today.
    JobAdded add(CollectingDialogs& dialogs, const QString& reference, const QString& storedDate, qint64 durationMs,
                 const QString& notes);
    /// Gives the job every field; what already holds is left alone. A reported job's date or duration changes
    /// only when reported is true (the caller knows it is billed); otherwise the window's question is the
    /// reason it is refused.
    CommandOutcome update(CollectingDialogs& dialogs, qint64 rowId, const QString& storedDate, qint64 durationMs,
                          const QString& notes, bool reported);
    /// Deletes the job without asking.
    CommandOutcome remove(CollectingDialogs& dialogs, qint64 rowId);
    /// Moves the job to the existing reference named exactly reference; a reported job is refused with the
    /// window's question as the reason.
    CommandOutcome move(CollectingDialogs& dialogs, qint64 rowId, const QString& reference);

    /// Most bytes the rows of one listing may take on the bus (D-Bus refuses an array over 64 MiB).
    static constexpr qint64 longestListingBytes = 48LL << 20;

private:
    /// A refusal shared by every call (the window is waiting, there is no database yet), or ok; takes up the
    /// operations' database.
    CommandOutcome refusalForAnyCall();
    /// A job as it stands in timer.dat.
    struct Job {
        qint64 referenceId = 0;
        QString storedDate;
        qint64 durationMs = 0;
        bool reported = false;
        QString notes;
    };
    /// The job rowId names; nothing, with the refusal, when none does or it cannot be read.
    std::optional<Job> findJob(qint64 rowId, CommandOutcome& refused) const;
    /// Runs one change with the dialogs collecting, questions answered Yes when answerYes, else as Enter
    /// would: a message or a question answered No becomes the refusal.
    CommandOutcome runCollecting(CollectingDialogs& dialogs, bool answerYes, const std::function<bool()>& change);

    JobsOperations& m_operations;
    /// The operations' database, which the listings and look-ups read too; refused while there is none.
    store::Database* m_db = nullptr;
};

/// Whether text is a stored date of a real day: eight digits yyyymmdd.
bool isStoredDate(const QString& text);

} // namespace ui
