/*
 * Points the process's data folder variables at a temporary folder and works on files and a
 * database below it. The constructor saves the working directory and both variables before
 * changing them, and the destructor puts them back. Each database helper opens timer.dat anew
 * through a local object.
 */
#include "tempdatahome.h"

#include "store/database.h"

#include <QDir>
#include <QFile>

TempDataHome::TempDataHome()
    : m_oldCwd(QDir::currentPath()), m_oldXdg(qgetenv("XDG_DATA_HOME")), m_oldHome(qgetenv("HOME"))
{
    qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
    qputenv("HOME", m_dir.path().toUtf8());
}

TempDataHome::~TempDataHome()
{
    // Leaves the temporary folder before m_dir, destroyed after this body, deletes it.
    QDir::setCurrent(m_oldCwd);
    qputenv("XDG_DATA_HOME", m_oldXdg);
    qputenv("HOME", m_oldHome);
}

QString TempDataHome::base() const
{
    return m_dir.path();
}

QString TempDataHome::dataFolder() const
{
    return m_dir.path() + QStringLiteral("/timer/");
}

bool TempDataHome::writeFile(const QString& name, const QByteArray& bytes) const
{
    // Opening a file for writing does not create missing folders; mkpath also succeeds when the
    // folder is already there.
    QDir().mkpath(dataFolder());
    QFile file(dataFolder() + name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray TempDataHome::readFile(const QString& name) const
{
    QFile file(dataFolder() + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TempDataHome::writeDatabase(const QString& sql) const
{
    // Cuts an earlier timer.dat to zero bytes, which SQLite takes as an empty database, so the
    // script's CREATE TABLE statements meet no old tables.
    if (!writeFile(QStringLiteral("timer.dat"), {}))
        return false;
    store::Database db;
    return db.open(dataFolder() + QStringLiteral("timer.dat")) && db.executeScript(sql);
}

QStringList TempDataHome::rows(const QString& sql) const
{
    store::Database db;
    QStringList out;
    // A database that cannot be opened gives the same empty list as a query without rows.
    if (!db.open(dataFolder() + QStringLiteral("timer.dat")))
        return out;
    store::Query rows(db, sql);
    while (rows.next()) {
        QStringList columns;
        for (int c = 0; c < rows.columnCount(); ++c)
            columns << rows.text(c);
        out << columns.join(u'|');
    }
    return out;
}

QString currentSchemaSql(int defaultRate, int roundingStep)
{
    return QStringLiteral("CREATE TABLE refs (name VARCHAR(255), rate INT);"
                          "CREATE TABLE jobs (refid INT,datetime VARCHAR(255),duration INT,checked INT,desc "
                          "VARCHAR(255));"
                          "CREATE TABLE system (rate INT, rnding int,datefmt VARCHAR(255), username VARCHAR(255), "
                          "pref VARCHAR(255));"
                          "INSERT INTO system VALUES (%1,%2,'dd/mm/yy','','');")
        .arg(defaultRate)
        .arg(roundingStep);
}
