// The shared-database module: store::shared::Connection over libpq, loaded by store::Database only when a
// shared database is set.

#include "store/sharedbackend.h"

#include <libpq-fe.h>

#include <QByteArray>

#include <deque>
#include <functional>
#include <vector>

namespace {

using store::shared::Failure;

// Type OIDs of the server's built-in types, as pg_type lists them.
constexpr Oid boolOid = 16;
constexpr Oid byteaOid = 17;
constexpr Oid int8Oid = 20;
constexpr Oid int2Oid = 21;
constexpr Oid int4Oid = 23;
constexpr Oid float4Oid = 700;
constexpr Oid float8Oid = 701;
constexpr Oid numericOid = 1700;

// The SQLSTATE of a failed connection, used where the server gave no state of its own.
const QString unreachableState = QStringLiteral("08006");

// A null message gives an empty text. "ERROR: a" followed by a line "DETAIL: b" gives "ERROR: a".
QString firstLine(const char* message)
{
    QString text = QString::fromUtf8(message ? message : "").trimmed();
    const qsizetype end = text.indexOf(u'\n');
    return end < 0 ? text : text.left(end).trimmed();
}

// bool counts as an integer, so that value() gives 1 or 0 for it instead of a text.
bool isIntegerType(Oid type)
{
    return type == int2Oid || type == int4Oid || type == int8Oid || type == boolOid;
}

// The values as libpq takes them: integers and texts as text the server reads by the column they meet (so
// an integer fits a text column as SQLite lets it), doubles as float8, byte arrays as bytea in binary.
struct Parameters {
    // Owns the bytes that values points into, so a Parameters must live until libpq has taken the
    // statement. The other four vectors run in parallel, one entry for each parameter.
    std::vector<QByteArray> storage;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<Oid> types;

    explicit Parameters(const QVariantList& list)
    {
        storage.reserve(size_t(list.size()));
        for (const QVariant& v : list) {
            // Type 0 leaves the server to infer the type from where the parameter stands. Format 0
            // is text and 1 is binary.
            Oid type = 0;
            int format = 0;
            bool null = false;
            switch (v.typeId()) {
            case QMetaType::Bool:
                storage.push_back(v.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::Short:
            case QMetaType::UShort:
                storage.push_back(QByteArray::number(v.toLongLong()));
                break;
            case QMetaType::Double:
                type = float8Oid;
                // 17 significant digits bring a double back exactly: 0.1 goes as
                // 0.10000000000000001.
                storage.push_back(QByteArray::number(v.toDouble(), 'g', 17));
                break;
            case QMetaType::QByteArray:
                type = byteaOid;
                // Binary takes its size from lengths, so zero bytes inside the array get through;
                // for text libpq ignores the length and stops at the first zero.
                format = 1;
                storage.push_back(v.toByteArray());
                break;
            default:
                null = v.isNull();
                storage.push_back(null ? QByteArray() : v.toString().toUtf8());
                break;
            }
            // A variant can have a type and still hold no value. That goes as SQL NULL too, which
            // libpq reads from a null pointer, not as 0 or an empty text.
            if (v.isNull())
                null = true;
            values.push_back(null ? nullptr : storage.back().constData());
            lengths.push_back(int(storage.back().size()));
            formats.push_back(format);
            types.push_back(type);
        }
    }
    int count() const { return int(values.size()); }
};

class Session;

// The rows of one query, read from the connection one at a time. Three rows arrive as three
// single-row results, then an empty result, then null; next() gives 1, 1, 1 and 0. While rows are
// still to come the session points here, so that ready() can call drain() and free the connection
// for another statement; next() then serves the drained rows from memory in the same order.
class PgRows final : public store::shared::Rows {
public:
    // Takes over first and clears it; session must have no other rows streaming.
    PgRows(std::shared_ptr<Session> session, PGresult* first);
    ~PgRows() override;

    int next() override;
    QString text(int column) const override;
    // The view points into the current row and is good only until next() or the destructor clears
    // it.
    QByteArrayView utf8(int column) const override;
    qint64 int64(int column) const override;
    bool isInteger(int column) const override;
    QVariant value(int column) const override;
    int columnCount() const override { return m_columns; }
    Failure failure() const override { return m_failure; }

