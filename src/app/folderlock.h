#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <thread>

namespace app {

/// The lock file that says which Verdalo works on a data folder. It holds the process id, the program's
/// name and the machine, in the lines QLockFile writes, so a Verdalo built with QLockFile reads it alike;
/// and the holder keeps an flock() on it for its whole run, which no process that ended can keep. A lock
/// that nobody holds, or that names no live Verdalo of this user on this machine, is stale and taken over;
/// one of another machine is never taken over, as a home on a network file system may have a live
/// Verdalo there. The file is never followed through a link and never opened unless it is a regular file,
/// so nothing in its place can make the program wait.
class FolderLock {
public:
    explicit FolderLock(QString path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class State {
        Taken,         ///< ours until release() or the end of this object
        HeldHere,      ///< a live Verdalo of this user on this machine holds it
        HeldElsewhere, ///< it names another machine: holderHost() says which
        HeldByAnother, ///< a live process of another user holds it
        NotAFile,      ///< a folder, a FIFO or a device has its name
        CannotRemove,  ///< stale, but it cannot be removed (an immutable file, no rights): error() says why
        CannotMake,    ///< there is none and none can be made (a read-only folder): error() says why
    };

    /// Takes the lock, removing a stale one first. While a live Verdalo on this machine holds it, tries
    /// again for up to waitMs.
    State take(int waitMs);
    /// Lets the lock go: the file is removed, while it is still the one this object made.
    void release();

    QString path() const { return m_path; }
    /// What the file says of its holder when take() did not get the lock: its process id (0 when the file
    /// names none or another machine) and its machine's name.
    qint64 holderPid() const;
    QString holderHost() const { return m_holder.host; }
    /// The system's words for why the lock could not be made or removed.
    QString error() const { return m_error; }

private:
    struct Holder {
        qint64 pid = 0;
        QString host;
        QByteArray hostId;
        QByteArray bootId;
    };

    std::optional<State> tryOnce();
    std::optional<State> own(int fd);
    std::optional<State> judge(const struct ::stat& seen);
    std::optional<State> removeStale(const struct ::stat& seen);
    bool isThisMachine() const;

    QString m_path;
    QByteArray m_encoded;
    int m_fd = -1;
    std::thread m_sync; ///< puts the file's contents on disk; joined before the file goes
    dev_t m_device = 0;
    ino_t m_inode = 0;
    Holder m_holder;
    QString m_error;
};

} // namespace app
