#pragma once

// What bench_startup's two kinds of child share: the moment the first window has been painted, and the
// process's peak memory then, printed on standard output as "painted <ns> peak <KiB> libpq <0|1>", the last
// telling whether the PostgreSQL client library is mapped. The child then ends at once; ns is on the
// monotonic clock every process shares, so the parent can take its start from it.
#include "peakmemory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace bench {

// Whether a library whose file name contains name is mapped into this process.
inline bool libraryMapped(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// Installed on the application object: the first paint event any widget gets marks the first paint; the
// report waits for the event loop to come round again, so the paint (and its flush) is complete.
class FirstPaintProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count();
                std::printf("painted %lld peak %lld libpq %d\n", static_cast<long long>(ns), peakMemoryKib(),
                            libraryMapped("/libpq.so") ? 1 : 0);
                std::fflush(stdout);
                _exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

// Puts the probe on the application object; called once it exists.
inline void installFirstPaintProbe()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaintProbe(QCoreApplication::instance()));
}

} // namespace bench