    // Reads every row still on the connection into memory, so that another statement can be sent.
    void drain();

private:
    // The next result from the connection: a row, or the end (null) after reading what follows it.
    PGresult* fetch();
    // The readers ask this first, so a NULL, a column out of range, or a call before the first row
    // or after the last gives an empty value or 0.
    bool has(int column) const
    {
        return m_current && column >= 0 && column < m_columns && !PQgetisnull(m_current, 0, column);
    }

    // Shared, so the connection stays open while rows are still being read, even if the
    // PgConnection is gone.
    std::shared_ptr<Session> m_session;
    std::deque<PGresult*> m_pending;
    PGresult* m_current = nullptr;
    int m_columns = 0;
    bool m_streaming = true;
    // Kept apart from m_current because drain() can meet the failure while good rows still wait:
    // next() hands those out first and gives -1 after them.
    bool m_failed = false;
    Failure m_failure;
};

// The libpq connection and what has to outlast a single statement: the settings to restore after a
// reconnection, the state of the transaction, the last failure and the notifications not yet
// taken. A statement goes through ready(), is sent, has its results read to the end, then fail()
// if it failed, and noteTransaction(). fail() must come before noteTransaction(), because it
// relies on the transaction state from before the statement.
class Session {
public:
    ~Session()
    {
        if (m_conn)
            PQfinish(m_conn);
    }

    bool open(const QString& connection)
    {
        m_connection = connection.toUtf8();
        m_host = hostOf(m_connection);
        // The URI's own settings come after ours and win over them.
        const char* keys[] = {"connect_timeout",           "keepalives",       "keepalives_idle",
                              "keepalives_interval",       "keepalives_count", "tcp_user_timeout",
                              "fallback_application_name", "dbname",           nullptr};
        // Pairs with keys by position, both ended by null. Connecting gives up after 5 seconds; an
        // idle link is probed after 5 seconds and then every 2; tcp_user_timeout is in
        // milliseconds, so sent data may stay unacknowledged for 10 seconds. The 1 in the call
        // below lets dbname hold a whole URI or connection string.
        const char* values[] = {"5", "1", "5", "2", "2", "10000", "verdalo", m_connection.constData(), nullptr};
        m_conn = PQconnectdbParams(keys, values, 1);
        if (PQstatus(m_conn) != CONNECTION_OK) {
            m_failure = {unreachableState, firstLine(PQerrorMessage(m_conn))};
            return false;
        }
        if (m_host.isEmpty())
            m_host = QString::fromUtf8(PQhost(m_conn));
        PQsetClientEncoding(m_conn, "UTF8");
        return applySettings();
    }

    QString host() const { return m_host; }
    const Failure& failure() const { return m_failure; }

    // Before anything is sent: the rows a Query still reads come off the connection, and a connection that
    // was lost is made again (never within a transaction it took with it).
    bool ready()
    {
        // libpq takes no new statement while results are unread. This comes first also because
        // draining may be what finds the connection lost, which the next check must see.
        if (m_streaming)
            m_streaming->drain();
        // Reconnecting here would run the rest of a transaction without its beginning, so
        // statements are refused, with the first cause repeated, until endsLostTransaction() sees
        // the ROLLBACK.
        if (m_lostTransaction) {
            m_failure = {unreachableState, m_lostMessage};
            return false;
        }
        if (PQstatus(m_conn) == CONNECTION_OK)
            return true;
        PQreset(m_conn);
        if (PQstatus(m_conn) != CONNECTION_OK) {
            m_failure = {unreachableState, firstLine(PQerrorMessage(m_conn))};
            return false;
        }
        // The lock timeout and the LISTENs belong to the server session and went with the old
        // connection.
        if (!applySettings())
            return false;
        // Runs before the statement that found the connection lost. Notifications sent while there
        // was no connection do not arrive later, so this call tells the owner that some may have
        // been missed.
        if (m_reconnected)
            m_reconnected();
        return true;
    }

