/*
 * Mounts a size-limited tmpfs on a temporary folder by running the mount command, then lets a test
 * fill it or turn it read-only. The constructor records whether the mount worked, and the later
 * remount and unmount depend on that flag.
 */
#include "smalldisk.h"

#include <QFile>
#include <QProcess>
#include <QStorageInfo>

namespace {
bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
} // namespace

SmallDisk::SmallDisk(int kilobytes)
{
    m_mounted =
        m_dir.isValid() && run(QStringLiteral("mount"),
                               {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"), m_dir.path()});
}

SmallDisk::~SmallDisk()
{
    // Runs before m_dir's own destructor, which could not remove a folder that is still a mount
    // point.
    if (m_mounted)
        run(QStringLiteral("umount"), {m_dir.path()});
}

bool SmallDisk::makeReadOnly() const
{
    return m_mounted &&
           run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), m_dir.path()});
}

void SmallDisk::fill(qint64 leaveBytes) const
{
    QFile filler(m_dir.path() + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::Append))
        return;
    const QByteArray block(1024, 'f');
    // Each block is flushed out of QFile's buffer before the free space is measured again, or the
    // loop would act on a stale figure.
    while (QStorageInfo(m_dir.path()).bytesAvailable() > leaveBytes + qint64(block.size())) {
        if (filler.write(block) != block.size() || !filler.flush())
            break;
    }
}
