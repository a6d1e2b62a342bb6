#include "store/database.h"

#include "store/trace.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace store {

namespace {
qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool isInteger(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// The statement with its values written in as SQLite would expand them, for a statement SQLite could not
// prepare: the trace should still show what was meant to run.
QString filledIn(const QString& sql, const QVariantList& values)
{
    QString out;
    int next = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql[i] != u'?') {
            out += sql[i];
            continue;
        }
        qsizetype end = i + 1;
        while (end < sql.size() && sql[end].isDigit())
            ++end;
        const int index = end > i + 1 ? sql.mid(i + 1, end - i - 1).toInt() - 1 : next;
        next = index + 1;
        i = end - 1;
        if (index < 0 || index >= values.size() || values.at(index).isNull())
            out += QStringLiteral("NULL");
        else if (isInteger(values.at(index)))
            out += QString::number(values.at(index).toLongLong());
        else
            out += u'\'' + values.at(index).toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    }
    return out;
}

bool bindValues(sqlite3_stmt* stmt, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        int rc = SQLITE_OK;
        const int index = i + 1;
        if (isInteger(v)) {
            rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
        } else if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, index);
        } else if (v.metaType().id() == QMetaType::Double) {
            rc = sqlite3_bind_double(stmt, index, v.toDouble());
        } else if (v.metaType().id() == QMetaType::QByteArray) {
            const QByteArray bytes = v.toByteArray();
            rc = sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        } else {
            const QByteArray utf8 = v.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}
} // namespace

bool isLockError(const DbError& error)
{
    return (error.code & 0xff) == SQLITE_BUSY || (error.code & 0xff) == SQLITE_LOCKED;
}

QString causeText(const DbError& error)
{
    if (error.code == SQLITE_OK)
        return {};
    switch (error.code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QCoreApplication::translate("Verdalo", "Another program holds a lock on %1.").arg(error.fileName);
    case SQLITE_FULL:
        return QCoreApplication::translate("Verdalo", "The disk is full.");
    case SQLITE_READONLY:
        return QCoreApplication::translate("Verdalo", "%1 or its folder is read-only.").arg(error.fileName);
    case SQLITE_CANTOPEN:
        // Also a missing file or folder: only a refusal to write is a read-only file or folder.
        if (error.systemErrno == EACCES || error.systemErrno == EPERM || error.systemErrno == EROFS)
            return QCoreApplication::translate("Verdalo", "%1 or its folder is read-only.").arg(error.fileName);
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QCoreApplication::translate("Verdalo", "%1 is damaged.").arg(error.fileName);
    case SQLITE_IOERR:
        // SQLite reports a lack of memory in an I/O call as an I/O error too; that is no fault of the disk.
        if (error.code != SQLITE_IOERR_NOMEM)
            return QCoreApplication::translate("Verdalo", "The disk could not read or write %1.").arg(error.fileName);
        break;
    default:
        break;
    }
    return error.message;
}

QString withCause(const QString& message, const DbError& error)
{
    const QString cause = causeText(error);
    return cause.isEmpty() ? message : message + u'\n' + cause;
}

QString errorTraceLine(const DbError& error)
{
    // Joined, not arg()-filled: SQLite's message may quote a name holding "%1".
    return QStringLiteral("SQLite error ") + QString::number(error.code) + QStringLiteral(" (") + error.message + u')';
}

Database::~Database()
{
    close();
}

void Database::keepError(sqlite3* handle)
{
    m_lastError.code = sqlite3_extended_errcode(handle);
    m_lastError.message = QString::fromUtf8(sqlite3_errmsg(handle));
    m_lastError.systemErrno = sqlite3_system_errno(handle);
    m_lastError.fileName = m_fileName;
}

void Database::keepNoConnection()
{
    m_lastError = {SQLITE_MISUSE, QStringLiteral("the database is not open"), 0, m_fileName};
}

void Database::traceLastError() const
{
    if (m_lastError.code != SQLITE_OK)
        trace(errorTraceLine(m_lastError));
}

