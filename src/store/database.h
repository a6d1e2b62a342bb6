#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

class Query;

namespace shared {
class Connection;
class Rows;
} // namespace shared

/// What SQLite, or the server of a shared database, said when an operation on a connection failed.
struct DbError {
    int code = 0;    ///< SQLite's extended result code (for a server's failure, the nearest one); 0 when nothing failed
    QString message; ///< SQLite's or the server's own text for it, in English (its first line)
    int systemErrno = 0; ///< the system's error number behind it (errno), 0 when none
    QString fileName;    ///< the database file's name without its folder
    QString sqlState;    ///< a shared database's SQLSTATE ("08006": not reached or lost); empty for SQLite
    QString host;        ///< a shared database's host as the connection names it, or its socket folder
};

/// The cause of error in the user's words: one short sentence, translated in the "Verdalo" context, for a
/// lock held elsewhere, a full disk, a read-only file or folder, a damaged file or a read or write error of
/// the disk, a shared database that cannot be reached; SQLite's or the server's own message for anything
/// else. Empty when nothing failed.
QString causeText(const DbError& error);

/// Whether error is a lock held by another connection that did not clear within the budget.
bool isLockError(const DbError& error);

/// message with the cause of error on a line of its own after it; message alone when nothing failed.
QString withCause(const QString& message, const DbError& error);

/// The trace line for error: "SQLite error <code> (<message>)", e.g. "SQLite error 5 (database is locked)",
/// or "PostgreSQL error <SQLSTATE> (<message>)" for a shared database.
QString errorTraceLine(const DbError& error);

/// Loads the shared-database module (the PostgreSQL client library and the two dozen libraries it brings)
/// and connects to connection on a thread of its own, so that the first openShared() of that connection
/// takes this one, waiting for it if need be, instead of connecting itself; a connection that failed there
/// is that openShared()'s failure. Only the first call does anything; openShared() needs no call of it.
void connectSharedAside(const QString& connection);

/// Where a Database is open, for another thread to open a connection of its own to the same database.
struct DatabaseAddress {
    QString target; ///< the file's full path, or the shared database's connection string
    bool shared = false;
    bool isEmpty() const { return target.isEmpty(); }
};