    // The result's failure kept, and a lost connection noted.
    void fail(const PGresult* result)
    {
        // result may be null, when libpq could not send or receive at all; the message then comes
        // from the connection.
        const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        const bool lost = PQstatus(m_conn) != CONNECTION_OK;
        m_failure.sqlState = state && *state ? QString::fromLatin1(state) : unreachableState;
        m_failure.message = firstLine(primary ? primary : PQerrorMessage(m_conn));
        if (lost && !state)
            m_failure.sqlState = unreachableState;
        // Uses the state noted earlier, since libpq reports an unknown transaction state once the
        // connection is bad.
        if (lost && m_inTransaction) {
            m_lostTransaction = true;
            m_lostMessage = m_failure.message;
        }
    }

    // The caller clears the result, which can be null. Values come back as text, and sql must be a
    // single statement.
    PGresult* run(const QByteArray& sql, const QVariantList& values)
    {
        const Parameters p(values);
        return PQexecParams(m_conn, sql.constData(), p.count(), p.types.data(), p.values.data(), p.lengths.data(),
                            p.formats.data(), 0);
    }

    // A statement that ends the transaction a lost connection took with it: nothing is left to end.
    bool endsLostTransaction(const QByteArray& sql)
    {
        if (!m_lostTransaction)
            return false;
        const QByteArray word = sql.trimmed().left(8).toUpper();
        if (word.startsWith("ROLLBACK") || word.startsWith("RELEASE")) {
            // Only a full ROLLBACK ends the lost state. "ROLLBACK TO SAVEPOINT a" and "RELEASE a"
            // are answered as done while the outer transaction stays lost. A COMMIT is not
            // matched, so ready() refuses it and the caller learns that the work was not saved.
            if (!sql.toUpper().contains(" TO ") && word.startsWith("ROLLBACK"))
                m_lostTransaction = false;
            return true;
        }
        return false;
    }

    // Also where a statement has ended: a notification read along with its results is kept for
    // takeNotifications(), since the socket will not show it again.
    void noteTransaction()
    {
        // Call this only once all results are read: a statement still running counts as active,
        // which is not idle either.
        m_inTransaction = PQtransactionStatus(m_conn) != PQTRANS_IDLE;
        if (collect() && m_notified)
            m_notified();
    }

    // The notifications libpq has read, our own left out; whether any was kept.
    bool collect()
    {
        // Asked for on each call, as a reconnection gets another server process.
        const int ours = PQbackendPID(m_conn);
        bool kept = false;
        while (PGnotify* n = PQnotifies(m_conn)) {
            if (n->be_pid != ours) {
                m_held.push_back({QString::fromUtf8(n->relname), QString::fromUtf8(n->extra)});
                kept = true;
            }
            PQfreemem(n);
        }
        return kept;
    }

    PGconn* m_conn = nullptr;
    // Not owned: the PgRows whose rows are still on the connection, or null. It sets this in its
    // constructor and clears it when its last result is read.
    PgRows* m_streaming = nullptr;
    int m_lockTimeoutMs = 20000;
    bool m_inTransaction = false;
    bool m_lostTransaction = false;
    QString m_lostMessage;
    Failure m_failure;
    // Already quoted as identifiers, ready to be put into a LISTEN.
    std::vector<QByteArray> m_channels;
    std::function<void()> m_reconnected;
    std::function<void()> m_notified;
    std::vector<store::shared::Notification> m_held;

private:
    static QString hostOf(const QByteArray& connection)
    {
        QString host;
        char* error = nullptr;
        if (PQconninfoOption* options = PQconninfoParse(connection.constData(), &error)) {
            for (PQconninfoOption* o = options; o->keyword; ++o) {
                // host wins over hostaddr in whichever order libpq lists them: it overwrites,
                // while hostaddr fills in only when nothing is there yet.
                if (o->val && *o->val && qstrcmp(o->keyword, "host") == 0)
                    host = QString::fromUtf8(o->val);
                else if (o->val && *o->val && qstrcmp(o->keyword, "hostaddr") == 0 && host.isEmpty())
                    host = QString::fromUtf8(o->val);
            }
            PQconninfoFree(options);
        }
        PQfreemem(error);
        return host;
    }

