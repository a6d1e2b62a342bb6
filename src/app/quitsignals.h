#pragma once

#include <QObject>

class QSocketNotifier;

namespace app {

/// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) delivered to the event loop as the
/// quitRequested() signal. The handler itself only writes one byte to a pipe; the work is done by the
/// event loop, so the usual exit sequence can run. One per process.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    /// Once everything is saved, a further signal ends the process at once: nothing is left to lose, and
    /// a wait for input at the debug console must not keep it alive.
    static void everythingSaved();

Q_SIGNALS:
    void quitRequested(int signalNumber);

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace app
