#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <memory>

class QSocketNotifier;

namespace store {

class Database;

/// The channel the shared schema's triggers notify on, with the changed table's name as the payload.
inline constexpr char changesChannel[] = "verdalo_changes";

/// Watches a shared database for changes other connections commit: LISTENs on changesChannel and watches
/// the connection's socket from the event loop (nothing wakes the program while nobody changes anything).
/// A burst of notifications is told once, settleMs after its first one. After the connection was made
/// again, everything is told as changed, since what happened meanwhile was not. Once the Database is closed
/// it watches nothing more. On a file it does nothing. The Database must outlive it.
class ChangeWatch : public QObject {
    Q_OBJECT
public:
    explicit ChangeWatch(Database& db, int settleMs = 300, QObject* parent = nullptr);
    ~ChangeWatch() override;

    /// Whether the connection's socket is watched now (false on a file, or while the connection is lost).
    bool isWatching() const { return m_notifier != nullptr; }

    /// The tables everything reloads for after a reconnection.
    static QSet<QString> allTables();

Q_SIGNALS:
    /// The tables ("refs", "jobs", "system") others changed since the last time.
    void changed(const QSet<QString>& tables);

private:
    void watchSocket();
    void readSocket();
    void take();
    void note(const QSet<QString>& tables);

    Database& m_db;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_settle;
    QSet<QString> m_pending;
};

} // namespace store
