#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

namespace app {

/// One instance per data folder: a lock file in the folder says who runs on it, and a local socket
/// beside the user's other runtime files lets a second start ask that instance to show its window.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    /// dataFolder: the folder the instance will work on (made absolute here).
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        First,       ///< the folder is ours until this object goes
        AnotherRuns, ///< a live instance holds the folder
        NoLock,      ///< the lock cannot be made (a read-only folder): run, as nothing can be overwritten
    };

    /// Takes the folder's lock, waiting up to waitMs for an instance that is ending to let it go.
    Claim claim(int waitMs);

    /// Starts answering other starts on this folder; each one that asks makes raiseRequested() fire.
    bool listen();

    /// Asks the instance that holds the folder to show its window, trying for up to timeoutMs while it
    /// may still be starting. True when the request was handed over.
    bool askToRaise(int timeoutMs);

    /// The lock file's path and the socket's, for tests and traces.
    QString lockPath() const { return m_lock.fileName(); }
    QString socketPath() const { return m_socketPath; }

Q_SIGNALS:
    void raiseRequested();

private:
    void answer();

    QLockFile m_lock;
    QString m_socketPath;
    QLocalServer* m_server = nullptr;
};

} // namespace app
