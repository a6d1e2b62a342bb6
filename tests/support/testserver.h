#pragma once

#include <QString>
#include <QTemporaryDir>

/// Whether the database tests run on a shared database (VERDALO_TEST_BACKEND=postgresql) rather than on
/// timer.dat files.
bool onSharedBackend();

/// The PostgreSQL server of one test executable (tests/support/pgserver.sh in a temporary folder), started on
/// first use and stopped when the executable ends; each test case takes a fresh schema of its own on it.
class TestServer {
public:
    static TestServer& instance();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    bool isRunning() const { return m_running; }
    /// The folder of the server's socket, as a connection names its host.
    QString folder() const { return m_dir.path(); }
    /// The URI of the server's database, with its default schema.
    QString uri() const { return m_uri; }
    /// A connection string to a new empty schema, which the connection uses alone.
    QString freshDatabase();
    /// Stops the server fast (its clients are cut off) and starts it again.
    bool stop();
    bool start();

private:
    TestServer();
    QTemporaryDir m_dir;
    QString m_uri;
    bool m_running = false;
    int m_schemas = 0;
};
