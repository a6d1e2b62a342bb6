/*
 * Runs SQL written with SQLite's "?" placeholders on a SQLite file or on a PostgreSQL server,
 * whose module is loaded at run time. A call goes to the server when m_shared is set and to the
 * file's m_db otherwise, and opening either one closes what was open before. A failure leaves its
 * details in m_lastError, which a later successful statement does not clear, so it means something
 * only right after a failure. LockBudget and Transaction set m_actionDeadline, from which the
 * waits for locks on a file are taken, and nested transactions become savepoints numbered by
 * depth.
 */
#include "store/database.h"

#include "store/sharedbackend.h"
#include "store/trace.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <mutex>
#include <utility>

namespace store {

namespace {
// The steady clock does not jump when the system's time is set, so a deadline made from it keeps
// its length. Deadlines are kept as these milliseconds, with 0 for none.
qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A bool counts as an integer, so true is bound and traced as 1, not as the text "true".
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
        // "?3" gives index 2, and a plain "?" right after it index 3.
        const int index = end > i + 1 ? sql.mid(i + 1, end - i - 1).toInt() - 1 : next;
        next = index + 1;
        i = end - 1;
        // A placeholder without a value reads as NULL, which is also what SQLite takes for a
        // parameter nobody bound.
        if (index < 0 || index >= values.size() || values.at(index).isNull())
            out += QStringLiteral("NULL");
        else if (isInteger(values.at(index)))
            out += QString::number(values.at(index).toLongLong());
        else
            out += u'\'' + values.at(index).toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    }
    return out;
}

// The statement with each "?" or "?N" outside quotes replaced by what placeholder(index from 0) gives.
template <typename Placeholder> QString withPlaceholders(const QString& sql, Placeholder&& placeholder)
{
    QString out;
    out.reserve(sql.size() + 16);
    int next = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            // A doubled quote, as in 'it''s', ends the quoted part and begins it again at the next
            // character, so it needs no case of its own.
            if (c == quote)
                quote = QChar();
            out += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            out += c;
            continue;
        }
        if (c != u'?') {
            out += c;
            continue;
        }
        qsizetype end = i + 1;
        while (end < sql.size() && sql[end].isDigit())
            ++end;
        // As SQLite numbers them: "?" takes the number after the largest so far.
        const int index = end > i + 1 ? sql.mid(i + 1, end - i - 1).toInt() - 1 : next;
        // In "?2 ?1 ?" the indexes are 1, 0 and 2: going back to ?1 does not lower next, which
        // stays at 2.
        next = std::max(next, index + 1);
        // The loop's own step then goes past the last digit.
        i = end - 1;
        out += placeholder(index);
    }
    return out;
}

