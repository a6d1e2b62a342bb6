/*
 * Moves termination signals out of the signal handler into Qt's event loop, through a socket pair
 * watched by a notifier. The handler has no object to work with, so the descriptors and the saved
 * flag are process-wide. Once everythingSaved() has set that flag, the handler ends the process
 * instead of writing.
 */
#include "app/quitsignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace app {

namespace {
int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t saved = 0;
const int handled[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onSignal(int number)
{
    // _exit() may be called in a signal handler; exit() may not, as it runs destructors and exit
    // handlers.
    if (saved)
        _exit(0);
    const int keptErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    // A full pipe already holds a request; the event loop will see it.
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    errno = keptErrno;
}
} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        // Empties the non-blocking socket, emitting once for each queued signal.
        while (read(signalPipe[0], &byte, 1) == 1)
            Q_EMIT quitRequested(int(byte));
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : handled)
        sigaction(number, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    // Default handling returns before the descriptors close, so no signal can write to a closed or
    // reused one.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int number : handled)
        sigaction(number, &action, nullptr);
    for (int& fd : signalPipe) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

void QuitSignals::everythingSaved()
{
    saved = 1;
}

} // namespace app