bool Database::open(const QString& fileName)
{
    return openWith(fileName, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
}

bool Database::openReadOnly(const QString& fileName)
{
    return openWith(fileName, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
}

bool Database::openWith(const QString& fileName, int flags)
{
    close();
    m_fileName = QFileInfo(fileName).fileName();
    const QByteArray path = fileName.toUtf8();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        if (db)
            keepError(db);
        else
            m_lastError = {rc, QString::fromUtf8(sqlite3_errstr(rc)), 0, m_fileName};
        sqlite3_close(db);
        return false;
    }
    m_lastError = {};
    // A database file is data, never code: the schema may not be written behind SQLite's back, and
    // triggers and views a file brings with it may not call functions with side effects.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_handler(db, &Database::onBusy, this);
    m_db = db;
    return true;
}

void Database::close()
{
    if (m_db) {
        // A Query still alive keeps the connection until it is finalized.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

sqlite3_stmt* Database::prepare(const QString& sql, const QVariantList& values, QString* expandedSql)
{
    if (expandedSql)
        *expandedSql = filledIn(sql, values);
    if (!m_db) {
        keepNoConnection();
        return nullptr;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK || !stmt) {
        if (rc != SQLITE_OK)
            keepError(m_db);
        else
            m_lastError = {SQLITE_MISUSE, QStringLiteral("no statement in the text"), 0, m_fileName};
        sqlite3_finalize(stmt);
        return nullptr;
    }
    if (!bindValues(stmt, values)) {
        keepError(m_db);
        sqlite3_finalize(stmt);
        return nullptr;
    }
    if (expandedSql) {
        if (char* expanded = sqlite3_expanded_sql(stmt)) {
            *expandedSql = QString::fromUtf8(expanded);
            sqlite3_free(expanded);
        }
    }
    return stmt;
}

bool Database::execute(const QString& sql, const QVariantList& values, QString* expandedSql)
{
    sqlite3_stmt* stmt = prepare(sql, values, expandedSql);
    if (!stmt)
        return false;
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(stmt);
    // Read before the finalize, which may leave another message on the connection.
    if (rc != SQLITE_DONE)
        keepError(m_db);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

QString Database::expandedSql(const QString& sql, const QVariantList& values)
{
    QString expanded;
    sqlite3_finalize(prepare(sql, values, &expanded));
    return expanded;
}

bool Database::executeScript(const QString& sql)
{
    if (!m_db) {
        keepNoConnection();
        return false;
    }
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    keepError(m_db);
    return false;
}

int Database::onBusy(void* self, int attempt)
{
    auto* db = static_cast<Database*>(self);
    const qint64 now = steadyMs();
    if (attempt == 0)
        db->m_statementDeadline = now + db->m_lockWaitMs;
    // Inside a transaction every statement draws on the one budget the action began with.
    const qint64 deadline = db->m_actionDeadline ? db->m_actionDeadline : db->m_statementDeadline;
    if (now >= deadline)
        return 0;
    sqlite3_sleep(int(std::min<qint64>(10, deadline - now)));
    return 1;
}

bool Database::copyTo(const QString& fileName)
{
    if (!m_db) {
        keepError(nullptr);
        return false;
    }
    sqlite3* to = nullptr;
    if (sqlite3_open_v2(fileName.toUtf8().constData(), &to,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        keepError(to);
        sqlite3_close(to);
        return false;
    }
    int rc = SQLITE_ERROR;
    if (sqlite3_backup* backup = sqlite3_backup_init(to, "main", m_db, "main")) {
        // A step that met a lock is tried again until the lock budget is spent.
        const qint64 deadline = steadyMs() + m_lockWaitMs;
        while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (steadyMs() >= deadline)
                break;
            sqlite3_sleep(10);
        }
        if (sqlite3_backup_finish(backup) != SQLITE_OK && rc == SQLITE_DONE)
            rc = SQLITE_ERROR;
    }
    // The failure is the reading side's or the copy's, whichever SQLite reported it on.
    if (rc != SQLITE_DONE)
        keepError(sqlite3_errcode(to) != SQLITE_OK ? to : m_db);
    sqlite3_close(to);
    return rc == SQLITE_DONE;
}

QString Database::path() const
{
    const char* name = m_db ? sqlite3_db_filename(m_db, "main") : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

qint64 Database::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

Query::Query(Database& db, const QString& sql, const QVariantList& values, QString* expandedSql)
    : m_owner(&db), m_stmt(db.prepare(sql, values, expandedSql))
{
}

Query::~Query()
{
    sqlite3_finalize(m_stmt);
}

bool Query::next()
{
    // SQLite would restart a finished query on a further step; a finished query stays finished.
    if (!m_stmt || m_exhausted)
        return false;
    const int rc = sqlite3_step(m_stmt);
    m_hasRow = rc == SQLITE_ROW;
    m_failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
    if (m_failed)
        m_owner->keepError(sqlite3_db_handle(m_stmt));
    m_exhausted = !m_hasRow;
    return m_hasRow;
}

QString Query::text(int column) const
{
    if (!m_stmt || !m_hasRow)
        return {};
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!chars)
        return {};
    return QString::fromUtf8(chars, sqlite3_column_bytes(m_stmt, column));
}

QByteArrayView Query::utf8(int column) const
{
    if (!m_stmt || !m_hasRow)
        return {};
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!chars)
        return {};
    return QByteArrayView(chars, sqlite3_column_bytes(m_stmt, column));
}

qint64 Query::int64(int column) const
{
    if (!m_stmt || !m_hasRow)
        return 0;
    return sqlite3_column_int64(m_stmt, column);
}

bool Query::isInteger(int column) const
{
    return m_stmt && m_hasRow && sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER;
}

QVariant Query::value(int column) const
{
    if (!m_stmt || !m_hasRow)
        return {};
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT:
        return QVariant(text(column));
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return QVariant(QByteArray(bytes ? bytes : "", sqlite3_column_bytes(m_stmt, column)));
    }
    default:
        return {};
    }
}

int Query::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

LockBudget::LockBudget(Database& db) : m_db(db), m_owner(db.m_actionDeadline == 0)
{
    if (m_owner)
        m_db.m_actionDeadline = steadyMs() + m_db.m_lockWaitMs;
}

LockBudget::~LockBudget()
{
    if (m_owner)
        m_db.m_actionDeadline = 0;
}

Transaction::Transaction(Database& db)
    : m_db(db), m_outermost(db.m_transactionDepth == 0), m_ownsDeadline(m_outermost && db.m_actionDeadline == 0)
{
    if (m_ownsDeadline)
        m_db.m_actionDeadline = steadyMs() + m_db.m_lockWaitMs;
    if (m_outermost) {
        m_active = m_db.execute(QStringLiteral("BEGIN IMMEDIATE;"));
    } else {
        m_savepoint = QStringLiteral("action%1").arg(m_db.m_transactionDepth);
        m_active = m_db.execute(QStringLiteral("SAVEPOINT %1;").arg(m_savepoint));
    }
    if (m_active)
        ++m_db.m_transactionDepth;
    else if (m_ownsDeadline)
        m_db.m_actionDeadline = 0;
}

Transaction::~Transaction()
{
    // A full disk or an I/O error makes SQLite roll the whole transaction back itself: there is nothing
    // left to roll back, and the failure that did it stays the one to tell.
    if (m_active && m_db.m_db && !sqlite3_get_autocommit(m_db.m_db)) {
        const DbError cause = m_db.m_lastError;
        const bool rolledBack = m_outermost ? m_db.execute(QStringLiteral("ROLLBACK;"))
                                            : m_db.execute(QStringLiteral("ROLLBACK TO %1;").arg(m_savepoint)) &&
                                                  m_db.execute(QStringLiteral("RELEASE %1;").arg(m_savepoint));
        if (!rolledBack) {
            m_db.traceLastError();
            if (cause.code != SQLITE_OK)
                m_db.m_lastError = cause;
        }
    }
    if (m_active)
        --m_db.m_transactionDepth;
    if (m_ownsDeadline)
        m_db.m_actionDeadline = 0;
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    if (!m_db.execute(m_outermost ? QStringLiteral("COMMIT;") : QStringLiteral("RELEASE %1;").arg(m_savepoint)))
        return false;
    m_active = false;
    --m_db.m_transactionDepth;
    return true;
}

} // namespace store
