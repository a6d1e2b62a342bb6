#pragma once

#include "app/busprotocol.h"

#include <QDBusContext>
#include <QObject>

namespace ui {
class CollectingDialogs;
struct CommandOutcome;
class JobsCommands;
class SummaryCommands;
} // namespace ui

namespace app {

/// The saved jobs on the bus (/Jobs, org.verdalo.Jobs): every call goes through ui::JobsCommands with the
/// dialogs collecting, so it runs what the Jobs window runs and a refusal comes back as the call's error with
/// the window's words; calls from another user are refused.
class BusJobs : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    BusJobs(ui::JobsCommands& commands, const ui::SummaryCommands& summary, ui::CollectingDialogs& dialogs,
            QObject* parent = nullptr);

    // The interface's methods, called by its adaptor.
    BusJobList List(const QString& reference, const QString& selection, const QString& from, const QString& to);
    qlonglong Add(const QString& reference, const QString& storedDate, qlonglong durationMs, const QString& notes);
    void Update(qlonglong rowId, const QString& storedDate, qlonglong durationMs, const QString& notes, bool reported);
    void Remove(qlonglong rowId);
    void Move(qlonglong rowId, const QString& reference);
    QString Summary(const QString& from, const QString& to, const QString& bucket);

private:
    bool callerMayUse();
    /// Sends the refusal as the call's error; true when the outcome was ok.
    bool answer(const ui::CommandOutcome& outcome);

    ui::JobsCommands& m_commands;
    const ui::SummaryCommands& m_summary;
    ui::CollectingDialogs& m_dialogs;
};

} // namespace app