/// The one connection to timer.dat, or to a shared database on a PostgreSQL server (openShared), used by one
/// thread at a time (SQLite takes no lock of its own around each call on it; another thread opens a Database
/// of its own). Values are bound to a statement's placeholders in order: integer variants as integers, a
/// null variant as NULL, a double as a real, a QByteArray as a blob (bytea), everything else as text.
/// Statements run in autocommit mode unless a Transaction is open; queries are Query objects, as many alive
/// at once as needed. A shared database's statements use "?" and "?N" placeholders too (sqlFor() gives
/// the text for the backend in use); its results read as SQLite's would (integers and booleans as integers,
/// floating and numeric as reals, bytea as blobs, the rest as text).
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Opens an existing file for reading and writing; never creates it. Waits up to 20000 ms for a lock
    /// held elsewhere before an operation fails. Closes any earlier connection first.
    [[nodiscard]] bool open(const QString& fileName);

    /// Opens an existing file for reading only, to look at a database that is not ours yet.
    [[nodiscard]] bool openReadOnly(const QString& fileName);

    /// Releases the connection; later operations fail until open() again. A Query still alive keeps
    /// working on it until it goes.
    void close();

    /// Connects to a shared database on a PostgreSQL server: connection is a libpq connection URI or
    /// "service=name". Loads the shared-database module first (a missing one fails with its reason as the last
    /// error). Reaching the server takes at most 5 s unless connection sets connect_timeout. Closes any
    /// earlier connection first.
    [[nodiscard]] bool openShared(const QString& connection);

    /// Opens another connection to the database at address (read-only for a file).
    [[nodiscard]] bool openReadOnly(const DatabaseAddress& address);

    bool isOpen() const { return m_db != nullptr || m_shared != nullptr; }

    /// Whether the connection is to a shared database.
    bool isShared() const { return m_shared != nullptr; }

    /// sqlite, or postgresql on a shared database: a statement in the dialect of the backend in use.
    QString sqlFor(const QString& sqlite, const QString& postgresql) const { return m_shared ? postgresql : sqlite; }

    /// The open file's full path, for another thread's connection to the same file; empty when not open or
    /// shared.
    QString path() const;

    /// Where the connection is open, for another thread's connection (openReadOnly); empty when not open.
    DatabaseAddress address() const;

    /// Runs one statement to completion. When expandedSql is given it receives the statement with its
    /// values filled in (the plain text when it could not be prepared).
    [[nodiscard]] bool execute(const QString& sql, const QVariantList& values = {}, QString* expandedSql = nullptr);

    /// Runs several statements separated by semicolons, with no values; for building fixtures and tools.
    [[nodiscard]] bool executeScript(const QString& sql);

    /// sql with values filled in as execute() and Query report it, without running it: for tracing a
    /// statement as it reads while a narrower one runs in its place.
    QString expandedSql(const QString& sql, const QVariantList& values = {});

    /// Copies the database (a file only), as this connection reads it (its -wal included), page for page into a new
    /// file at fileName, waiting up to the lock budget for a lock held elsewhere. False when it could not be read whole
    /// or fileName could not be written; a file left then is incomplete.
    [[nodiscard]] bool copyTo(const QString& fileName);

    /// The row id of the last row inserted on this connection, 0 when none. On a shared database, the id
    /// the last statement run by execute() returned (an INSERT's "RETURNING id").
    qint64 lastInsertRowId() const;

    /// The last failure of an open, prepare, bind, step or exec on this connection, its queries' and
    /// transactions' too (without a connection: code SQLITE_MISUSE, "the database is not open"). Kept
    /// through later successes until the next failure, a successful open() or clearLastError().
    const DbError& lastError() const { return m_lastError; }

    /// Keeps a conflict the caller found itself (rows someone else changed meanwhile) as the last error:
    /// SQLSTATE 40001, as the server's serialization failures, with message (English) for the trace.
    void keepConflict(const QString& message);

    /// Forgets the kept error, so that lastError() then names only what fails afterwards.
    void clearLastError() { m_lastError = {}; }

    /// Traces the kept error as errorTraceLine() writes it; nothing when nothing failed.
    void traceLastError() const;

    /// A shared database only: LISTENs on channel from now on, and again whenever the connection is made
    /// again. False on a file, or when the server refused it (lastError()).
    [[nodiscard]] bool listen(const QString& channel);

    /// The shared connection's socket, to watch for notifications from the event loop; -1 on a file or
    /// without a connection.
    int notificationSocket() const;

    /// The payloads of the notifications other connections sent since the last call (our own are left out).
    /// connectionLost, when given, is set when the connection was found lost: its socket says nothing more
    /// until an operation makes it again.
    QStringList takeNotifications(bool* connectionLost = nullptr);

    /// awake is called when takeNotifications() has something a watched socket would not show (a
    /// notification read along with a statement's results), and reconnected after the connection was made
    /// again (a new socket; what others did meanwhile was not told). Both may come in the middle of an
    /// operation: they only note it. closed is called as close() lets the connection go (its socket with it).
    /// Empty functions stop them.
    void setNotificationHandlers(std::function<void()> awake, std::function<void()> reconnected,
                                 std::function<void()> closed = {});

    /// How long one statement, or one Transaction with everything in it, waits for a lock held by
    /// another connection before it fails: 20000 ms unless a test sets less.
    void setLockWaitMs(int ms);
    int lockWaitMs() const { return m_lockWaitMs; }

private:
    friend class Query;
    friend class Transaction;
    friend class LockBudget;
    static int onBusy(void* self, int attempt);
    bool openWith(const QString& fileName, int flags);
    sqlite3_stmt* prepare(const QString& sql, const QVariantList& values, QString* expandedSql);
    void keepError(sqlite3* handle);
    void keepNoConnection();
    void keepSharedError();
    std::unique_ptr<shared::Rows> sharedQuery(const QString& sql, const QVariantList& values, QString* expandedSql);

    sqlite3* m_db = nullptr;
    std::unique_ptr<shared::Connection> m_shared;
    QString m_connection; ///< the shared database's connection string
    qint64 m_sharedInsertId = 0;
    QString m_fileName;
    DbError m_lastError;
    int m_lockWaitMs = 20000;
    qint64 m_statementDeadline = 0; ///< steady-clock ms: when the statement waiting now gives up
    qint64 m_actionDeadline = 0;    ///< the same for the open Transaction; 0 when there is none
    int m_transactionDepth = 0;
    std::function<void()> m_awake;
    std::function<void()> m_reconnected;
    std::function<void()> m_closed;
};

