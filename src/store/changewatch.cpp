/*
 * Turns notifications on the shared database's connection into one changed() signal for each
 * burst. They are read when the watched socket has data or when the Database calls its handlers,
 * and both ways end in note(), which gathers table names in m_pending and starts m_settle. After a
 * reconnection the socket is looked up again and allTables() is noted.
 */
#include "store/changewatch.h"

#include "store/database.h"
#include "store/trace.h"

#include <QSocketNotifier>

namespace store {

ChangeWatch::ChangeWatch(Database& db, int settleMs, QObject* parent) : QObject(parent), m_db(db)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        QSet<QString> tables;
        // Emptied before the signal, so what a receiver's own work brings in gathers for the next
        // round.
        tables.swap(m_pending);
        if (!tables.isEmpty())
            Q_EMIT changed(tables);
    });
    if (!m_db.isShared())
        return;
    if (!m_db.listen(QString::fromLatin1(changesChannel))) {
        m_db.traceLastError();
        return;
    }
    // Both come in the middle of an operation on the connection: they only note what to do afterwards.
    m_db.setNotificationHandlers([this] { QMetaObject::invokeMethod(this, &ChangeWatch::take, Qt::QueuedConnection); },
                                 [this] {
                                     QMetaObject::invokeMethod(this, &ChangeWatch::watchSocket, Qt::QueuedConnection);
                                     note(allTables());
                                 },
                                 [this] { m_notifier.reset(); });
    watchSocket();
}

ChangeWatch::~ChangeWatch()
{
    // The handlers hold this object's address, and the Database lives longer.
    m_db.setNotificationHandlers({}, {});
}

QSet<QString> ChangeWatch::allTables()
{
    return {QStringLiteral("refs"), QStringLiteral("jobs"), QStringLiteral("system")};
}

void ChangeWatch::watchSocket()
{
    const int socket = m_db.notificationSocket();
    if (m_notifier && m_notifier->socket() == socket)
        return;
    m_notifier.reset();
    if (socket < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &ChangeWatch::readSocket);
}

void ChangeWatch::readSocket()
{
    bool lost = false;
    const QStringList tables = m_db.takeNotifications(&lost);
    note(QSet<QString>(tables.begin(), tables.end()));
    // A closed socket reads as ready for ever: it is left alone until an operation makes the connection again.
    if (lost) {
        trace(QStringLiteral("The shared database's connection was lost; changes show again once it is back"));
        m_notifier.reset();
    }
}

void ChangeWatch::take()
{
    const QStringList tables = m_db.takeNotifications();
    note(QSet<QString>(tables.begin(), tables.end()));
}

void ChangeWatch::note(const QSet<QString>& tables)
{
    if (tables.isEmpty())
        return;
    m_pending.unite(tables);
    // A running timer is not restarted: at 300 ms, notes at 0, 100 and 250 ms give one signal at
    // 300, and a steady stream of changes cannot put it off.
    if (!m_settle.isActive())
        m_settle.start();
}

} // namespace store
