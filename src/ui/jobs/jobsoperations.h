#pragma once

#include "store/forward.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace maintenance {
struct JobChange;
}

namespace ui {

class Dialogs;
class JobsHistory;

/// What every path runs on jobs (the Jobs window, D-Bus, the command line): each change is one Transaction,
/// traced, put on the history for undo. A refusal or failure has been shown through the dialogs (the
/// window's usual error with the cause) when a call returns false or nothing, and nothing changed then.
class JobsOperations : public QObject {
    Q_OBJECT
public:
    JobsOperations(JobsHistory& history, Dialogs& dialogs, QObject* parent = nullptr);

    void setDatabase(store::Database* db);
    store::Database* database() const { return m_db; }
    /// The run's settings, followed as they change: the default rate for a new reference, the rounding step
    /// and date format for what is shown.
    void setSettings(const store::Settings* settings) { m_settings = settings; }
    const store::Settings* settings() const { return m_settings; }
    JobsHistory& history() { return m_history; }

    // A change to a reported job's date, duration or reference asks "This job was already reported. Change
    // it anyway?" (No by default) first, once for all the jobs of one call.
    bool setDate(qint64 rowId, const QDate& day);
    bool setDuration(qint64 rowId, qint64 ms);
    bool setNotes(qint64 rowId, const QString& notes);
    bool setReported(const std::vector<qint64>& rowIds, bool reported);
    /// A job as a Save writes it, not reported; a new reference name becomes a reference with the default
    /// rate, as Stop makes it. The new job's row id, nothing when refused or failed.
    std::optional<qint64> add(const QString& reference, const QDate& day, qint64 ms, const QString& notes);
    /// Asks "Delete N jobs of <reference> (<total time>)?" (No by default) unless ask is false (the D-Bus
    /// Remove does not ask).
    bool remove(const std::vector<qint64>& rowIds, const QString& reference, bool ask = true);
    /// A new name becomes a reference with the default rate.
    bool move(const std::vector<qint64>& rowIds, const QString& toReference);

    /// The history's undo and redo, for every path (the window's Ctrl+Z and Ctrl+Shift+Z too).
    bool undo();
    bool redo();

Q_SIGNALS:
    /// Jobs changed (by any path, or by an undo/redo): the row ids now affected (a row's old id too when it
    /// moved) and the references whose listings change (row ids of refs), so open windows and lists follow.
    void jobsChanged(const std::vector<qint64>& rowIds, const std::vector<qint64>& referenceIds);
    /// A reference was added (or an undo took one away again): the lists refill, as after a Stop that added one.
    void referenceAdded();

private:
    bool ready();
    bool refusedDuration(qint64 ms);
    bool gone();
    bool askIfReported(const std::vector<qint64>& rowIds);
    bool commitChange(const QString& text, maintenance::JobChange change);
    void failed(const QString& message);

    JobsHistory& m_history;
    Dialogs& m_dialogs;
    store::Database* m_db = nullptr;
    const store::Settings* m_settings = nullptr;
};

} // namespace ui
