#pragma once

// The process's peak memory, needing QtCore alone, so that bench_bare_window can read it without linking
// any of the program's libraries.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace bench {

// The most memory this process has held at once, in KiB (VmHWM), or -1 when it cannot be read.
inline qint64 peakMemoryKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace bench
