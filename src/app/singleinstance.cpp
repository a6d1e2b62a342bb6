#include "app/singleinstance.h"

#include "store/startup.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include <utility>

namespace app {

namespace {
const QByteArray raiseRequest = QByteArrayLiteral("raise\n");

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
} // namespace

SingleInstance::SingleInstance(QString dataFolder, QObject* parent) : QObject(parent), m_folder(std::move(dataFolder))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

SingleInstance::Claim SingleInstance::claim(int waitMs)
{
    const QString folder = absoluteFolder(m_folder);
    m_socketPath = socketPathFor(folder);
    m_lock = std::make_unique<QLockFile>(QDir(folder).filePath(store::lockFileName));
    // Held for the whole run: never taken for stale by its age, only when its process is gone.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(waitMs))
        return Claim::First;
    return m_lock->error() == QLockFile::LockFailedError ? Claim::AnotherRuns : Claim::NoLock;
}

qint64 SingleInstance::holderPid() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!m_lock || !m_lock->getLockInfo(&pid, &host, &application) || host != QSysInfo::machineHostName())
        return 0;
    return pid;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
    if (m_server->listen(m_socketPath))
        return true;
    // We hold the lock, so a socket left there belongs to an instance that died.
    QLocalServer::removeServer(m_socketPath);
    return m_server->listen(m_socketPath);
}

void SingleInstance::answer()
{
    while (QLocalSocket* peer = m_server->nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        const auto readRequest = [this, peer] {
            // Only the one fixed request is understood; anything else, or more, is dropped unread.
            if (peer->bytesAvailable() < raiseRequest.size())
                return;
            if (peer->read(raiseRequest.size()) == raiseRequest)
                Q_EMIT raiseRequested();
            peer->disconnectFromServer();
        };
        connect(peer, &QLocalSocket::readyRead, this, readRequest);
        readRequest();
    }
}

bool SingleInstance::askToRaise(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    do {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
            socket.write(raiseRequest);
            const bool sent = socket.waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 1)));
            socket.disconnectFromServer();
            return sent;
        }
        // Not listening yet: the other instance may still be starting.
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return false;
}

} // namespace app
