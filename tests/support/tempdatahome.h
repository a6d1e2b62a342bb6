#pragma once

#include <QString>
#include <QTemporaryDir>

namespace store {
class Database;
}

/// A fresh per-user data folder for one test: XDG_DATA_HOME and HOME point into a temporary folder
/// that is removed afterwards, so no test touches a real data folder. The working directory is put
/// back on destruction, since start-up moves into the data folder. On the shared backend (onSharedBackend())
/// its database is a fresh schema on the executable's test server instead of timer.dat.
class TempDataHome {
public:
    TempDataHome();
    ~TempDataHome();
    TempDataHome(const TempDataHome&) = delete;
    TempDataHome& operator=(const TempDataHome&) = delete;

    /// The folder XDG_DATA_HOME names.
    QString base() const;
    /// The program's data folder inside it, ending in "/" (it may not exist yet).
    QString dataFolder() const;
    /// Creates the data folder and a timer.dat (on the shared backend: the test's shared database) built from
    /// the given SQL statements.
    bool writeDatabase(const QString& sql) const;
    /// Opens the database writeDatabase() wrote, timer.dat or the shared one.
    bool openDatabase(store::Database& db) const;
    /// The test's shared database's connection string (a fresh schema, made on first use); empty on SQLite.
    QString sharedDatabase() const;
    /// Creates the data folder and a file in it with the given bytes.
    bool writeFile(const QString& name, const QByteArray& bytes) const;
    /// The bytes of a file in the data folder, empty when it cannot be read.
    QByteArray readFile(const QString& name) const;
    /// Runs a query on the test's database and gives each row as its columns joined by "|".
    QStringList rows(const QString& sql) const;
    /// How a lock on the test's database is named in what the user is told: "timer.dat", or the shared
    /// database's host (the test server's socket folder).
    static QString lockedPlace();

    /// What a second connection locks, as another program would hold it.
    enum class Lock {
        Writes, ///< others may read but not write: BEGIN IMMEDIATE; LOCK TABLE ... IN EXCLUSIVE MODE
        All,    ///< others may neither read nor write: BEGIN EXCLUSIVE; LOCK TABLE ... IN ACCESS EXCLUSIVE MODE
    };
    /// Opens other on the test's database and holds the lock in a transaction until other rolls back or
    /// closes. On the shared database the lock is taken on the given tables (refs, jobs, system by default).
    bool holdLock(store::Database& other, Lock lock,
                  const QString& tables = QStringLiteral("refs, jobs, system")) const;

private:
    QTemporaryDir m_dir;
    QString m_oldCwd;
    QByteArray m_oldXdg;
    QByteArray m_oldHome;
    mutable QString m_shared;
};

/// SQL that builds the current layout with the default system row, as a first run leaves it; on the shared
/// backend, the shared database's tables as start-up makes them (without their triggers).
QString currentSchemaSql(int defaultRate = 60, int roundingStep = 10);

/// Fixture SQL written for timer.dat as the test's database reads it: on the shared backend the tables' own
/// columns named where a file's statements leave them out, "id" for "rowid", the quoted "desc".
QString inSharedDialect(QString sql);

/// What the backend says of a statement on a table that is not there, as the user is told it.
QString missingTableCause(const QString& table);

/// SQL (a script: run it with executeScript) that makes a trigger called name refuse each row of an event
/// ("BEFORE INSERT", "BEFORE UPDATE", ...) on table with message, only where the condition on NEW holds
/// when one is given; in the test backend's dialect.
QString refusingTriggerSql(const QString& name, const QString& event, const QString& table, const QString& message,
                           const QString& when = {});
/// SQL that drops that trigger again.
QString droppedTriggerSql(const QString& name, const QString& table);
