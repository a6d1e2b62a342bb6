#pragma once

#include <QString>

#include <atomic>
#include <thread>

/// A FIFO made for a test, watched: whenever something opens it for reading, which would wait there for
/// a writer that never comes, the watch opens the other end and closes it, so the reader gets an end of
/// file and the test goes on to fail instead of hanging. It follows the FIFO when it is renamed.
class FifoWatch {
public:
    explicit FifoWatch(const QString& path);
    ~FifoWatch();
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    /// Whether the FIFO could be made.
    bool isMade() const { return m_fifo >= 0; }
    /// Whether anything opened it for reading while it was watched.
    bool wasOpened() const { return m_opened.load(); }

private:
    void watch();

    int m_fifo = -1;
    std::atomic<bool> m_opened = false;
    std::atomic<bool> m_stop = false;
    std::thread m_watching;
};
