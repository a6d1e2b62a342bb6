/*
 * Answers the bus calls on the saved jobs. Each call first has its sender's user id checked, then
 * runs the matching command, whose outcome becomes either the method's result or a D-Bus error.
 * QtDBus ignores what a method returns once an error has been sent, so the empty and zero values
 * returned here only fill the return type.
 */
#include "app/busjobs.h"

#include "jobsadaptor.h"
#include "ui/jobs/jobscommands.h"
#include "ui/summary/summarycommands.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <unistd.h>

namespace app {

BusJobs::BusJobs(ui::JobsCommands& commands, const ui::SummaryCommands& summary, ui::CollectingDialogs& dialogs,
                 QObject* parent)
    : QObject(parent), m_commands(commands), m_summary(summary), m_dialogs(dialogs)
{
    // Owned by this object as its child. ExportAdaptors looks for adaptors among an object's
    // children, so without it /Jobs would offer none of these methods.
    new JobsAdaptor(this);
}

// As for the timers: only the user who runs Verdalo reads or changes its jobs, whoever the bus lets in.
bool BusJobs::callerMayUse()
{
    // A direct call from within the program carries no bus message, and so no sender to look up.
    if (!calledFromDBus())
        return true;
    // Asks the bus itself for the sender's user id; a lookup that fails gives an invalid reply and
    // ends in the refusal below.
    const QDBusReply<uint> uid = connection().interface()->serviceUid(message().service());
    if (uid.isValid() && uid.value() == uint(::getuid()))
        return true;
    // Uses the translation context of BusService, so that both refusals share one translated text.
    sendErrorReply(
        QDBusError::AccessDenied,
        QCoreApplication::translate("app::BusService", "Only the user who runs Verdalo may use its timers."));
    return false;
}

bool BusJobs::answer(const ui::CommandOutcome& outcome)
{
    if (!outcome.ok && calledFromDBus())
        sendErrorReply(QString::fromLatin1(refusedError), outcome.message);
    return outcome.ok;
}

BusJobList BusJobs::List(const QString& reference, const QString& selection, const QString& from, const QString& to)
{
    if (!callerMayUse())
        return {};
    const ui::JobsListed listed = m_commands.list(reference, selection, from, to);
    if (!answer(listed.outcome))
        return {};
    BusJobList rows;
    rows.reserve(qsizetype(listed.jobs.size()));
    // The values go in by position, in the order in which BusJob declares its fields.
    for (const report::ListedJob& job : listed.jobs)
        rows.append({job.rowId, job.storedDate, job.durationMs, job.reported, job.notes});
    return rows;
}

qlonglong BusJobs::Add(const QString& reference, const QString& storedDate, qlonglong durationMs, const QString& notes)
{
    if (!callerMayUse())
        return 0;
    const ui::JobAdded added = m_commands.add(m_dialogs, reference, storedDate, durationMs, notes);
    return answer(added.outcome) ? added.rowId : 0;
}

void BusJobs::Update(qlonglong rowId, const QString& storedDate, qlonglong durationMs, const QString& notes,
                     bool reported)
{
    if (callerMayUse())
        answer(m_commands.update(m_dialogs, rowId, storedDate, durationMs, notes, reported));
}

void BusJobs::Remove(qlonglong rowId)
{
    if (callerMayUse())
        answer(m_commands.remove(m_dialogs, rowId));
}

void BusJobs::Move(qlonglong rowId, const QString& reference)
{
    if (callerMayUse())
        answer(m_commands.move(m_dialogs, rowId, reference));
}

QString BusJobs::Summary(const QString& from, const QString& to, const QString& bucket)
{
    if (!callerMayUse())
        return {};
    const ui::SummaryTable summary = m_summary.table(from, to, bucket);
    return answer(summary.outcome) ? summary.table : QString();
}

} // namespace app
