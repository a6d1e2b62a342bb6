#include "app/singleinstance.h"

#include "tempdatahome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

using app::SingleInstance;

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondStartRaisesTheFirst();
    void otherFoldersDoNotMeet();
    void restartWaitsForTheOldOne();
    void leftoversOfACrashAreNoObstacle();
    void onlyTheOneRequestRaises_data();
    void onlyTheOneRequestRaises();
};

void TestSingleInstance::secondStartRaisesTheFirst()
{
    TempDataHome home;
    QVERIFY(QDir().mkpath(home.dataFolder()));
    SingleInstance first(home.dataFolder());
    QCOMPARE(first.claim(0), SingleInstance::Claim::First);
    QVERIFY(first.listen());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);

    SingleInstance second(home.dataFolder());
    QCOMPARE(second.claim(0), SingleInstance::Claim::AnotherRuns);
    QVERIFY(second.askToRaise(2000));
    QVERIFY(raised.wait(2000));
    QCOMPARE(raised.size(), 1);
}

void TestSingleInstance::otherFoldersDoNotMeet()
{
    TempDataHome one;
    TempDataHome two;
    QVERIFY(QDir().mkpath(one.dataFolder()) && QDir().mkpath(two.dataFolder()));
    SingleInstance a(one.dataFolder());
    SingleInstance b(two.dataFolder());
    QCOMPARE(a.claim(0), SingleInstance::Claim::First);
    QCOMPARE(b.claim(0), SingleInstance::Claim::First);
    QVERIFY(a.socketPath() != b.socketPath());
}

// The program a restore starts finds its starter still holding the folder for a moment.
void TestSingleInstance::restartWaitsForTheOldOne()
{
    TempDataHome home;
    QVERIFY(QDir().mkpath(home.dataFolder()));
    auto old = std::make_unique<SingleInstance>(home.dataFolder());
    QCOMPARE(old->claim(0), SingleInstance::Claim::First);

    SingleInstance restarted(home.dataFolder());
    QCOMPARE(restarted.claim(300), SingleInstance::Claim::AnotherRuns); // gives up when it never lets go
    old.reset();
    QCOMPARE(restarted.claim(3000), SingleInstance::Claim::First);
}

void TestSingleInstance::leftoversOfACrashAreNoObstacle()
{
    TempDataHome home;
    QVERIFY(QDir().mkpath(home.dataFolder()));
    const QString lockPath = home.dataFolder() + QStringLiteral("verdalo.lock");
    // A lock taken by a process that then died without letting it go, as a kill -9 leaves it.
    const pid_t child = fork();
    if (child == 0) {
        QLockFile lock(lockPath);
        lock.setStaleLockTime(0);
        _exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = -1;
    QCOMPARE(waitpid(child, &status, 0), child);
    QCOMPARE(status, 0);
    QVERIFY(QFile::exists(lockPath));

    SingleInstance instance(home.dataFolder());
    QCOMPARE(instance.claim(0), SingleInstance::Claim::First);
    QCOMPARE(instance.lockPath(), lockPath);
    // A file left where this instance listens, as a killed one leaves its socket.
    QFile leftover(instance.socketPath());
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    QVERIFY(instance.listen());
}

namespace {
// A client of the instance's socket that sends the given pieces as they are, one after another.
bool sendPieces(const QString& socketPath, const QList<QByteArray>& pieces)
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    bool sent = true;
    for (const QByteArray& piece : pieces) {
        sent = sent && ::send(fd, piece.constData(), size_t(piece.size()), MSG_NOSIGNAL) == piece.size();
        // Lets the instance read each piece on its own.
        QTest::qWait(20);
    }
    ::close(fd);
    return sent;
}
} // namespace

void TestSingleInstance::onlyTheOneRequestRaises_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<int>("raises");
    QTest::newRow("the request") << QList<QByteArray>{"raise\n"} << 1;
    QTest::newRow("the request in pieces") << QList<QByteArray>{"ra", "is", "e\n"} << 1;
    QTest::newRow("the request and more") << QList<QByteArray>{"raise\nraise\n"} << 1;
    QTest::newRow("half a request") << QList<QByteArray>{"rai"} << 0;
    QTest::newRow("something else") << QList<QByteArray>{"rAise\n"} << 0;
    QTest::newRow("nothing") << QList<QByteArray>{} << 0;
}

// Whatever else reaches the socket, the instance keeps answering the next start.
void TestSingleInstance::onlyTheOneRequestRaises()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(int, raises);
    TempDataHome home;
    QVERIFY(QDir().mkpath(home.dataFolder()));
    SingleInstance first(home.dataFolder());
    QCOMPARE(first.claim(0), SingleInstance::Claim::First);
    QVERIFY(first.listen());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);

    QVERIFY(sendPieces(first.socketPath(), pieces));
    QTest::qWait(100);
    QCOMPARE(raised.size(), raises);

    SingleInstance second(home.dataFolder());
    QCOMPARE(second.claim(0), SingleInstance::Claim::AnotherRuns);
    QVERIFY(second.askToRaise(2000));
    QTRY_COMPARE(raised.size(), raises + 1);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
