#include "app/singleinstance.h"

#include "app/folderlock.h"
#include "store/startup.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace app {

namespace {
const QByteArray raiseRequest = QByteArrayLiteral("raise\n");
// A start sends its request at once; a peer that keeps a connection open without it only holds a
// descriptor, and so does each peer beyond this many: further ones wait in the socket's backlog.
constexpr int defaultPeerTimeoutMs = 5000;
constexpr std::size_t mostPeers = 16;
// How long the socket is left alone when no descriptor is free to accept with: without the pause the
// waiting connection would wake it again at once, on and on.
constexpr int acceptPauseMs = 200;

QString absoluteFolder(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Named after the folder, so instances on other data folders never meet; in the user's own runtime
// folder, where no other user can put a socket of the same name.
QString socketPathFor(const QString& folder)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return base + QStringLiteral("/verdalo-") + QString::fromLatin1(hash);
}

// The socket's address; nothing when the path does not fit one.
std::optional<sockaddr_un> addressOf(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (encoded.isEmpty() || size_t(encoded.size()) >= sizeof(address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    return address;
}

int newSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// Whoever is at the other end runs as this user; nobody else may ask or be asked.
bool peerIsThisUser(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && length == sizeof(credentials) &&
           credentials.uid == ::geteuid();
}

int remainingMs(const QDeadlineTimer& deadline)
{
    return int(std::max<qint64>(deadline.remainingTime(), 1));
}

// What the user is told when the lock cannot be taken; empty when it can, or another Verdalo here has it.
QString refusalOf(FolderLock::State state, const FolderLock& lock)
{
    const QString path = QDir::toNativeSeparators(lock.path());
    switch (state) {
    case FolderLock::State::Taken:
    case FolderLock::State::HeldHere:
    case FolderLock::State::CannotMake:
        break;
    case FolderLock::State::HeldElsewhere:
        return QCoreApplication::translate("Verdalo",
                                           "Verdalo cannot start: the data folder is in use by Verdalo on the "
                                           "computer %2, as its lock file says:\n%1\n"
                                           "Close Verdalo there, then start it here again. If you are sure it "
                                           "does not run there, remove that file first.")
            .arg(path, lock.holderHost());
    case FolderLock::State::HeldByAnother:
        return QCoreApplication::translate("Verdalo",
                                           "Verdalo cannot start: the data folder is in use by another user's "
                                           "program, as its lock file says:\n%1\n"
                                           "Close that program, then start Verdalo again.")
            .arg(path);
    case FolderLock::State::NotAFile:
        return QCoreApplication::translate("Verdalo",
                                           "Verdalo cannot start: the data folder's lock file is not an "
                                           "ordinary file:\n%1\n"
                                           "Remove it when Verdalo is not running, then start Verdalo again.")
            .arg(path);
    case FolderLock::State::CannotRemove:
        return QCoreApplication::translate("Verdalo",
                                           "Verdalo cannot start: the data folder's lock file is left from an "
                                           "earlier run, but it cannot be removed (%2):\n%1\n"
                                           "Remove it yourself, then start Verdalo again.")
            .arg(path, lock.error());
    }
    return {};
}
} // namespace

struct SingleInstance::Peer {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> readable;
    QTimer expiry;
    QByteArray received;
};

SingleInstance::SingleInstance(QString dataFolder, QObject* parent)
    : QObject(parent), m_folder(std::move(dataFolder)), m_peerTimeoutMs(defaultPeerTimeoutMs)
{
    m_acceptPause.setSingleShot(true);
    m_acceptPause.setInterval(acceptPauseMs);
    connect(&m_acceptPause, &QTimer::timeout, this, &SingleInstance::updateListening);
}

SingleInstance::~SingleInstance()
{
    for (const std::unique_ptr<Peer>& peer : m_peers) {
        peer->readable.reset();
        if (peer->fd >= 0)
            ::close(peer->fd);
    }
    if (m_listener >= 0) {
        m_listening.reset();
        ::close(m_listener);
        // Still ours: the lock, held until after this, keeps any other instance from listening there.
        ::unlink(QFile::encodeName(m_socketPath).constData());
    }
}

SingleInstance::Claim SingleInstance::claim(int waitMs)
{
    const QString folder = absoluteFolder(m_folder);
    m_socketPath = socketPathFor(folder);
    m_lock = std::make_unique<FolderLock>(QDir(folder).filePath(store::lockFileName));
    const FolderLock::State state = m_lock->take(waitMs);
    m_refusal = refusalOf(state, *m_lock);
    switch (state) {
    case FolderLock::State::Taken:
        return Claim::First;
    case FolderLock::State::HeldHere:
        return Claim::AnotherRuns;
    case FolderLock::State::CannotMake:
        return Claim::NoLock;
    case FolderLock::State::HeldElsewhere:
    case FolderLock::State::HeldByAnother:
    case FolderLock::State::NotAFile:
    case FolderLock::State::CannotRemove:
        break;
    }
    return Claim::Refused;
}

qint64 SingleInstance::holderPid() const
{
    return m_lock ? m_lock->holderPid() : 0;
}

QString SingleInstance::lockPath() const
{
    return m_lock ? m_lock->path() : QString();
}

bool SingleInstance::listen()
{
    if (m_listener >= 0)
        return true;
    const std::optional<sockaddr_un> address = addressOf(m_socketPath);
    if (!address)
        return false;
    const int fd = newSocket();
    if (fd < 0)
        return false;
    // On Linux the socket file takes the socket's own mode: read and write for this user alone, from the
    // moment it appears.
    (void)::fchmod(fd, S_IRUSR | S_IWUSR);
    const auto bindTo = [&] { return ::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0; };
    bool bound = bindTo();
    if (!bound && errno == EADDRINUSE) {
        // We hold the lock, so a socket left there belongs to an instance that died.
        ::unlink(address->sun_path);
        bound = bindTo();
    }
    if (!bound || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        return false;
    }
    m_listener = fd;
    m_listening = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read, this);
    m_listening->setObjectName(QStringLiteral("listener"));
    connect(m_listening.get(), &QSocketNotifier::activated, this, &SingleInstance::acceptPeers);
    return true;
}

void SingleInstance::setPeerTimeout(int ms)
{
    m_peerTimeoutMs = ms;
}

std::size_t SingleInstance::openPeers() const
{
    return std::size_t(std::count_if(m_peers.begin(), m_peers.end(), [](const auto& peer) { return peer->fd >= 0; }));
}

void SingleInstance::updateListening()
{
    if (m_listening)
        m_listening->setEnabled(!m_acceptPause.isActive() && openPeers() < mostPeers);
}

void SingleInstance::acceptPeers()
{
    while (openPeers() < mostPeers) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            // No descriptor to take the connection with: it stays waiting until some are free again.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                m_acceptPause.start();
            break;
        }
        if (!peerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        auto peer = std::make_unique<Peer>();
        peer->fd = fd;
        peer->readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        Peer& added = *peer;
        connect(peer->readable.get(), &QSocketNotifier::activated, this, [this, &added] { readFrom(added); });
        peer->expiry.setSingleShot(true);
        connect(&peer->expiry, &QTimer::timeout, this, [this, &added] { drop(added); });
        peer->expiry.start(m_peerTimeoutMs);
        m_peers.push_back(std::move(peer));
        readFrom(added);
    }
    updateListening();
}

