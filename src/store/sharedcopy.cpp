#include "store/sharedcopy.h"

#include "store/backup.h"
#include "store/startup.h"
#include "store/trace.h"
#include "store/wholenumber.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

namespace store {

namespace {
QString tr(const char* text)
{
    return QCoreApplication::translate("Verdalo", text);
}

CopyOutcome failedWith(Database& db, const QString& problem)
{
    CopyOutcome outcome;
    outcome.problem = problem;
    outcome.error = db.lastError();
    db.traceLastError();
    return outcome;
}

// Rows go in many to a statement: one statement a row would make a copy of a large file take minutes over a
// network. 500 rows of six values stay far below both engines' limits on bound values.
constexpr int rowsPerStatement = 500;

// Collects rows and writes them with one multi-row INSERT per batch.
class BatchInsert {
public:
    BatchInsert(Database& db, QString head, int columns) : m_db(db), m_head(std::move(head))
    {
        QString row = QStringLiteral("(?");
        for (int i = 1; i < columns; ++i)
            row += QStringLiteral(",?");
        m_row = row + u')';
    }

    bool add(const QVariantList& row)
    {
        m_values += row;
        return ++m_rows < rowsPerStatement || flush();
    }

    bool flush()
    {
        if (m_rows == 0)
            return true;
        QString sql = m_head;
        for (int i = 0; i < m_rows; ++i) {
            if (i > 0)
                sql += u',';
            sql += m_row;
        }
        sql += u';';
        const bool written = m_db.execute(sql, m_values);
        m_written += m_rows;
        m_values.clear();
        m_rows = 0;
        return written;
    }

    qint64 written() const { return m_written; }

private:
    Database& m_db;
    QString m_head;
    QString m_row;
    QVariantList m_values;
    int m_rows = 0;
    qint64 m_written = 0;
};

// A value as the shared database's whole-number columns take it: an integer as it is, NULL as NULL, any other
// value by its leading whole number, as the program reads such a value from a file.
QVariant wholeValue(const Query& rows, int column)
{
    const QVariant value = rows.value(column);
    if (value.isNull() || rows.isInteger(column))
        return value;
    return wholeNumber(rows.text(column));
}

QVariant textValue(const Query& rows, int column)
{
    const QVariant value = rows.value(column);
    return value.isNull() ? value : QVariant(rows.text(column));
}

// A reported flag other than 1 reads as unreported wherever the program looks; NULL stays NULL.
QVariant checkedValue(const Query& rows, int column)
{
    const QVariant value = rows.value(column);
    if (value.isNull() || rows.isInteger(column))
        return value;
    return qint64(0);
}

// Runs select on from and hands each row to take; false when the read or a take failed.
bool eachRow(Database& from, const QString& select, const std::function<bool(const Query&)>& take)
{
    Query rows(from, select);
    if (!rows.isValid())
        return false;
    while (rows.next()) {
        if (!take(rows))
            return false;
    }
    return !rows.failed();
}

QStringList duplicateNames(Database& file, bool* readFailed)
{
    QStringList names;
    Query rows(file, QStringLiteral("SELECT name FROM refs GROUP BY name HAVING count(*) > 1 ORDER BY name;"));
    while (rows.next())
        names << rows.text(0);
    *readFailed = !rows.isValid() || rows.failed();
    return names;
}

bool refsHaveRate(Database& file, bool* readFailed)
{
    Query rows(file, QStringLiteral("SELECT count(*) FROM pragma_table_info('refs') WHERE name='rate';"));
    const bool found = rows.next() && rows.int64(0) > 0;
    *readFailed = !rows.isValid() || rows.failed();
    return found;
}

// Starts each identity column after the highest id copied, so the next saved job takes a new one.
bool moveIdentitiesOn(Database& shared)
{
    return shared.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence('refs', 'id'), max(id)) FROM refs;")) &&
           shared.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence('jobs', 'id'), max(id)) FROM jobs;"));
}
} // namespace

