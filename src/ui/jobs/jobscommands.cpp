/*
 * Lists, adds, changes, deletes and moves saved jobs for callers outside the window. Each public
 * call starts with refusalForAnyCall(), which also sets the database pointer that the look-ups
 * dereference, so nothing may read before it. After that come the checks of the arguments and the
 * look-up of the job or reference. A change then runs on the shared JobsOperations inside
 * runCollecting(), which turns messages and declined questions into a refusal; list() only reads
 * and needs no dialogs.
 */
#include "ui/jobs/jobscommands.h"

#include "maintenance/jobedits.h"
#include "store/database.h"
#include "store/datetext.h"
#include "store/wholenumber.h"
#include "timing/durationinput.h"
#include "timing/references.h"
#include "timing/timerslot.h"
#include "ui/desktop/collectingdialogs.h"
#include "ui/jobs/jobshistory.h"
#include "ui/jobs/jobsoperations.h"

#include <QApplication>
#include <QDate>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>

namespace ui {

namespace {
// A stored duration as the report reads it: an integer as it is, else the number in its text; never below 0.
qint64 durationOf(const QVariant& stored)
{
    const qint64 ms =
        stored.typeId() == QMetaType::LongLong ? stored.toLongLong() : store::wholeNumber(stored.toString());
    return std::max<qint64>(ms, 0);
}

// What one row takes in a D-Bus answer, (xsxbs) with its alignment, its texts as UTF-8.
qint64 busBytesOf(const report::ListedJob& job)
{
    // The fixed part comes to 46 bytes. UTF-8 needs at most 3 bytes for each QChar, as a surrogate
    // pair takes 4 for two, so the texts are not counted short: a date of 8 characters with notes
    // of 100 gives 46 + 108 * 3 = 370.
    return 8 + 8 + 4 + 4 + 8 + 2 + 4 + 8 + qint64(job.storedDate.size() + job.notes.size()) * 3;
}
} // namespace

bool isStoredDate(const QString& text)
{
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    // Eight digits may still name no day: 20250230 passes the test above and fails here.
    return QDate::fromString(text, QStringLiteral("yyyyMMdd")).isValid();
}

JobsCommands::JobsCommands(JobsOperations& operations, QObject* parent) : QObject(parent), m_operations(operations) {}

CommandOutcome JobsCommands::refusalForAnyCall()
{
    // Taken up afresh at each call, so the look-ups that follow use the pointer tested for null
    // below.
    m_db = m_operations.database();
    // A box in the window waits for its answer (perhaps the window's own question about these jobs): the
    // jobs must still be as they were when the user answers.
    if (QApplication::activeModalWidget())
        return {false, tr("Verdalo is waiting for an answer in its window; answer it first.")};
    if (!m_db)
        return {false, tr("Verdalo is still starting; try again in a moment.")};
    return {};
}

std::optional<JobsCommands::Job> JobsCommands::findJob(qint64 rowId, CommandOutcome& refused) const
{
    // Needs m_db set by refusalForAnyCall(). No value means the read failed and an empty list
    // means no such row; the two get different refusals, and refused is written only in those
    // cases.
    const std::optional<std::vector<maintenance::StoredJob>> rows = maintenance::readStoredJobs(*m_db, {rowId});
    if (!rows) {
        refused = {false, store::withCause(tr("The job could not be read."), m_db->lastError())};
        return std::nullopt;
    }
    if (rows->empty()) {
        refused = {false, tr("There is no job with row id %1.").arg(rowId)};
        return std::nullopt;
    }
    const maintenance::StoredJob& row = rows->front();
    Job job;
    job.referenceId = row.refId.toLongLong();
    job.storedDate = row.dateTime.toString();
    job.durationMs = durationOf(row.duration);
    // As the Unreported selection reads it: anything but a 1 is unreported.
    job.reported = (row.checked.typeId() == QMetaType::LongLong && row.checked.toLongLong() == 1) ||
                   (row.checked.typeId() == QMetaType::Double && row.checked.toDouble() == 1.0);
    job.notes = row.desc.toString();
    return job;
}

CommandOutcome JobsCommands::runCollecting(CollectingDialogs& dialogs, bool answerYes,
                                           const std::function<bool()>& change)
{
    // Collecting must be alive while change() runs, and it holds the texts read below.
    CollectingDialogs::Collecting collecting(dialogs, answerYes ? CollectingDialogs::Questions::Yes
                                                                : CollectingDialogs::Questions::AsEnter);
    const bool done = change();
    // A message or a declined question refuses the call even if change() returned true. Messages
    // come first, so they are the reason given when there are both.
    if (!collecting.messages().isEmpty())
        return {false, collecting.messages().join(u'\n')};
    if (!collecting.declined().isEmpty())
        return {false, collecting.declined().join(u'\n')};
    // The change failed without saying why, so the caller still gets a reason.
    if (!done)
        return {false, tr("The jobs were not changed.")};
    return {};
}

namespace {
CommandOutcome checkDuration(qint64 durationMs)
{
    // In the words the duration field and the command line use.
    if (durationMs <= 0)
        return {false, QCoreApplication::translate("Verdalo", "A duration must be more than 0")};
    // The limit itself is accepted; one millisecond more is refused.
    if (durationMs > timing::longestSetDurationMs)
        return {false, QCoreApplication::translate("Verdalo", "A duration must be at most 10,000 hours")};
    return {};
}

CommandOutcome checkDate(const QString& storedDate)
{
    if (!isStoredDate(storedDate))
        return {false,
                JobsCommands::tr("\"%1\" is no date: give a real day as eight digits, yyyymmdd.").arg(storedDate)};
    return {};
}

// Refused before any list holds it: a reference field would cut it without a word.
CommandOutcome checkReference(const QString& reference)
{
    if (reference.size() > timing::longestReference)
        return {false, JobsCommands::tr("This reference is too long (%L1 characters; at most %L2).")
                           .arg(reference.size())
                           .arg(timing::longestReference)};
    return {};
}

CommandOutcome checkNotes(const QString& notes)
{
    if (notes.size() > timing::longestNotes)
        return {false, JobsCommands::tr("These notes are too long (%L1 characters; at most %L2).")
                           .arg(notes.size())
                           .arg(timing::longestNotes)};
    return {};
}
} // namespace

JobsListed JobsCommands::list(const QString& reference, const QString& selection, const QString& from,
                              const QString& to)
{
    if (CommandOutcome refused = refusalForAnyCall(); !refused.ok)
        return {refused, {}};
    report::JobSelection chosen;
    if (selection == QLatin1String("unreported")) {
        chosen.selection = report::Selection::Unreported;
    } else if (selection == QLatin1String("all")) {
        chosen.selection = report::Selection::AllRecords;
    } else if (selection == QLatin1String("range")) {
        // from and to are looked at only for a range; with the other selections they may hold
        // anything. Both are checked before either is converted, so the dates below are valid.
        for (const QString& end : {from, to}) {
            if (CommandOutcome refused = checkDate(end); !refused.ok)
                return {refused, {}};
        }
        chosen.selection = report::Selection::DateRange;
        chosen.from = QDate::fromString(from, QStringLiteral("yyyyMMdd"));
        chosen.to = QDate::fromString(to, QStringLiteral("yyyyMMdd"));
    } else {
        return {{false, tr("There is no selection \"%1\"; it is unreported, all or range.").arg(selection)}, {}};
    }
    const timing::Found found = timing::findReference(*m_db, reference);
    // Tested before exists, so that a read error is not reported as an unknown reference.
    if (found.failed)
        return {{false, store::withCause(tr("The references could not be read."), m_db->lastError())}, {}};
    if (!found.exists)
        return {{false, tr("There is no reference \"%1\".").arg(reference)}, {}};

    report::JobListing listing;
    // Called right after the read that failed, while lastError() still belongs to it.
    const auto readFailed = [&] {
        return JobsListed{
            {false, store::withCause(tr("Error reading the jobs of %1.").arg(reference), m_db->lastError())}, {}};
    };
    if (!listing.load(*m_db, found.rowId, chosen))
        return readFailed();
    JobsListed listed;
    qint64 bytes = 0;
    constexpr qsizetype page = 1024;
    // Reads page by page, so that a listing over the limit is given up before all its rows are in
    // memory. With 2500 jobs the pages hold 1024, 1024 and 452.
    for (qsizetype first = 0; first < listing.size(); first += page) {
        std::optional<std::vector<report::ListedJob>> rows =
            listing.fetch(*m_db, first, std::min(page, listing.size() - first));
        if (!rows)
            return readFailed();
        for (report::ListedJob& job : *rows) {
            bytes += busBytesOf(job);
            // The whole listing is refused rather than cut short, so a caller cannot take a part
            // for all of it. The limit is 50,331,648 bytes: with rows of 370 bytes each, 136,031
            // fit and the next one refuses the call.
            if (bytes > longestListingBytes)
                return {{false, tr("The jobs of %1 are too many to list at once; choose a date range.").arg(reference)},
                        {}};
            listed.jobs.push_back(std::move(job));
        }
    }
    return listed;
}

JobAdded JobsCommands::add(CollectingDialogs& dialogs, const QString& reference, const QString& storedDate,
                           qint64 durationMs, const QString& notes)
{
    if (CommandOutcome refused = refusalForAnyCall(); !refused.ok)
        return {refused, 0};
    // Today's date is filled in before the checks, so it passes through the same ones as a given
    // date.
    const QString date = storedDate.isEmpty() ? store::storedDateOf(QDate::currentDate()) : storedDate;
    // All four checks run while the list is built; the first refusal in this order is the one
    // returned, so an overlong reference is reported before a bad date.
    for (CommandOutcome refused :
         {checkReference(reference), checkDate(date), checkDuration(durationMs), checkNotes(notes)}) {
        if (!refused.ok)
            return {refused, 0};
    }
    // Set from inside the change, because runCollecting() passes on only whether it worked.
    std::optional<qint64> rowId;
    CommandOutcome outcome = runCollecting(dialogs, false, [&] {
        rowId = m_operations.add(reference, QDate::fromString(date, QStringLiteral("yyyyMMdd")), durationMs, notes);
        return rowId.has_value();
    });
    if (!outcome.ok || !rowId)
        return {outcome.ok ? CommandOutcome{false, tr("The job was not added.")} : outcome, 0};
    return {outcome, *rowId};
}

CommandOutcome JobsCommands::update(CollectingDialogs& dialogs, qint64 rowId, const QString& storedDate,
                                    qint64 durationMs, const QString& notes, bool reported)
{
    if (CommandOutcome refused = refusalForAnyCall(); !refused.ok)
        return refused;
    // These need no database read, so bad arguments are refused before the job is looked up.
    for (CommandOutcome refused : {checkDate(storedDate), checkDuration(durationMs), checkNotes(notes)}) {
        if (!refused.ok)
            return refused;
    }
    CommandOutcome refused;
    const std::optional<Job> job = findJob(rowId, refused);
    if (!job)
        return refused;
    const QDate day = QDate::fromString(storedDate, QStringLiteral("yyyyMMdd"));
    // The date and the duration first: when they are refused (a reported job the call did not say was
    // reported), nothing else has changed yet.
    std::vector<std::function<bool()>> steps;
    // Only fields that differ from the stored job become steps. A call that changes just the notes
    // and the reported mark makes two; one that changes nothing makes none and succeeds without
    // touching the history.
    if (storedDate != job->storedDate)
        steps.emplace_back([&] { return m_operations.setDate(rowId, day); });
    if (durationMs != job->durationMs)
        steps.emplace_back([&] { return m_operations.setDuration(rowId, durationMs); });
    if (notes != job->notes)
        steps.emplace_back([&] { return m_operations.setNotes(rowId, notes); });
    // Being last, this lets a job that the call marks as reported take its new date and duration
    // while it is still unreported.
    if (reported != job->reported)
        steps.emplace_back([&] { return m_operations.setReported({rowId}, reported); });
    // A job that is and stays reported: the caller has said it changes a billed job.
    const bool knowsItIsReported = job->reported && reported;
    // Each field is a step of the history of its own, as the window changes them; when one is refused, the
    // ones before it are taken back, so a refused call changes nothing and leaves nothing to redo.
    std::size_t done = 0;
    // Each step collects separately, so the outcome belongs to that step alone and the loop stops
    // at the first refusal.
    for (const std::function<bool()>& step : steps) {
        CommandOutcome outcome = runCollecting(dialogs, knowsItIsReported, step);
        if (outcome.ok) {
            ++done;
            continue;
        }
        // done counts only this call's finished steps, so the undoing stops short of the user's
        // earlier changes. If the third step is refused, done is 2 and two steps are taken back.
        if (done > 0) {
            // Gathers whatever undo() would show; the caller gets the refused step's reason
            // instead.
            CollectingDialogs::Collecting quiet(dialogs);
            // The condition itself does the undoing, and the loop also ends when undo() returns
            // false.
            for (; done > 0 && m_operations.undo(); --done) {
            }
            auto dropped = new QUndoCommand;
            // Pushing onto a QUndoStack deletes the commands that could be redone, here the steps
            // just undone. Being obsolete, the pushed command is then deleted by the stack instead
            // of being kept, so no empty entry is left behind.
            dropped->setObsolete(true);
            m_operations.history().stack().push(dropped);
        }
        return outcome;
    }
    return {};
}

CommandOutcome JobsCommands::remove(CollectingDialogs& dialogs, qint64 rowId)
{
    if (CommandOutcome refused = refusalForAnyCall(); !refused.ok)
        return refused;
    CommandOutcome refused;
    const std::optional<Job> job = findJob(rowId, refused);
    if (!job)
        return refused;
    // The reference's name is only the question's, which a call does not ask.
    QString name;
    // If the references cannot be read, the name stays empty and the job is still removed.
    if (const std::optional<std::vector<timing::Reference>> references = timing::listReferences(*m_db)) {
        for (const timing::Reference& r : *references) {
            if (r.rowId == job->referenceId)
                name = r.name;
        }
    }
    return runCollecting(dialogs, false, [&] { return m_operations.remove({rowId}, name, false); });
}

CommandOutcome JobsCommands::move(CollectingDialogs& dialogs, qint64 rowId, const QString& reference)
{
    if (CommandOutcome refused = refusalForAnyCall(); !refused.ok)
        return refused;
    CommandOutcome refused;
    const std::optional<Job> job = findJob(rowId, refused);
    if (!job)
        return refused;
    const timing::Found found = timing::findReference(*m_db, reference);
    if (found.failed)
        return {false, store::withCause(tr("The references could not be read."), m_db->lastError())};
    // A script's typing error must not become a reference of its own.
    if (!found.exists)
        return {false, tr("There is no reference \"%1\".").arg(reference)};
    // The job is already there: the call succeeds without an undo step, and for a reported job
    // too, as no question comes up.
    if (found.rowId == job->referenceId)
        return {};
    // The operation takes the reference by name; the row id found above served only for the
    // checks.
    return runCollecting(dialogs, false, [&] { return m_operations.move({rowId}, reference); });
}

} // namespace ui
