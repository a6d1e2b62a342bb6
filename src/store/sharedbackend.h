#pragma once

// The seam between store::Database and the shared-database module, which store::Database loads at
// openShared() so that the program links no client library of its own for it. Both sides are built from this
// header by the same compiler; the module names its version, and a module of another version is not used.

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace store::shared {

inline constexpr int interfaceVersion = 2;

/// What the server or the client library said about a failure.
struct Failure {
    QString sqlState; ///< the SQLSTATE; "08006" when the server could not be reached or the connection was lost
    QString message;  ///< the first line of the message, in English
};

/// A notification another connection sent on a channel this one listens on.
struct Notification {
    QString channel;
    QString payload;
};

/// The rows of one statement, read one at a time as they arrive.
class Rows {
public:
    virtual ~Rows() = default;
    /// 1: a row is current; 0: no more rows; -1: the read failed (failure()).
    virtual int next() = 0;
    virtual QString text(int column) const = 0;
    /// The text of column as the server sent it, UTF-8; valid until the next next().
    virtual QByteArrayView utf8(int column) const = 0;
    virtual qint64 int64(int column) const = 0;
    virtual bool isInteger(int column) const = 0;
    virtual QVariant value(int column) const = 0;
    virtual int columnCount() const = 0;
    virtual Failure failure() const = 0;
};

/// One connection to a server.
class Connection {
public:
    virtual ~Connection() = default;
    /// Connects with a connection URI or key=value string; false with lastFailure() when it cannot.
    virtual bool open(const QString& connection) = 0;
    /// The host as the connection names it, or the socket folder.
    virtual QString host() const = 0;
    /// Sends sql ("$N" placeholders) with values bound and waits for its first row; null when it failed.
    virtual std::unique_ptr<Rows> query(const QString& sql, const QVariantList& values) = 0;
    /// Runs sql to completion; returnedId receives the first column of its first row, if it gave one.
    virtual bool execute(const QString& sql, const QVariantList& values, qint64* returnedId) = 0;
    /// Runs several statements with no values.
    virtual bool executeScript(const QString& sql) = 0;
    /// Whether a transaction is open, or was open when the connection was lost.
    virtual bool inTransaction() const = 0;
    /// How long a statement waits for a lock: the server's lock_timeout, kept through reconnections.
    virtual void setLockTimeout(int ms) = 0;
    virtual Failure lastFailure() const = 0;
    /// LISTENs on channel now and again on every reconnection.
    virtual bool listen(const QString& channel) = 0;
    /// The connection's socket, to watch for what the server sends unasked; -1 without a connection.
    virtual int socket() const = 0;
    /// Reads what the server sent meanwhile and appends the notifications of other connections (our own
    /// are left out); false when the connection is lost, so that its socket is not worth watching.
    virtual bool takeNotifications(std::vector<Notification>& out) = 0;
    /// Called after the connection was made again: its socket is a new one, and what others did meanwhile
    /// was never told.
    virtual void setReconnected(std::function<void()> reconnected) = 0;
    /// Called when a statement read a notification of another connection along with its own results, so that
    /// the socket shows nothing new for it: takeNotifications() gives it.
    virtual void setNotified(std::function<void()> notified) = 0;
};

} // namespace store::shared

/// The module's one entry: a new connection, or null when the module was built for another interfaceVersion.
extern "C" using VerdaloSharedConnectionFactory = store::shared::Connection * (*)(int interfaceVersion);
