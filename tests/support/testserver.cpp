/*
 * Picks the test backend from an environment variable and runs one PostgreSQL server per process
 * through a script's start and stop commands. The first instance() call starts the server and
 * keeps the URI the script prints. freshDatabase() builds on that URI, so it needs the server
 * running.
 */
#include "testserver.h"

#include "store/database.h"

#include <QProcess>

#include <cstdlib>

bool onSharedBackend()
{
    return qEnvironmentVariable("VERDALO_TEST_BACKEND") == QLatin1String("postgresql");
}

namespace {
QString runScript(const QString& command, const QString& folder, bool* ok)
{
    QProcess script;
    script.start(QStringLiteral(VERDALO_PGSERVER_SCRIPT), {command, folder});
    *ok = script.waitForFinished(60000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
    if (!*ok)
        qWarning("pgserver.sh %s: %s", qPrintable(command), script.readAllStandardError().constData());
    return QString::fromUtf8(script.readAllStandardOutput()).trimmed();
}
} // namespace

TestServer& TestServer::instance()
{
    static TestServer server;
    return server;
}

// A short folder name: the socket's path must fit in 107 bytes.
TestServer::TestServer() : m_dir(QStringLiteral("/tmp/verdalo-pg-XXXXXX"))
{
    start();
}

TestServer::~TestServer()
{
    // After main: no QProcess without the application.
    if (m_running) {
        const QByteArray command =
            QByteArray(VERDALO_PGSERVER_SCRIPT) + " stop '" + m_dir.path().toUtf8() + "' >/dev/null 2>&1";
        [[maybe_unused]] const int status = std::system(command.constData());
    }
}

bool TestServer::start()
{
    bool ok = false;
    m_uri = runScript(QStringLiteral("start"), m_dir.path(), &ok);
    m_running = ok;
    return ok;
}

bool TestServer::stop()
{
    bool ok = false;
    runScript(QStringLiteral("stop"), m_dir.path(), &ok);
    // After a failed stop the server still counts as running, so the destructor tries again.
    m_running = !ok;
    return ok;
}

QString TestServer::freshDatabase()
{
    // The counter rises before the schema is made, so a name such as case_1 is not reused even
    // after a failure.
    const QString schema = QStringLiteral("case_%1").arg(++m_schemas);
    store::Database db;
    if (!db.openShared(m_uri) || !db.execute(QStringLiteral("CREATE SCHEMA %1;").arg(schema)))
        return {};
    // %3D is an encoded equals sign: the first schema gives -csearch_path=case_1. The leading &
    // relies on m_uri already having a query part.
    return m_uri + QStringLiteral("&options=-csearch_path%3D") + schema;
}