    bool applySettings()
    {
        QByteArray sql = "SET lock_timeout = " + QByteArray::number(m_lockTimeoutMs);
        for (const QByteArray& channel : m_channels)
            sql += "; LISTEN " + channel;
        // PQexec() takes several statements in one text, such as SET followed by a LISTEN for each
        // channel, in one round trip; PQexecParams() would refuse them.
        PGresult* result = PQexec(m_conn, sql.constData());
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        if (!ok)
            fail(result);
        PQclear(result);
        return ok;
    }

    QByteArray m_connection;
    QString m_host;
};

PgRows::PgRows(std::shared_ptr<Session> session, PGresult* first) : m_session(std::move(session))
{
    // Kept now, because columnCount() must still answer when there is no current row. Even a
    // result without rows has its columns.
    m_columns = PQnfields(first);
    if (PQresultStatus(first) == PGRES_SINGLE_TUPLE) {
        m_pending.push_back(first);
        m_session->m_streaming = this;
    } else {
        // No rows: the end has come already, and what follows it is read now.
        PQclear(first);
        while (PGresult* rest = PQgetResult(m_session->m_conn))
            PQclear(rest);
        m_streaming = false;
        m_session->noteTransaction();
    }
}

PgRows::~PgRows()
{
    PQclear(m_current);
    for (PGresult* r : m_pending)
        PQclear(r);
    // The rest of the rows still comes: read and dropped, since the connection takes nothing else meanwhile.
    while (m_streaming) {
        // fetch() clears m_streaming at the end or on a failure, so this loop ends on a lost
        // connection too. PQclear() accepts the null that comes last.
        PGresult* r = fetch();
        PQclear(r);
    }
}

PGresult* PgRows::fetch()
{
    PGresult* r = PQgetResult(m_session->m_conn);
    if (r && PQresultStatus(r) == PGRES_SINGLE_TUPLE)
        return r;
    // The end of the rows, or the failure that ended them; the connection is free after what follows.
    if (r && PQresultStatus(r) != PGRES_TUPLES_OK) {
        m_session->fail(r);
        m_failure = m_session->failure();
        m_failed = true;
    } else if (!r && PQstatus(m_session->m_conn) != CONNECTION_OK) {
        // A null result normally means the end; with a bad connection it means the rows were cut
        // short, which must not pass for a complete answer.
        m_session->fail(nullptr);
        m_failure = m_session->failure();
        m_failed = true;
    }
    PQclear(r);
    // libpq counts the statement as finished only once PQgetResult() has given null.
    while (PGresult* rest = PQgetResult(m_session->m_conn))
        PQclear(rest);
    m_streaming = false;
    m_session->m_streaming = nullptr;
    // Comes last because it may call m_notified: m_streaming is cleared by then, here and in the
    // session, so a statement sent from there does not try to drain these rows again.
    m_session->noteTransaction();
    return nullptr;
}

void PgRows::drain()
{
    while (m_streaming)
        if (PGresult* r = fetch())
            m_pending.push_back(r);
}

int PgRows::next()
{
    PQclear(m_current);
    m_current = nullptr;
    // Drained rows came before anything still on the connection, so they go first.
    if (!m_pending.empty()) {
        m_current = m_pending.front();
        m_pending.pop_front();
    } else if (m_streaming) {
        m_current = fetch();
    }
    if (m_current)
        return 1;
    return m_failed ? -1 : 0;
}

QString PgRows::text(int column) const
{
    if (!has(column))
        return {};
    const char* v = PQgetvalue(m_current, 0, column);
    // Results are in text format, where a bool arrives as t or f; it is given as 1 or 0, the way
    // it was sent.
    if (PQftype(m_current, column) == boolOid)
        return *v == 't' ? QStringLiteral("1") : QStringLiteral("0");
    return QString::fromUtf8(v, PQgetlength(m_current, 0, column));
}

QByteArrayView PgRows::utf8(int column) const
{
    if (!has(column))
        return {};
    if (PQftype(m_current, column) == boolOid)
        return *PQgetvalue(m_current, 0, column) == 't' ? QByteArrayView("1") : QByteArrayView("0");
    return QByteArrayView(PQgetvalue(m_current, 0, column), PQgetlength(m_current, 0, column));
}

qint64 PgRows::int64(int column) const
{
    if (!has(column))
        return 0;
    const char* v = PQgetvalue(m_current, 0, column);
    const Oid type = PQftype(m_current, column);
    if (type == boolOid)
        return *v == 't' ? 1 : 0;
    // toLongLong() gives 0 for a text with a fraction, so these go through double and are cut
    // toward zero: 2.75 gives 2.
    if (type == float4Oid || type == float8Oid || type == numericOid)
        return qint64(QByteArray(v).toDouble());
    return QByteArray::fromRawData(v, PQgetlength(m_current, 0, column)).toLongLong();
}

bool PgRows::isInteger(int column) const
{
    return has(column) && isIntegerType(PQftype(m_current, column));
}

QVariant PgRows::value(int column) const
{
    if (!has(column))
        return {};
    const Oid type = PQftype(m_current, column);
    if (isIntegerType(type))
        return QVariant(qlonglong(int64(column)));
    if (type == float4Oid || type == float8Oid || type == numericOid)
        return QVariant(QByteArray(PQgetvalue(m_current, 0, column)).toDouble());
    if (type == byteaOid) {
        size_t length = 0;
        // bytea arrives escaped as text, so the value for the two bytes AB reads \x4142 and is
        // decoded here; text() and utf8() give the escaped form. libpq allocates the decoded
        // bytes, hence the copy and PQfreemem().
        unsigned char* bytes =
            PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(m_current, 0, column)), &length);
        QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return QVariant(out);
    }
    return QVariant(text(column));
}

