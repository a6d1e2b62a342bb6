#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace app {

class FolderLock;

/// One instance per data folder: a lock file in the folder says who runs on it, and a Unix domain socket
/// beside the user's other runtime files, open to the same user only, lets a second start ask that
/// instance to show its window.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    /// dataFolder: the folder the instance will work on; it must exist by the time of claim().
    explicit SingleInstance(QString dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        First,       ///< the folder is ours until this object goes
        AnotherRuns, ///< a live instance holds the folder
        NoLock,      ///< the lock cannot be made (a read-only folder): run, as nothing can be overwritten
        Refused,     ///< the lock is held on another machine or cannot be taken: refusal() tells the user
    };

    /// Takes the folder's lock, waiting up to waitMs for an instance that is ending to let it go; a stale
    /// one is taken over. The folder is named by its canonical path from here on, however it was reached.
    Claim claim(int waitMs);

    /// After claim() was refused: what happened and what to do, for a message box.
    QString refusal() const { return m_refusal; }

    /// Starts answering other starts on this folder; each one that asks makes raiseRequested() fire.
    /// False when the socket cannot be made (its path too long, the runtime folder not writable). A peer
    /// that has not asked within the peer timeout is closed, no more than 16 are open at once, and when
    /// no descriptor is free the socket is left alone for a moment instead of being tried again at once.
    bool listen();

    /// How long a peer may take to ask, 5 s unless set; for peers that connect from here on.
    void setPeerTimeout(int ms);

    /// After claim(): asks the instance that holds the folder to show its window, trying for up to
    /// timeoutMs while it may still be starting. True when the request was handed over.
    bool askToRaise(int timeoutMs);

    /// After claim() found another instance: its process id, as its lock file says; 0 when unknown or
    /// on another machine.
    qint64 holderPid() const;

    /// The lock file's path and the socket's, known from claim() on.
    QString lockPath() const;
    QString socketPath() const { return m_socketPath; }

Q_SIGNALS:
    void raiseRequested();

private:
    struct Peer;

    void acceptPeers();
    void readFrom(Peer& peer);
    void drop(Peer& peer);
    std::size_t openPeers() const;
    void updateListening();

    QString m_folder;
    std::unique_ptr<FolderLock> m_lock;
    QString m_refusal;
    QString m_socketPath;
    int m_listener = -1;
    std::unique_ptr<QSocketNotifier> m_listening;
    QTimer m_acceptPause;
    int m_peerTimeoutMs;
    std::vector<std::unique_ptr<Peer>> m_peers;
};

} // namespace app