/// One query, prepared on construction and finalized on destruction; read row by row with next(). Its
/// failures are kept as its Database's last error, so the Database must outlive it.
class Query {
public:
    /// Prepares sql with values bound; isValid() is false for invalid SQL, a missing table or no
    /// connection. When expandedSql is given it receives the statement with its values filled in.
    Query(Database& db, const QString& sql, const QVariantList& values = {}, QString* expandedSql = nullptr);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool isValid() const { return m_stmt != nullptr || m_rows != nullptr; }

    /// Moves to the next row; false when there are no more rows, the query is not valid, or the step
    /// failed (see failed()). A query that has run out stays so.
    bool next();

    /// Whether the last step failed (a lock that did not clear in time, a damaged page) rather than ran
    /// out of rows: what a look-up needs to tell "not there" from "could not look".
    bool failed() const { return m_failed; }

    /// The value of column (from 0) in the current row as text; empty for NULL or when there is no row.
    QString text(int column) const;

    /// The same text as the UTF-8 bytes SQLite holds, before text() decodes them (a blob's bytes as they are);
    /// valid until the next step. For a reader that hands the text on without looking at it.
    QByteArrayView utf8(int column) const;

    /// The value of column (from 0) in the current row as a 64-bit integer; 0 for NULL or no row.
    qint64 int64(int column) const;

    /// Whether the value of column (from 0) in the current row is stored as an integer, so that int64()
    /// gives exactly the number its text() spells; false for NULL, text, real, blob or no row.
    bool isInteger(int column) const;

    /// The value of column (from 0) in the current row with its storage class: an integer as qlonglong, a
    /// real as double, a text as QString, a blob as QByteArray, NULL (or no row) as a null QVariant. What
    /// binding it again stores unchanged.
    QVariant value(int column) const;

    /// The number of columns, 0 when the query is not valid.
    int columnCount() const;

private:
    Database* m_owner;
    sqlite3_stmt* m_stmt = nullptr;
    std::unique_ptr<shared::Rows> m_rows; ///< a shared database's rows, instead of m_stmt
    bool m_hasRow = false;
    bool m_exhausted = false;
    bool m_failed = false;
};

/// Statements that together wait at most one lock budget for a lock held elsewhere, as one Transaction's do,
/// without a transaction: start-up's reads before any window, so a lock elsewhere holds the start up for
/// one budget, not one per statement. Inside a running budget or Transaction it changes nothing.
class LockBudget {
public:
    explicit LockBudget(Database& db);
    ~LockBudget();
    LockBudget(const LockBudget&) = delete;
    LockBudget& operator=(const LockBudget&) = delete;

private:
    Database& m_db;
    bool m_owner = false;
};

/// One user action on the database: begins a transaction on construction (taking the write lock at once,
/// so a lock elsewhere is met at the start and the action's statements share one wait of the lock budget)
/// and rolls it back on destruction unless commit() succeeded. A Transaction begun inside another is a
/// savepoint of it: its rollback undoes only its own statements. The rollback leaves the Database's last
/// error as the failure that caused it.
class Transaction {
public:
    enum class Isolation {
        Default,      ///< SQLite's, which is serializable; a shared database's read committed
        Serializable, ///< what a report needs: every read sees one state of the data
    };

    explicit Transaction(Database& db, Isolation isolation = Isolation::Default);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    /// Whether the transaction could be begun.
    bool isActive() const { return m_active; }

    /// Commits; false (and rolled back on destruction) when it was not begun or the commit failed.
    [[nodiscard]] bool commit();

private:
    Database& m_db;
    bool m_active = false;
    bool m_outermost = false;
    bool m_ownsDeadline = false; ///< the outermost one, unless it runs inside a LockBudget
    QString m_savepoint;
};

} // namespace store