class PgConnection final : public store::shared::Connection {
public:
    bool open(const QString& connection) override { return m_session->open(connection); }
    QString host() const override { return m_session->host(); }

    // Null means failure, with the cause in lastFailure(); a query without rows still gives a
    // PgRows. The first result is awaited here, so an SQL error shows at once, while one that
    // comes after some rows shows in next().
    std::unique_ptr<store::shared::Rows> query(const QString& sql, const QVariantList& values) override
    {
        if (!m_session->ready())
            return nullptr;
        const QByteArray text = sql.toUtf8();
        const Parameters p(values);
        if (!PQsendQueryParams(m_session->m_conn, text.constData(), p.count(), p.types.data(), p.values.data(),
                               p.lengths.data(), p.formats.data(), 0)) {
            m_session->fail(nullptr);
            return nullptr;
        }
        // Works only between sending and the first PQgetResult(). Without it libpq would gather
        // the whole answer in memory first.
        PQsetSingleRowMode(m_session->m_conn);
        PGresult* first = PQgetResult(m_session->m_conn);
        const ExecStatusType status = PQresultStatus(first);
        if (first && (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK))
            return std::make_unique<PgRows>(m_session, first);
        m_session->fail(first);
        PQclear(first);
        while (PGresult* rest = PQgetResult(m_session->m_conn))
            PQclear(rest);
        m_session->noteTransaction();
        return nullptr;
    }

    // returnedId receives the first column of the first row, as from INSERT ... RETURNING id, and
    // is left as it was when no row comes back.
    bool execute(const QString& sql, const QVariantList& values, qint64* returnedId) override
    {
        const QByteArray text = sql.toUtf8();
        // Must come before ready(), which refuses everything while a transaction is lost.
        if (m_session->endsLostTransaction(text)) {
            m_session->noteTransaction();
            return true;
        }
        if (!m_session->ready())
            return false;
        // The server ends an aborted transaction's COMMIT as a rollback: that is a failure, and its cause is
        // the failure that aborted it.
        if (PQtransactionStatus(m_session->m_conn) == PQTRANS_INERROR) {
            const QByteArray word = text.trimmed().left(7).toUpper();
            // Nothing is sent, so the server's transaction is still aborted and the caller has to
            // send a ROLLBACK.
            if (word.startsWith("COMMIT") || word.startsWith("RELEASE"))
                return false;
        }
        PGresult* result = m_session->run(text, values);
        const ExecStatusType status = PQresultStatus(result);
        const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        if (!ok)
            m_session->fail(result);
        else if (returnedId && status == PGRES_TUPLES_OK && PQntuples(result) > 0 && PQnfields(result) > 0)
            *returnedId = QByteArray(PQgetvalue(result, 0, 0)).toLongLong();
        PQclear(result);
        // Noted after the failure, so a connection lost in a transaction is known as such.
        if (ok || PQstatus(m_session->m_conn) == CONNECTION_OK)
            m_session->noteTransaction();
        return ok;
    }

