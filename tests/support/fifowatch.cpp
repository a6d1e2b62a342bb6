#include "fifowatch.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

FifoWatch::FifoWatch(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkfifo(name.constData(), 0600) != 0)
        return;
    // A handle on the FIFO itself that opens neither end: the watch reaches it through this wherever it
    // is moved.
    m_fifo = ::open(name.constData(), O_PATH | O_CLOEXEC);
    if (m_fifo >= 0)
        m_watching = std::thread([this] { watch(); });
}

FifoWatch::~FifoWatch()
{
    m_stop = true;
    if (m_watching.joinable())
        m_watching.join();
    if (m_fifo >= 0)
        ::close(m_fifo);
}

void FifoWatch::watch()
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fifo);
    while (!m_stop.load()) {
        // Opening the writing end without waiting works only while a reader has the FIFO open.
        const int writer = ::open(self.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            m_opened = true;
            ::close(writer);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