CopyOutcome copyFileToShared(const QString& fileName, Database& shared)
{
    DbError cause;
    if (!isVerdaloDatabase(fileName, &cause)) {
        CopyOutcome outcome;
        outcome.problem = tr("%1 is not a Verdalo database, so nothing was copied.").arg(fileName);
        outcome.error = cause;
        return outcome;
    }
    Database file;
    const auto unreadable = [&] {
        return failedWith(file, tr("%1 could not be read, so nothing was copied.").arg(fileName));
    };
    if (!file.openReadOnly(fileName))
        return unreadable();
    // One read transaction: the file is copied as it was at one moment, even if the program writes to it.
    if (!file.execute(QStringLiteral("BEGIN;")))
        return unreadable();

    bool readFailed = false;
    const QStringList twice = duplicateNames(file, &readFailed);
    if (readFailed)
        return unreadable();
    if (!twice.isEmpty()) {
        CopyOutcome outcome;
        outcome.problem = tr("A shared database holds each reference name once, and %1 holds these more than "
                             "once: %2. Rename or merge them, then copy again.")
                              .arg(fileName, twice.join(QStringLiteral(", ")));
        return outcome;
    }
    const bool withRate = refsHaveRate(file, &readFailed);
    if (readFailed)
        return unreadable();

    const QString notCopied = tr("Nothing was copied to the shared database.");
    Transaction copy(shared);
    if (!copy.isActive())
        return failedWith(shared, notCopied);
    {
        Query there(shared, QStringLiteral("SELECT (SELECT count(*) FROM refs) + (SELECT count(*) FROM jobs);"));
        if (!there.next())
            return failedWith(shared, notCopied);
        if (there.int64(0) > 0) {
            CopyOutcome outcome;
            outcome.problem = tr("The shared database already holds references or jobs; a file is copied only "
                                 "into an empty one. Nothing was copied.");
            return outcome;
        }
    }

    // An older file's references have no rate of their own: they bill at the default rate, as start-up
    // gives them when it upgrades such a file.
    QVariant defaultRate;
    QVariantList settings;
    const bool settingsRead = eachRow(
        file, QStringLiteral("SELECT rate, rnding, datefmt, username, pref FROM system WHERE rowid=1;"),
        [&](const Query& row) {
            defaultRate = wholeValue(row, 0);
            settings = {defaultRate, wholeValue(row, 1), textValue(row, 2), textValue(row, 3), textValue(row, 4)};
            return true;
        });
    if (!settingsRead)
        return unreadable();
    if (!settings.isEmpty() &&
        !shared.execute(QStringLiteral("UPDATE system SET rate=?, rnding=?, datefmt=?, username=?, pref=?;"), settings))
        return failedWith(shared, notCopied);

    BatchInsert refs(shared, QStringLiteral("INSERT INTO refs (id, name, rate) VALUES "), 3);
    bool writeFailed = false;
    const QString refsSelect = withRate ? QStringLiteral("SELECT rowid, name, rate FROM refs ORDER BY rowid;")
                                        : QStringLiteral("SELECT rowid, name FROM refs ORDER BY rowid;");
    const bool refsRead = eachRow(file, refsSelect, [&](const Query& row) {
        writeFailed = !refs.add({row.int64(0), textValue(row, 1), withRate ? wholeValue(row, 2) : defaultRate});
        return !writeFailed;
    });
    if (writeFailed || (refsRead && !refs.flush()))
        return failedWith(shared, notCopied);
    if (!refsRead)
        return unreadable();

    BatchInsert jobs(shared,
                     QStringLiteral("INSERT INTO jobs (id, refid, datetime, duration, checked, \"desc\") VALUES "), 6);
    const bool jobsRead = eachRow(
        file, QStringLiteral("SELECT rowid, refid, datetime, duration, checked, \"desc\" FROM jobs ORDER BY rowid;"),
        [&](const Query& row) {
            writeFailed = !jobs.add({row.int64(0), wholeValue(row, 1), textValue(row, 2), wholeValue(row, 3),
                                     checkedValue(row, 4), textValue(row, 5)});
            return !writeFailed;
        });
    if (writeFailed || (jobsRead && !jobs.flush()))
        return failedWith(shared, notCopied);
    if (!jobsRead)
        return unreadable();

    if (!moveIdentitiesOn(shared) || !copy.commit())
        return failedWith(shared, notCopied);
    CopyOutcome outcome;
    outcome.copied = true;
    outcome.references = refs.written();
    outcome.jobs = jobs.written();
    trace(QStringLiteral("Copied %1 references and %2 jobs to the shared database")
              .arg(outcome.references)
              .arg(outcome.jobs));
    return outcome;
}

