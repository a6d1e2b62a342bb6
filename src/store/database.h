#pragma once

#include <QString>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

/// The one connection to timer.dat. Holds at most one open query at a time; statements run in autocommit
/// mode unless a Transaction is open. Values are bound to the statement's placeholders in order: integer
/// variants as integers, a null variant as NULL, everything else as text.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Opens an existing file for reading and writing; never creates it. Waits up to 20000 ms for a lock
    /// held elsewhere before an operation fails. Closes any earlier connection first.
    [[nodiscard]] bool open(const QString& fileName);

    /// Opens an existing file for reading only, to look at a database that is not ours yet.
    [[nodiscard]] bool openReadOnly(const QString& fileName);

    /// Releases the open query, if any, and the connection; later operations fail until open() again.
    void close();

    bool isOpen() const { return m_db != nullptr; }

    /// Runs one statement to completion without disturbing the open query. When expandedSql is given it
    /// receives the statement with its values filled in (the plain text when it could not be prepared).
    [[nodiscard]] bool execute(const QString& sql, const QVariantList& values = {}, QString* expandedSql = nullptr);

    /// Runs several statements separated by semicolons, with no values; for building fixtures and tools.
    [[nodiscard]] bool executeScript(const QString& sql);

    /// Discards the open query and prepares a new one; false for invalid SQL, a missing table or no
    /// connection. When expandedSql is given it receives the statement with its values filled in.
    [[nodiscard]] bool query(const QString& sql, const QVariantList& values = {}, QString* expandedSql = nullptr);

    /// Moves the open query to its next row; false when there are no more rows, no query is open, or the
    /// step failed (see stepFailed()).
    bool next();

    /// Whether the open query's last step failed (a lock that did not clear in time, a damaged page)
    /// rather than ran out of rows: what a look-up needs to tell "not there" from "could not look".
    bool stepFailed() const { return m_stepFailed; }

    /// The value of column (from 0) in the current row as text; empty for NULL or when there is no row.
    QString columnText(int column) const;

    /// The value of column (from 0) in the current row as a 64-bit integer; 0 for NULL or no row.
    qint64 columnInt64(int column) const;

    /// The number of columns of the open query, 0 when none is open.
    int columnCount() const;

    /// Releases the open query.
    void finish();

    /// The row id of the last row inserted on this connection, 0 when none.
    qint64 lastInsertRowId() const;

    /// How long one statement, or one Transaction with everything in it, waits for a lock held by
    /// another connection before it fails: 20000 ms unless a test sets less.
    void setLockWaitMs(int ms) { m_lockWaitMs = ms; }

private:
    friend class Transaction;
    static int onBusy(void* self, int attempt);
    bool openWith(const QString& fileName, int flags);
    sqlite3_stmt* prepare(const QString& sql, const QVariantList& values, QString* expandedSql);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_query = nullptr;
    bool m_hasRow = false;
    bool m_exhausted = false;
    bool m_stepFailed = false;
    int m_lockWaitMs = 20000;
    qint64 m_statementDeadline = 0; ///< steady-clock ms: when the statement waiting now gives up
    qint64 m_actionDeadline = 0;    ///< the same for the open Transaction; 0 when there is none
    int m_transactionDepth = 0;
};

/// One user action on the database: begins a transaction on construction (taking the write lock at once,
/// so a lock elsewhere is met at the start and the action's statements share one wait of the lock budget)
/// and rolls it back on destruction unless commit() succeeded. A Transaction begun inside another is a
/// savepoint of it: its rollback undoes only its own statements.
class Transaction {
public:
    explicit Transaction(Database& db);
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
    QString m_savepoint;
};

} // namespace store