// A value as the server reads it in a statement's text, for the trace.
QString sharedLiteral(const QVariantList& values, int index)
{
    if (index < 0 || index >= values.size() || values.at(index).isNull())
        return QStringLiteral("NULL");
    const QVariant& v = values.at(index);
    if (isInteger(v))
        return QString::number(v.toLongLong());
    // Seventeen significant digits are enough to read back exactly the same double.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 17);
    // PostgreSQL's hex form for bytes: 01 ff is written '\x01ff'.
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("'\\x") + QString::fromLatin1(v.toByteArray().toHex()) + u'\'';
    return u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Where the shared-database module is: VERDALO_POSTGRES_MODULE when set, else beside the program as it is
// installed (libexec/verdalo/ and lib/<arch>/verdalo/, or bin/ for a program run from there) or built (the
// build folder's lib/<arch>/verdalo/).
QStringList sharedModuleCandidates()
{
    const QString fromEnvironment = qEnvironmentVariable("VERDALO_POSTGRES_MODULE");
    // A path from the environment stands alone: when it cannot be loaded, the installed places are
    // not tried.
    if (!fromEnvironment.isEmpty())
        return {fromEnvironment};
    // This link leads to the running program's own file, so the module is found whatever the
    // working folder is.
    const QString programFolder = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    const QString inLibDir = QStringLiteral(VERDALO_MODULE_DIR "/verdalo-postgres.so");
    return {programFolder + QStringLiteral("/../../") + inLibDir, programFolder + QStringLiteral("/../") + inLibDir,
            programFolder + u'/' + inLibDir};
}

// Holds either a factory and an empty problem, or no factory and a problem that names what went
// wrong with each candidate.
struct SharedModule {
    VerdaloSharedConnectionFactory factory = nullptr;
    QString problem; ///< why it could not be loaded
};

// Loaded on the first shared connection and kept for the program's life; a failure is tried again next time.
SharedModule sharedModule()
{
    static std::mutex loading;
    static VerdaloSharedConnectionFactory loaded = nullptr;
    // The thread of connectSharedAside() and a thread in openShared() can come here together; the
    // second waits and then finds the module loaded.
    const std::lock_guard lock(loading);
    if (loaded)
        return {loaded, {}};
    QStringList problems;
    for (const QString& candidate : sharedModuleCandidates()) {
        if (!QFileInfo::exists(candidate)) {
            problems << candidate + QStringLiteral(": no such file");
            continue;
        }
        // A QLibrary going out of scope does not unload the library, so the function found in it
        // stays valid after this object is gone.
        QLibrary library(candidate);
        if (!library.load()) {
            problems << library.errorString();
            continue;
        }
        loaded = reinterpret_cast<VerdaloSharedConnectionFactory>(library.resolve("verdalo_shared_connection"));
        // A library without the function counts as a failed candidate, and the next one is tried.
        if (loaded)
            return {loaded, {}};
        problems << library.errorString();
    }
    return {nullptr,
            QStringLiteral("the PostgreSQL module could not be loaded (") + problems.join(QStringLiteral("; ")) + u')'};
}

// The SQLite code nearest to a server's SQLSTATE, for what looks at the code alone.
int nearestCode(const QString& sqlState)
{
    // The result is never SQLITE_OK, so traceLastError() and causeText() recognize a server's
    // failure as one. States without a near code, a lost connection among them, become
    // SQLITE_ERROR; the exact state stays in DbError::sqlState, which isLockError() and
    // causeText() look at first.
    if (sqlState == QLatin1String("55P03"))
        return SQLITE_BUSY;
    if (sqlState == QLatin1String("53100"))
        return SQLITE_FULL;
    if (sqlState == QLatin1String("25006"))
        return SQLITE_READONLY;
    return SQLITE_ERROR;
}

bool isUnreachable(const DbError& error)
{
    // Class 08 holds the connection failures; the other three are a server that is being shut
    // down, has crashed or is not ready to take connections yet.
    return error.sqlState.startsWith(QLatin1String("08")) || error.sqlState == QLatin1String("57P01") ||
           error.sqlState == QLatin1String("57P02") || error.sqlState == QLatin1String("57P03");
}

bool bindValues(sqlite3_stmt* stmt, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        int rc = SQLITE_OK;
        // SQLite numbers parameters from 1. More values than the statement has parameters make the
        // bind fail, and prepare() with it; parameters left over without a value stay NULL.
        const int index = i + 1;
        if (isInteger(v)) {
            rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
        } else if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, index);
        } else if (v.metaType().id() == QMetaType::Double) {
            rc = sqlite3_bind_double(stmt, index, v.toDouble());
        } else if (v.metaType().id() == QMetaType::QByteArray) {
            const QByteArray bytes = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy, needed because bytes is gone at the
            // end of this block, before the statement runs. The same holds for the text below.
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

namespace {
// The result of connecting ahead of time, with the connection text it was made for, so that it is
// handed only to a caller asking for that same text.
struct AsideConnection {
    QString connection;
    std::unique_ptr<shared::Connection> made; ///< null when the module could not be loaded
    bool opened = false;                      ///< false: made holds the failure
};

std::mutex asideLock;
// Waited for at the exit, so the program never ends in the middle of loading a library.
std::future<AsideConnection> aside;

// What connectSharedAside() made for connection, once; nothing made when there is none.
AsideConnection takeAsideConnection(const QString& connection)
{
    // The lock stays held while get() below waits for the connecting thread. That thread does not
    // take asideLock itself, so the two cannot block each other.
    const std::lock_guard lock(asideLock);
    if (!aside.valid())
        return {};
    // get() waits until the attempt is over and leaves the future without a result, so a second
    // caller finds it not valid and connects for itself.
    AsideConnection made = aside.get();
    // A connection made for another text is dropped here, and the caller gets none.
    return made.connection == connection ? std::move(made) : AsideConnection{};
}
} // namespace

// Begins connecting on a thread of its own, so that openShared() with the same text has only the
// rest of the wait left. Nothing is reported from here: the outcome, good or bad, is kept until
// openShared() takes it.
void connectSharedAside(const QString& connection)
{
    const std::lock_guard lock(asideLock);
    static bool started = false;
    // Only the first call in the program's life starts an attempt; later ones return at once,
    // whatever connection they name.
    if (std::exchange(started, true))
        return;
    aside = std::async(std::launch::async, [connection] {
        AsideConnection made{connection, nullptr, false};
        const SharedModule module = sharedModule();
        // With no module, made.made stays null. openShared() takes that as no early attempt, tries
        // to load the module again and reports the problem itself.
        if (!module.factory)
            return made;
        made.made.reset(module.factory(shared::interfaceVersion));
        made.opened = made.made && made.made->open(connection);
        return made;
    });
}

bool isLockError(const DbError& error)
{
    if (!error.sqlState.isEmpty())
        return error.sqlState == QLatin1String("55P03");
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY.
    return (error.code & 0xff) == SQLITE_BUSY || (error.code & 0xff) == SQLITE_LOCKED;
}

QString causeText(const DbError& error)
{
    if (error.code == SQLITE_OK)
        return {};
    // The SQLSTATE goes first, because a server error's code is only the nearest SQLite one and
    // would lose the difference between, say, an unreachable server and a wrong statement.
    if (!error.sqlState.isEmpty()) {
        if (isUnreachable(error))
            return QCoreApplication::translate("Verdalo", "The shared database at %1 cannot be reached: %2")
                .arg(error.host, error.message);
        if (error.sqlState == QLatin1String("55P03"))
            return QCoreApplication::translate("Verdalo", "Another program holds a lock on %1.").arg(error.host);
        if (error.sqlState == QLatin1String("40001"))
            return QCoreApplication::translate("Verdalo",
                                               "Someone else changed the data meanwhile; nothing was changed.");
        if (error.sqlState == QLatin1String("53100"))
            return QCoreApplication::translate("Verdalo", "The disk is full.");
        if (error.sqlState == QLatin1String("25006"))
            return QCoreApplication::translate("Verdalo", "%1 or its folder is read-only.").arg(error.host);
        return error.message;
    }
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
    // Without an error the message stays as it is, with no empty line after it.
    return cause.isEmpty() ? message : message + u'\n' + cause;
}

QString errorTraceLine(const DbError& error)
{
    // Joined, not arg()-filled: SQLite's message may quote a name holding "%1".
    if (!error.sqlState.isEmpty())
        return QStringLiteral("PostgreSQL error ") + error.sqlState + QStringLiteral(" (") + error.message + u')';
    return QStringLiteral("SQLite error ") + QString::number(error.code) + QStringLiteral(" (") + error.message + u')';
}

Database::Database() = default;

Database::~Database()
{
    close();
}

// Must run right after the failing call and before the handle is closed: SQLite keeps only the
// latest error of a connection, and further calls on it can replace that.
void Database::keepError(sqlite3* handle)
{
    m_lastError.code = sqlite3_extended_errcode(handle);
    m_lastError.message = QString::fromUtf8(sqlite3_errmsg(handle));
    m_lastError.systemErrno = sqlite3_system_errno(handle);
    m_lastError.fileName = m_fileName;
}

// Needs m_shared still in place, since both the failure and the host come from it; a failed
// openShared() therefore calls this before it resets the connection.
void Database::keepSharedError()
{
    const shared::Failure failure = m_shared->lastFailure();
    m_lastError = {nearestCode(failure.sqlState), failure.message, 0, {}, failure.sqlState, m_shared->host()};
}

// Records a conflict in the form of a server's serialization failure, 40001, on a file as well.
// causeText() then says on both that someone else changed the data, and isLockError() does not
// take it for a lock.
void Database::keepConflict(const QString& message)
{
    m_lastError = {
        SQLITE_ABORT, message, 0, m_fileName, QStringLiteral("40001"), m_shared ? m_shared->host() : QString()};
}

void Database::keepNoConnection()
{
    m_lastError = {SQLITE_MISUSE, QStringLiteral("the database is not open"), 0, m_fileName, {}, {}};
}

void Database::traceLastError() const
{
    if (m_lastError.code != SQLITE_OK)
        trace(errorTraceLine(m_lastError));
}

bool Database::open(const QString& fileName)
{
    // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new, empty database.
    // SQLITE_OPEN_NOMUTEX leaves out SQLite's own locking, so one connection must not be used by
    // two threads at the same time.
    return openWith(fileName, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
}

bool Database::openReadOnly(const QString& fileName)
{
    return openWith(fileName, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
}

bool Database::openShared(const QString& connection)
{
    close();
    // Errors carry m_fileName, and the name of a file opened earlier must not turn up in a
    // server's.
    m_fileName.clear();
    // A server that could not be reached there is not waited for a second time.
    if (AsideConnection early = takeAsideConnection(connection); early.made) {
        m_shared = std::move(early.made);
        if (!early.opened) {
            keepSharedError();
            m_shared.reset();
            return false;
        }
        m_shared->setLockTimeout(m_lockWaitMs);
        m_connection = connection;
        m_lastError = {};
        return true;
    }
    const SharedModule module = sharedModule();
    if (!module.factory) {
        m_lastError = {SQLITE_CANTOPEN, module.problem, 0, {}, {}, {}};
        return false;
    }
    // The module gets the interface version this program was built with; a null result is reported
    // as a module of another version.
    std::unique_ptr<shared::Connection> opened(module.factory(shared::interfaceVersion));
    if (!opened) {
        m_lastError = {SQLITE_CANTOPEN, QStringLiteral("the PostgreSQL module is of another version"), 0, {}, {}, {}};
        return false;
    }
    m_shared = std::move(opened);
    if (!m_shared->open(connection)) {
        keepSharedError();
        m_shared.reset();
        return false;
    }
    m_shared->setLockTimeout(m_lockWaitMs);
    m_shared->setNotified([this] {
        if (m_awake)
            m_awake();
    });
    m_shared->setReconnected([this] {
        if (m_reconnected)
            m_reconnected();
    });
    m_connection = connection;
    m_lastError = {};
    return true;
}

bool Database::openReadOnly(const DatabaseAddress& address)
{
    return address.shared ? openShared(address.target) : openReadOnly(address.target);
}

DatabaseAddress Database::address() const
{
    if (m_shared)
        return {m_connection, true};
    return {path(), false};
}

bool Database::listen(const QString& channel)
{
    if (!m_shared) {
        m_lastError = {SQLITE_MISUSE, QStringLiteral("notifications need a shared database"), 0, m_fileName, {}, {}};
        return false;
    }
    if (m_shared->listen(channel))
        return true;
    keepSharedError();
    return false;
}

int Database::notificationSocket() const
{
    // Where there is no server connection the answer is -1, which ChangeWatch takes as nothing to
    // watch.
    return m_shared ? m_shared->socket() : -1;
}

QStringList Database::takeNotifications(bool* connectionLost)
{
    QStringList payloads;
    std::vector<shared::Notification> got;
    const bool alive = m_shared && m_shared->takeNotifications(got);
    // What had arrived is passed on even when the connection turns out to be lost, so those
    // changes are not dropped. Without a shared connection the list is empty and connectionLost
    // becomes true.
    for (const shared::Notification& n : got)
        payloads << n.payload;
    if (connectionLost)
        *connectionLost = !alive;
    return payloads;
}

void Database::setNotificationHandlers(std::function<void()> awake, std::function<void()> reconnected,
                                       std::function<void()> closed)
{
    m_awake = std::move(awake);
    m_reconnected = std::move(reconnected);
    m_closed = std::move(closed);
}

void Database::setLockWaitMs(int ms)
{
    // The busy handler for a file reads this field at its next wait, while a server has to be
    // told. An action already under way keeps the deadline it began with.
    m_lockWaitMs = ms;
    if (m_shared)
        m_shared->setLockTimeout(ms);
}

std::unique_ptr<shared::Rows> Database::sharedQuery(const QString& sql, const QVariantList& values,
                                                    QString* expandedSql)
{
    // Written before the query runs, so the trace has the statement even when it fails. This text
    // is for reading only; the server gets the values apart from the statement.
    if (expandedSql)
        *expandedSql = withPlaceholders(sql, [&](int index) { return sharedLiteral(values, index); });
    // PostgreSQL names its parameters $1, $2 and so on: "a = ?1 AND b = ?" becomes "a = $1 AND b =
    // $2".
    const QString text = withPlaceholders(sql, [](int index) { return u'$' + QString::number(index + 1); });
    std::unique_ptr<shared::Rows> rows = m_shared->query(text, values);
    if (!rows)
        keepSharedError();
    return rows;
}

bool Database::openWith(const QString& fileName, int flags)
{
    close();
    m_fileName = QFileInfo(fileName).fileName();
    const QByteArray path = fileName.toUtf8();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite gives a handle even for most failed openings, to carry the error, and that handle
        // must be closed like any other. It is null when there was no memory for it, and then only
        // the returned code is left to explain.
        if (db)
            keepError(db);
        else
            m_lastError = {rc, QString::fromUtf8(sqlite3_errstr(rc)), 0, m_fileName, {}, {}};
        sqlite3_close(db);
        return false;
    }
    m_lastError = {};
    // A database file is data, never code: the schema may not be written behind SQLite's back, and
    // triggers and views a file brings with it may not call functions with side effects.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // SQLite keeps this object's address and passes it to onBusy() for as long as the connection
    // is open.
    sqlite3_busy_handler(db, &Database::onBusy, this);
    m_db = db;
    return true;
}

void Database::close()
{
    // Told while the connection still exists, so that ChangeWatch gives up its notifier before the
    // socket under it is closed.
    if (m_shared && m_closed)
        m_closed();
    m_shared.reset();
    m_connection.clear();
    if (m_db) {
        // A Query still alive keeps the connection until it is finalized.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// Compiles the first statement in sql and binds values to it. The caller owns the result and must
// finalize it; null means failure, with the reason in m_lastError.
sqlite3_stmt* Database::prepare(const QString& sql, const QVariantList& values, QString* expandedSql)
{
    // A first version for the case that compiling fails; SQLite's own expansion replaces it at the
    // end.
    if (expandedSql)
        *expandedSql = filledIn(sql, values);
    if (!m_db) {
        keepNoConnection();
        return nullptr;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr);
    // Text that is empty or only a comment compiles without an error but gives no statement, so it
    // needs an error of its own.
    if (rc != SQLITE_OK || !stmt) {
        if (rc != SQLITE_OK)
            keepError(m_db);
        else
            m_lastError = {SQLITE_MISUSE, QStringLiteral("no statement in the text"), 0, m_fileName, {}, {}};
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
    if (m_shared) {
        if (expandedSql)
            *expandedSql = withPlaceholders(sql, [&](int index) { return sharedLiteral(values, index); });
        const QString text = withPlaceholders(sql, [](int index) { return u'$' + QString::number(index + 1); });
        qint64 id = 0;
        if (!m_shared->execute(text, values, &id)) {
            keepSharedError();
            return false;
        }
        // An id of 0 leaves the last one as it was, much as SQLite's last row id outlives an
        // UPDATE.
        if (id != 0)
            m_sharedInsertId = id;
        return true;
    }
    sqlite3_stmt* stmt = prepare(sql, values, expandedSql);
    if (!stmt)
        return false;
    // Rows the statement gives are stepped over, so that one which returns rows still runs to its
    // end. Anything but SQLITE_DONE after them is a failure.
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
    if (m_shared)
        return withPlaceholders(sql, [&](int index) { return sharedLiteral(values, index); });
    QString expanded;
    // Compiled and finalized without a step, so nothing is carried out. When compiling fails,
    // expanded still holds the text from filledIn().
    sqlite3_finalize(prepare(sql, values, &expanded));
    return expanded;
}

bool Database::executeScript(const QString& sql)
{
    if (m_shared) {
        if (m_shared->executeScript(sql))
            return true;
        keepSharedError();
        return false;
    }
    if (!m_db) {
        keepNoConnection();
        return false;
    }
    // The statements run in order up to the first that fails. Those before it stay done unless a
    // transaction around the script is rolled back.
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    keepError(m_db);
    return false;
}

// SQLite calls this each time a lock is held by someone else, with attempt counting from 0 for
// each wait. Returning 1 tries again; returning 0 gives up, and the statement fails with
// SQLITE_BUSY.
int Database::onBusy(void* self, int attempt)
{
    auto* db = static_cast<Database*>(self);
    const qint64 now = steadyMs();
    if (attempt == 0)
        db->m_statementDeadline = now + db->m_lockWaitMs;
    // Inside a transaction every statement draws on the one budget the action began with.
    const qint64 deadline = db->m_actionDeadline ? db->m_actionDeadline : db->m_statementDeadline;
    // With a budget of 5000 ms and an action begun at 1000, the deadline is 6000: a statement that
    // meets a lock at 4500 waits 1500 ms at most, not another 5000.
    if (now >= deadline)
        return 0;
    // Sleeps 10 ms, or less near the end: 4 ms before the deadline it sleeps 4.
    sqlite3_sleep(int(std::min<qint64>(10, deadline - now)));
    return 1;
}

bool Database::copyTo(const QString& fileName)
{
    if (m_shared) {
        m_lastError = {SQLITE_MISUSE, QStringLiteral("a shared database is not copied page for page"), 0, {}, {}, {}};
        return false;
    }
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
    // Stays the result when the backup could not even be started, so that this counts as a failure
    // too.
    int rc = SQLITE_ERROR;
    if (sqlite3_backup* backup = sqlite3_backup_init(to, "main", m_db, "main")) {
        // A step that met a lock is tried again until the lock budget is spent.
        const qint64 deadline = steadyMs() + m_lockWaitMs;
        // -1 asks for all remaining pages in one step, so the loop goes round again only for a
        // lock. The deadline is the copy's own and does not draw on m_actionDeadline.
        while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (steadyMs() >= deadline)
                break;
            sqlite3_sleep(10);
        }
        // Must be called whatever the steps gave, since it frees the backup. Its own error counts
        // only after a copy that looked complete; otherwise the step's code is kept.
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
    // Empty when nothing is open and for a shared database, which has no file here.
    const char* name = m_db ? sqlite3_db_filename(m_db, "main") : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

qint64 Database::lastInsertRowId() const
{
    if (m_shared)
        return m_sharedInsertId;
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

Query::Query(Database& db, const QString& sql, const QVariantList& values, QString* expandedSql) : m_owner(&db)
{
    // Sets either m_rows or m_stmt. When the statement could not be made both stay null: next()
    // then gives false at once, and the reason is in the Database's m_lastError.
    if (db.m_shared)
        m_rows = db.sharedQuery(sql, values, expandedSql);
    else
        m_stmt = db.prepare(sql, values, expandedSql);
}

Query::~Query()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

bool Query::next()
{
    // SQLite would restart a finished query on a further step; a finished query stays finished.
    if (m_rows) {
        if (m_exhausted)
            return false;
        // Above 0 is a row, 0 the end, and below 0 a failure, which is copied to the owner so that
        // callers find it in the same place as a file's.
        const int step = m_rows->next();
        m_hasRow = step > 0;
        m_failed = step < 0;
        if (m_failed) {
            const shared::Failure failure = m_rows->failure();
            m_owner->m_lastError = {nearestCode(failure.sqlState),
                                    failure.message,
                                    0,
                                    {},
                                    failure.sqlState,
                                    m_owner->m_shared ? m_owner->m_shared->host() : QString()};
        }
        m_exhausted = !m_hasRow;
        return m_hasRow;
    }
    if (!m_stmt || m_exhausted)
        return false;
    const int rc = sqlite3_step(m_stmt);
    m_hasRow = rc == SQLITE_ROW;
    m_failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
    if (m_failed)
        m_owner->keepError(sqlite3_db_handle(m_stmt));
    // A failure ends the query just as the last row does: further calls give false without another
    // step.
    m_exhausted = !m_hasRow;
    return m_hasRow;
}

QString Query::text(int column) const
{
    if (m_rows)
        return m_hasRow ? m_rows->text(column) : QString();
    if (!m_stmt || !m_hasRow)
        return {};
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!chars)
        return {};
    // The length is passed on, so a zero character inside the text does not cut it short. It is
    // asked for after sqlite3_column_text(), which may convert the value, so it counts the UTF-8
    // bytes.
    return QString::fromUtf8(chars, sqlite3_column_bytes(m_stmt, column));
}

QByteArrayView Query::utf8(int column) const
{
    if (m_rows)
        return m_hasRow ? m_rows->utf8(column) : QByteArrayView();
    if (!m_stmt || !m_hasRow)
        return {};
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!chars)
        return {};
    // A view into SQLite's own memory, without a copy. It holds only until the next step or the
    // end of this Query, so anything kept longer must be copied.
    return QByteArrayView(chars, sqlite3_column_bytes(m_stmt, column));
}

qint64 Query::int64(int column) const
{
    if (m_rows)
        return m_hasRow ? m_rows->int64(column) : 0;
    if (!m_stmt || !m_hasRow)
        return 0;
    // SQLite converts what is not an integer: NULL and text that does not begin with a number give
    // 0. isInteger() tells such a 0 from a stored one.
    return sqlite3_column_int64(m_stmt, column);
}

bool Query::isInteger(int column) const
{
    if (m_rows)
        return m_hasRow && m_rows->isInteger(column);
    // To be asked before text() or utf8() on the same column: SQLite does not define the type once
    // a value has been converted.
    return m_stmt && m_hasRow && sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER;
}

QVariant Query::value(int column) const
{
    if (m_rows)
        return m_hasRow ? m_rows->value(column) : QVariant();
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
        // SQLite gives a null pointer for an empty blob. The "" makes it an empty byte array that
        // is not null, so it stays different from a NULL value.
        return QVariant(QByteArray(bytes ? bytes : "", sqlite3_column_bytes(m_stmt, column)));
    }
    default:
        return {};
    }
}

int Query::columnCount() const
{
    if (m_rows)
        return m_rows->columnCount();
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

// Gives all statements in its scope one time limit for locks. Inside another budget, or a
// transaction that set the deadline, it owns nothing and leaves the deadline alone at both ends.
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

// The outermost transaction begins a real one, and those inside it become savepoints. It sets the
// deadline only when no LockBudget around it has done so, and BEGIN already draws on it.
Transaction::Transaction(Database& db, Isolation isolation)
    : m_db(db), m_outermost(db.m_transactionDepth == 0), m_ownsDeadline(m_outermost && db.m_actionDeadline == 0)
{
    if (m_ownsDeadline)
        m_db.m_actionDeadline = steadyMs() + m_db.m_lockWaitMs;
    if (m_outermost) {
        // SQLite's transactions are serializable already; IMMEDIATE takes the write lock at the start.
        m_active =
            m_db.execute(!m_db.isShared()                       ? QStringLiteral("BEGIN IMMEDIATE;")
                         : isolation == Isolation::Serializable ? QStringLiteral("BEGIN ISOLATION LEVEL SERIALIZABLE;")
                                                                : QStringLiteral("BEGIN;"));
    } else {
        // The depth makes the name unique among the open ones: the first inside the outermost is
        // action1, the next inside that action2.
        m_savepoint = QStringLiteral("action%1").arg(m_db.m_transactionDepth);
        m_active = m_db.execute(QStringLiteral("SAVEPOINT %1;").arg(m_savepoint));
    }
    // A transaction that did not begin is not counted, so the depth matches what is really open.
    // Its deadline is dropped at once, and commit() on it gives false.
    if (m_active)
        ++m_db.m_transactionDepth;
    else if (m_ownsDeadline)
        m_db.m_actionDeadline = 0;
}

Transaction::~Transaction()
{
    // A full disk or an I/O error makes SQLite roll the whole transaction back itself: there is nothing
    // left to roll back, and the failure that did it stays the one to tell.
    const bool open = m_db.m_shared ? m_db.m_shared->inTransaction() : m_db.m_db && !sqlite3_get_autocommit(m_db.m_db);
    if (m_active && open) {
        // The rollback's own statements can fail and overwrite m_lastError, but callers want the
        // error that led here.
        const DbError cause = m_db.m_lastError;
        // ROLLBACK TO undoes the changes but leaves the savepoint itself open; RELEASE then
        // removes it.
        const bool rolledBack = m_outermost ? m_db.execute(QStringLiteral("ROLLBACK;"))
                                            : m_db.execute(QStringLiteral("ROLLBACK TO %1;").arg(m_savepoint)) &&
                                                  m_db.execute(QStringLiteral("RELEASE %1;").arg(m_savepoint));
        if (!rolledBack) {
            m_db.traceLastError();
            if (cause.code != SQLITE_OK)
                m_db.m_lastError = cause;
        }
    }
    // Still active means commit() did not succeed, so the depth has not been lowered yet.
    if (m_active)
        --m_db.m_transactionDepth;
    // Also reached after a successful commit(), which leaves the deadline in place: the budget
    // lasts as long as this object.
    if (m_ownsDeadline)
        m_db.m_actionDeadline = 0;
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    // When this fails the transaction stays active, so the destructor rolls back what is still
    // open. Releasing a savepoint only hands its changes to the transaction around it, which can
    // still undo them.
    if (!m_db.execute(m_outermost ? QStringLiteral("COMMIT;") : QStringLiteral("RELEASE %1;").arg(m_savepoint)))
        return false;
    m_active = false;
    --m_db.m_transactionDepth;
    return true;
}

} // namespace store