namespace {
// Writes shared's rows into the empty file at building: its tables, the settings row, the references and the
// jobs, in one transaction of each. False with outcome's problem and error set when anything failed.
bool writeFileFrom(Database& shared, const QString& building, const QString& notWritten, CopyOutcome& outcome)
{
    Database file;
    const auto fail = [&](Database& db) {
        outcome = failedWith(db, notWritten);
        return false;
    };
    if (!file.open(building))
        return fail(file);
    Transaction reading(shared);
    if (!reading.isActive())
        return fail(shared);
    Transaction writing(file);
    bool tablesMade = writing.isActive();
    for (const QString& statement : fileTableStatements())
        tablesMade = tablesMade && file.execute(statement);
    if (!tablesMade)
        return fail(file);

    bool writeFailed = false;
    const bool settingsRead =
        eachRow(shared, QStringLiteral("SELECT rate, rnding, datefmt, username, pref FROM system LIMIT 1;"),
                [&](const Query& row) {
                    writeFailed = !file.execute(QStringLiteral("INSERT INTO system VALUES (?,?,?,?,?);"),
                                                {row.value(0), row.value(1), row.value(2), row.value(3), row.value(4)});
                    return !writeFailed;
                });
    if (writeFailed)
        return fail(file);
    if (!settingsRead)
        return fail(shared);

    BatchInsert refs(file, QStringLiteral("INSERT INTO refs (rowid, name, rate) VALUES "), 3);
    const bool refsRead =
        eachRow(shared, QStringLiteral("SELECT id, name, rate FROM refs ORDER BY id;"), [&](const Query& row) {
            writeFailed = !refs.add({row.value(0), row.value(1), row.value(2)});
            return !writeFailed;
        });
    if (writeFailed || (refsRead && !refs.flush()))
        return fail(file);
    if (!refsRead)
        return fail(shared);

    BatchInsert jobs(
        file, QStringLiteral("INSERT INTO jobs (rowid, refid, datetime, duration, checked, \"desc\") VALUES "), 6);
    const bool jobsRead = eachRow(
        shared, QStringLiteral("SELECT id, refid, datetime, duration, checked, \"desc\" FROM jobs ORDER BY id;"),
        [&](const Query& row) {
            writeFailed =
                !jobs.add({row.value(0), row.value(1), row.value(2), row.value(3), row.value(4), row.value(5)});
            return !writeFailed;
        });
    if (writeFailed || (jobsRead && !jobs.flush()) || !writing.commit())
        return fail(file);
    if (!jobsRead)
        return fail(shared);
    outcome.references = refs.written();
    outcome.jobs = jobs.written();
    return true;
}
} // namespace

CopyOutcome copySharedToFile(Database& shared, const QString& fileName)
{
    const QString notWritten = tr("%1 could not be written.").arg(fileName);
    const QFileInfo target(fileName);
    const QString building =
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".copying");
    CopyOutcome outcome;
    QFile::remove(building);
    QFile made(building);
    if (!made.open(QIODevice::WriteOnly)) {
        outcome.problem = notWritten + u'\n' + made.errorString();
        return outcome;
    }
    made.close();
    if (!writeFileFrom(shared, building, notWritten, outcome)) {
        QFile::remove(building);
        return outcome;
    }
    // Checked as a restore checks a backup, so the file given out is one the program takes back.
    CopyOutcome refused;
    refused.problem = notWritten;
    if (!isVerdaloDatabase(building, &refused.error)) {
        QFile::remove(building);
        return refused;
    }
    // rename() puts the file in place in one step, over an earlier one; QFile::rename would refuse to.
    if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(fileName).constData()) != 0) {
        refused.problem += u'\n' + QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(building);
        return refused;
    }
    outcome.copied = true;
    trace(QStringLiteral("Copied %1 references and %2 jobs from the shared database to %3")
              .arg(outcome.references)
              .arg(outcome.jobs)
              .arg(fileName));
    return outcome;
}

} // namespace store