    bool executeScript(const QString& sql) override
    {
        if (!m_session->ready())
            return false;
        // Unlike execute(), sql may hold several statements but no parameters. The server stops at
        // the first that fails, and the result is that of the last one run.
        PGresult* result = PQexec(m_session->m_conn, sql.toUtf8().constData());
        const ExecStatusType status = PQresultStatus(result);
        const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        if (!ok)
            m_session->fail(result);
        PQclear(result);
        if (ok || PQstatus(m_session->m_conn) == CONNECTION_OK)
            m_session->noteTransaction();
        return ok;
    }

    // A lost transaction still counts as open, so that the caller goes on to end it.
    bool inTransaction() const override { return m_session->m_inTransaction || m_session->m_lostTransaction; }

    void setLockTimeout(int ms) override
    {
        if (ms == m_session->m_lockTimeoutMs)
            return;
        // Kept before it is sent: execute() may have to reconnect first, and applySettings() then
        // already uses the new value.
        m_session->m_lockTimeoutMs = ms;
        execute(QStringLiteral("SET lock_timeout = ") + QString::number(ms), {}, nullptr);
    }

    Failure lastFailure() const override { return m_session->failure(); }

    bool listen(const QString& channel) override
    {
        const QByteArray utf8 = channel.toUtf8();
        // Quoting keeps the letter case and allows any character in the name; unquoted, the server
        // would fold it to lower case.
        char* quoted = PQescapeIdentifier(m_session->m_conn, utf8.constData(), size_t(utf8.size()));
        if (!quoted) {
            m_session->fail(nullptr);
            return false;
        }
        const QByteArray identifier(quoted);
        PQfreemem(quoted);
        if (!execute(QStringLiteral("LISTEN ") + QString::fromUtf8(identifier), {}, nullptr))
            return false;
        // Added only once the server has accepted it, since applySettings() repeats each of these
        // after a reconnection and fails if one is refused.
        m_session->m_channels.push_back(identifier);
        return true;
    }

    int socket() const override
    {
        // A reconnection opens another socket, so a descriptor got earlier must be asked for
        // again.
        return PQstatus(m_session->m_conn) == CONNECTION_OK ? PQsocket(m_session->m_conn) : -1;
    }

    bool takeNotifications(std::vector<store::shared::Notification>& out) override
    {
        PGconn* conn = m_session->m_conn;
        // PQconsumeInput() reads what has arrived without waiting. The status is looked at again
        // because that read is often what finds the connection closed.
        const bool alive = PQstatus(conn) == CONNECTION_OK && PQconsumeInput(conn) && PQstatus(conn) == CONNECTION_OK;
        if (!alive) {
            // What was held before the loss is still handed over, though false is returned. No
            // reconnection is tried here; the next statement does that through ready().
            out.insert(out.end(), m_session->m_held.begin(), m_session->m_held.end());
            m_session->m_held.clear();
            return false;
        }
        m_session->collect();
        out.insert(out.end(), m_session->m_held.begin(), m_session->m_held.end());
        m_session->m_held.clear();
        return true;
    }

    void setReconnected(std::function<void()> reconnected) override
    {
        m_session->m_reconnected = std::move(reconnected);
    }

    void setNotified(std::function<void()> notified) override { m_session->m_notified = std::move(notified); }

private:
    std::shared_ptr<Session> m_session = std::make_shared<Session>();
};

} // namespace

// C linkage keeps the exported name plain, so it can be looked up in the loaded module. A caller
// built for another interface version gets null, as its idea of the class's virtual functions
// might not match.
extern "C" Q_DECL_EXPORT store::shared::Connection* verdalo_shared_connection(int interfaceVersion)
{
    if (interfaceVersion != store::shared::interfaceVersion)
        return nullptr;
    // Ownership passes to the caller.
    return std::make_unique<PgConnection>().release();
}