void SingleInstance::readFrom(Peer& peer)
{
    if (peer.fd < 0)
        return;
    // Only the one fixed request is understood; anything else, or more, is dropped unread.
    char bytes[16];
    const qsizetype wanted = raiseRequest.size() - peer.received.size();
    const ssize_t got = ::read(peer.fd, bytes, size_t(wanted));
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (got <= 0) {
        drop(peer);
        return;
    }
    peer.received.append(bytes, qsizetype(got));
    if (peer.received.size() < raiseRequest.size())
        return;
    const bool asked = peer.received == raiseRequest;
    drop(peer);
    if (asked)
        Q_EMIT raiseRequested();
}

void SingleInstance::drop(Peer& peer)
{
    if (peer.fd < 0)
        return;
    peer.readable->setEnabled(false);
    peer.expiry.stop();
    ::close(peer.fd);
    peer.fd = -1;
    updateListening();
    // Its notifier may be the one whose signal runs now: it goes once that has returned.
    QTimer::singleShot(0, this,
                       [this] { std::erase_if(m_peers, [](const std::unique_ptr<Peer>& p) { return p->fd < 0; }); });
}

bool SingleInstance::askToRaise(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const std::optional<sockaddr_un> address = addressOf(m_socketPath);
    if (!address)
        return false;
    do {
        const int fd = newSocket();
        if (fd < 0)
            return false;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0) {
            bool sent = false;
            if (peerIsThisUser(fd)) {
                qsizetype written = 0;
                while (written < raiseRequest.size()) {
                    const ssize_t n = ::send(fd, raiseRequest.constData() + written,
                                             size_t(raiseRequest.size() - written), MSG_NOSIGNAL);
                    if (n > 0) {
                        written += n;
                        continue;
                    }
                    if (n < 0 && errno == EINTR)
                        continue;
                    pollfd waitFor{fd, POLLOUT, 0};
                    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || deadline.hasExpired() ||
                        ::poll(&waitFor, 1, remainingMs(deadline)) <= 0)
                        break;
                }
                sent = written == raiseRequest.size();
            }
            ::close(fd);
            return sent;
        }
        ::close(fd);
        // Not listening yet: the other instance may still be starting.
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return false;
}

} // namespace app
