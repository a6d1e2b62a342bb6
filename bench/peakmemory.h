#pragma once

// The process's peak memory, needing QtCore alone, so that bench_bare_window can read it without linking
// any of the program's libraries.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace bench {

// One figure of /proc/self/status in KiB ("VmHWM:", "VmRSS:"), or -1 when it cannot be read.
inline qint64 statusKib(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// The most memory this process has held at once, in KiB (VmHWM), or -1 when it cannot be read.
inline qint64 peakMemoryKib()
{
    return statusKib("VmHWM:");
}

// The memory this process holds now, in KiB (VmRSS), or -1 when it cannot be read.
inline qint64 residentKib()
{
    return statusKib("VmRSS:");
}

} // namespace bench
