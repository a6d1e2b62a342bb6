#pragma once

#include <QString>
#include <QTemporaryDir>

/// A small tmpfs mounted on a temporary folder for one test, to see what a full disk does; unmounted
/// again on destruction. Mounting needs root: without it, mounted() is false and the test skips.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    /// Fills the disk up to leaveBytes free.
    void fill(qint64 leaveBytes = 0) const;
    /// Mounts the disk again read-only: its files can then be read, and nothing on it written.
    bool makeReadOnly() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
