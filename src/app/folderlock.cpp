#include "app/folderlock.h"

#include "store/trace.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
#include <utility>

namespace app {

namespace {
constexpr int retryMs = 100;
// A lock file is a few short lines; anything past this is no lock of ours.
constexpr qsizetype largestLock = 4096;
// A file that changes while it is looked at is looked at again at once, this many times at most.
constexpr int quickLooks = 20;
// How long a start that has just made the file waits for another that looks at it to let go.
constexpr int lookerWaitMs = 500;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool sameFile(const struct ::stat& a, const struct ::stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { ::close(m_fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

private:
    int m_fd;
};

enum class FileLock {
    Ours,        ///< nobody else holds it: this descriptor does now
    Held,        ///< another open file holds it
    Unsupported, ///< the file system keeps no flock()
};

FileLock tryFileLock(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return FileLock::Ours;
        if (errno == EINTR)
            continue;
        return errno == EWOULDBLOCK ? FileLock::Held : FileLock::Unsupported;
    }
}

// The name of the program a process runs (0: this one), as QLockFile writes it; empty when unknown.
QByteArray programOf(qint64 pid)
{
    const QByteArray link = "/proc/" + (pid > 0 ? QByteArray::number(pid) : QByteArrayLiteral("self")) + "/exe";
    char target[4096];
    const ssize_t length = ::readlink(link.constData(), target, sizeof(target));
    if (length <= 0 || size_t(length) >= sizeof(target))
        return {};
    QByteArray path(target, qsizetype(length));
    // A program replaced on disk while it runs still runs under its name.
    const QByteArray deleted = QByteArrayLiteral(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return path.mid(path.lastIndexOf('/') + 1);
}

enum class Process { Gone, OfThisUser, OfAnotherUser, Unknown };

Process processOf(qint64 pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return Process::Gone;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return Process::Gone;
    struct ::stat process {};
    if (::stat(("/proc/" + QByteArray::number(pid)).constData(), &process) != 0)
        return errno == ENOENT && ::access("/proc/self", F_OK) == 0 ? Process::Gone : Process::Unknown;
    return process.st_uid == ::geteuid() ? Process::OfThisUser : Process::OfAnotherUser;
}

bool isLiveVerdaloOfThisUser(qint64 pid)
{
    if (pid == ::getpid())
        return true;
    switch (processOf(pid)) {
    case Process::Gone:
    case Process::OfAnotherUser:
        return false;
    case Process::Unknown:
        // Without /proc nothing more can be told: taken for live rather than run twice on the folder.
        return true;
    case Process::OfThisUser:
        break;
    }
    const QByteArray program = programOf(pid);
    return !program.isEmpty() && program == programOf(0);
}

QByteArray readSome(int fd)
{
    QByteArray bytes(largestLock, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(bytes.size() - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += qsizetype(n);
    }
    bytes.truncate(got);
    return bytes;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        written += qsizetype(n);
    }
    return true;
}

// QLockFile's lines: process id, program, machine name, machine id, boot id.
QByteArray lockContents()
{
    return QByteArray::number(qint64(::getpid())) + '\n' + programOf(0) + '\n' + QSysInfo::machineHostName().toUtf8() +
           '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}
} // namespace

FolderLock::FolderLock(QString path) : m_path(std::move(path)), m_encoded(QFile::encodeName(m_path)) {}

FolderLock::~FolderLock()
{
    release();
}

FolderLock::State FolderLock::take(int waitMs)
{
    if (m_fd >= 0)
        return State::Taken;
    const QDeadlineTimer deadline(waitMs);
    int quick = 0;
    for (;;) {
        m_holder = {};
        m_error.clear();
        std::optional<State> state = tryOnce();
        // Another start is busy with the file: it may be taking it this moment.
        if (!state && ++quick >= quickLooks)
            state = State::HeldHere;
        if (!state)
            continue;
        if (*state != State::HeldHere || deadline.hasExpired())
            return *state;
        quick = 0;
        QThread::msleep(retryMs);
    }
}

void FolderLock::release()
{
    if (m_fd < 0)
        return;
    if (m_sync.joinable())
        m_sync.join();
    struct ::stat named {};
    if (::lstat(m_encoded.constData(), &named) == 0 && named.st_dev == m_device && named.st_ino == m_inode)
        (void)::unlink(m_encoded.constData());
    ::close(m_fd);
    m_fd = -1;
}

qint64 FolderLock::holderPid() const
{
    return isThisMachine() ? m_holder.pid : 0;
}

// Nothing: the file changed while it was looked at, or a stale one was removed; look again.
std::optional<FolderLock::State> FolderLock::tryOnce()
{
    const int fd = ::open(m_encoded.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0)
        return own(fd);
    if (errno == EINTR)
        return std::nullopt;
    if (errno != EEXIST) {
        m_error = systemError(errno);
        return State::CannotMake;
    }
    struct ::stat seen {};
    if (::lstat(m_encoded.constData(), &seen) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        m_error = systemError(errno);
        return State::CannotMake;
    }
    // A link is never followed: no lock of ours is one, and what it leads to may be anything.
    if (S_ISLNK(seen.st_mode))
        return removeStale(seen);
    if (!S_ISREG(seen.st_mode))
        return State::NotAFile;
    return judge(seen);
}

std::optional<FolderLock::State> FolderLock::own(int fd)
{
    // A start that looks at the file holds its flock() for a moment only. One that removes a stale file
    // holds it until the file is gone, which the comparison below then finds.
    FileLock fileLock = tryFileLock(fd);
    const QDeadlineTimer lookers(lookerWaitMs);
    while (fileLock == FileLock::Held && !lookers.hasExpired()) {
        QThread::msleep(5);
        fileLock = tryFileLock(fd);
    }
    struct ::stat made {};
    struct ::stat named {};
    if (fileLock == FileLock::Held || ::fstat(fd, &made) != 0 || ::lstat(m_encoded.constData(), &named) != 0 ||
        !sameFile(made, named)) {
        ::close(fd);
        return std::nullopt;
    }
    if (!writeAll(fd, lockContents())) {
        m_error = systemError(errno);
        (void)::unlink(m_encoded.constData());
        ::close(fd);
        return State::CannotMake;
    }
    // Every process of this machine sees the contents at once; the disk (and a home on a network file
    // system, for a start on another machine) gets them from a thread of its own, as a sync on a busy disk
    // can take tens of milliseconds the start need not wait for.
    m_sync = std::thread([fd] { (void)::fdatasync(fd); });
    m_fd = fd;
    m_device = made.st_dev;
    m_inode = made.st_ino;
    return State::Taken;
}

std::optional<FolderLock::State> FolderLock::judge(const struct ::stat& seen)
{
    // Not blocking: the file may have been changed into a FIFO since it was seen.
    const int fd = ::open(m_encoded.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP || errno == EINTR)
            return std::nullopt;
        // One this user cannot read holds no lock that can be read.
        return removeStale(seen);
    }
    // Closing it lets go of the flock() taken here.
    const Descriptor closing(fd);
    struct ::stat opened {};
    if (::fstat(fd, &opened) != 0 || !sameFile(opened, seen))
        return std::nullopt;
    const FileLock fileLock = tryFileLock(fd);

    const QList<QByteArray> lines = readSome(fd).split('\n');
    bool isNumber = false;
    const qint64 pid = lines.first().toLongLong(&isNumber);
    // The process id's line must be whole: a file cut short while it was written holds no lock.
    const bool readable = lines.size() >= 2 && isNumber && pid > 0;
    if (readable) {
        m_holder.pid = pid;
        m_holder.host = QString::fromUtf8(lines.value(2));
        m_holder.hostId = lines.value(3);
        m_holder.bootId = lines.value(4);
        if (!isThisMachine())
            return State::HeldElsewhere;
    }
    if (fileLock == FileLock::Held) {
        // By a live Verdalo, or for a moment by another start that looks at the file as this one does.
        return readable && processOf(pid) == Process::OfAnotherUser ? State::HeldByAnother : State::HeldHere;
    }
    const bool rebooted = readable && !m_holder.bootId.isEmpty() && m_holder.bootId != QSysInfo::bootUniqueId();
    // Where the file system keeps no flock(), the process the file names is all there is to go by.
    if (fileLock == FileLock::Unsupported && readable && !rebooted && isLiveVerdaloOfThisUser(pid))
        return State::HeldHere;
    return removeStale(seen);
}

// The flock() held on it meanwhile, where there is one, keeps another start from making its own lock
// there and then losing it to this removal.
std::optional<FolderLock::State> FolderLock::removeStale(const struct ::stat& seen)
{
    struct ::stat named {};
    if (::lstat(m_encoded.constData(), &named) != 0 || !sameFile(named, seen))
        return std::nullopt;
    if (::unlink(m_encoded.constData()) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        m_error = systemError(errno);
        return State::CannotRemove;
    }
    store::trace(QStringLiteral("Stale lock taken over: ") + m_path);
    return std::nullopt;
}

bool FolderLock::isThisMachine() const
{
    bool same = m_holder.host.isEmpty() || m_holder.host == QSysInfo::machineHostName();
    // The machine's id, where both know it, tells apart machines of one name, and finds a renamed one.
    const QByteArray ours = QSysInfo::machineUniqueId();
    if (!m_holder.hostId.isEmpty() && !ours.isEmpty())
        same = m_holder.hostId == ours;
    return same;
}

} // namespace app
