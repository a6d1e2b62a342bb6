#include "app/folderlock.h"
#include "app/singleinstance.h"

#include "fifowatch.h"
#include "tempdatahome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

using app::SingleInstance;

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondStartRaisesTheFirst();
    void otherFoldersDoNotMeet();
    void restartWaitsForTheOldOne();
    void leftoversOfACrashAreNoObstacle();
    void lockFilesLeftOrInTheWay_data();
    void lockFilesLeftOrInTheWay();
    void oneOfManyStartsTakesAStaleLock();
    void onlyTheOneRequestRaises_data();
    void onlyTheOneRequestRaises();
    void silentPeerIsClosedAfterTheTimeout();
    void peersAreBounded();
    void fullDescriptorTableDoesNotSpin();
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
enum class Lock {
    Empty,
    RandomBytes,
    CutShort,
    Folder,
    Fifo,
    LinkToNowhere,
    DeadProcess,
    UnrelatedLiveProcess,
    ThisProgramNotHoldingIt,
    AnotherUsersProcessHoldingIt,
    ImmutableAndDead,
    DeadInAReadOnlyFolder,
    AnotherComputer,
};

constexpr uid_t nobody = 65534;

// A lock file's lines as QLockFile and Verdalo write them, for a process on this machine.
QByteArray lockLines(qint64 pid, const QByteArray& program)
{
    return QByteArray::number(pid) + '\n' + program + '\n' + QSysInfo::machineHostName().toUtf8() + '\n' +
           QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

QByteArray thisProgram()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(u'/', -1).toUtf8();
}

// What a lock file was made of, and the processes it names: they end with it.
class LockInTheWay {
public:
    LockInTheWay() = default;
    LockInTheWay(const LockInTheWay&) = delete;
    LockInTheWay& operator=(const LockInTheWay&) = delete;
    ~LockInTheWay()
    {
        if (!m_readOnlyFolder.isEmpty())
            QFile::setPermissions(m_readOnlyFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (m_immutable >= 0) {
            int flags = 0;
            if (::ioctl(m_immutable, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                (void)::ioctl(m_immutable, FS_IOC_SETFLAGS, &flags);
            }
            ::close(m_immutable);
        }
        for (const pid_t child : m_children) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        if (m_sleep.state() != QProcess::NotRunning) {
            m_sleep.kill();
            m_sleep.waitForFinished();
        }
    }

    // Empty when made, else why it cannot be made here.
    QString make(Lock kind, const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        switch (kind) {
        case Lock::Empty:
            return write(path, {});
        case Lock::RandomBytes:
            return write(path, QByteArray("\x89\xfe\x07PNG\r\n\x1a\n\x00\xc3\x28", 13));
        case Lock::CutShort:
            return write(path, QByteArray::number(::getpid()));
        case Lock::Folder:
            return QDir().mkpath(path) ? QString() : QStringLiteral("mkdir failed");
        case Lock::Fifo:
            m_fifo = std::make_unique<FifoWatch>(path);
            return m_fifo->isMade() ? QString() : QStringLiteral("mkfifo failed");
        case Lock::LinkToNowhere:
            return ::symlink("nowhere/at/all", name.constData()) == 0 ? QString() : QStringLiteral("symlink failed");
        case Lock::DeadProcess:
            return write(path, lockLines(deadPid(), thisProgram()));
        case Lock::UnrelatedLiveProcess:
            m_sleep.start(QStringLiteral("sleep"), {QStringLiteral("60")});
            if (!m_sleep.waitForStarted())
                return QStringLiteral("no sleep to start");
            // Its program's name is the one the file gives, as QLockFile checks it.
            return write(path, lockLines(m_sleep.processId(), QByteArrayLiteral("sleep")));
        case Lock::ThisProgramNotHoldingIt:
            return write(path, lockLines(waitingChild(), thisProgram()));
        case Lock::AnotherUsersProcessHoldingIt:
            return anotherUserHolding(path);
        case Lock::ImmutableAndDead:
            if (const QString failed = write(path, lockLines(deadPid(), thisProgram())); !failed.isEmpty())
                return failed;
            return makeImmutable(name);
        case Lock::DeadInAReadOnlyFolder:
            if (::geteuid() == 0)
                return QStringLiteral("root may remove files from any folder");
            if (const QString failed = write(path, lockLines(deadPid(), thisProgram())); !failed.isEmpty())
                return failed;
            m_readOnlyFolder = QFileInfo(path).absolutePath();
            return QFile::setPermissions(m_readOnlyFolder, QFile::ReadOwner | QFile::ExeOwner)
                       ? QString()
                       : QStringLiteral("chmod failed");
        case Lock::AnotherComputer:
            return write(path, QByteArrayLiteral("4242\nverdalo\nlaptop-upstairs\n"));
        }
        return QStringLiteral("unknown kind");
    }

private:
    static QString write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? QString()
                                                                                    : QStringLiteral("write failed");
    }

    static qint64 deadPid()
    {
        const pid_t child = ::fork();
        if (child == 0)
            _exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }

    // A process of this very program, which waits until it is killed.
    pid_t waitingChild()
    {
        const pid_t child = ::fork();
        if (child == 0) {
            for (;;)
                ::pause();
        }
        m_children.push_back(child);
        return child;
    }

    QString anotherUserHolding(const QString& path)
    {
        if (::geteuid() != 0)
            return QStringLiteral("only root can start a process of another user");
        int ready[2];
        if (::pipe(ready) != 0)
            return QStringLiteral("pipe failed");
        const QByteArray name = QFile::encodeName(path);
        const pid_t child = ::fork();
        if (child == 0) {
            // Only calls that are safe after a fork: the lines naming it are written by the test.
            const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL, 0644);
            const bool held = fd >= 0 && ::flock(fd, LOCK_EX) == 0 && ::setuid(nobody) == 0;
            const char answer = held ? 'y' : 'n';
            if (::write(ready[1], &answer, 1) != 1)
                _exit(1);
            for (;;)
                ::pause();
        }
        m_children.push_back(child);
        ::close(ready[1]);
        char answer = 'n';
        const bool told = ::read(ready[0], &answer, 1) == 1;
        ::close(ready[0]);
        if (!told || answer != 'y')
            return QStringLiteral("the other user's process could not take it");
        return write(path, lockLines(child, "verdalo"));
    }

    QString makeImmutable(const QByteArray& name)
    {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
            if (fd >= 0)
                ::close(fd);
            return QStringLiteral("no file flags here");
        }
        flags |= FS_IMMUTABLE_FL;
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) {
            ::close(fd);
            return QStringLiteral("files cannot be made immutable here (it takes root on a file system that has it)");
        }
        m_immutable = fd;
        return {};
    }

public:
    // Whether a FIFO in the lock's place was opened, which would have waited for ever.
    bool fifoOpened() const { return m_fifo && m_fifo->wasOpened(); }

private:
    std::vector<pid_t> m_children;
    std::unique_ptr<FifoWatch> m_fifo;
    QString m_readOnlyFolder;
    QProcess m_sleep;
    int m_immutable = -1;
};

// What a lock file holds; nothing when it is no regular file, which the test itself must not open.
QByteArray lockFileOf(const QString& path)
{
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

void TestSingleInstance::lockFilesLeftOrInTheWay_data()
{
    QTest::addColumn<Lock>("kind");
    QTest::addColumn<bool>("takenOver");
    QTest::newRow("empty, as a crash or a full disk leaves it") << Lock::Empty << true;
    QTest::newRow("random bytes") << Lock::RandomBytes << true;
    QTest::newRow("cut short in its first line") << Lock::CutShort << true;
    QTest::newRow("a link to nowhere") << Lock::LinkToNowhere << true;
    QTest::newRow("of a process that ended") << Lock::DeadProcess << true;
    QTest::newRow("of a live process of another program") << Lock::UnrelatedLiveProcess << true;
    QTest::newRow("of a live process of this program that does not hold it") << Lock::ThisProgramNotHoldingIt << true;
    QTest::newRow("a folder") << Lock::Folder << false;
    QTest::newRow("a FIFO") << Lock::Fifo << false;
    QTest::newRow("held by another user's process") << Lock::AnotherUsersProcessHoldingIt << false;
    QTest::newRow("immutable, of a process that ended") << Lock::ImmutableAndDead << false;
    QTest::newRow("of a process that ended, in a folder this user cannot write")
        << Lock::DeadInAReadOnlyFolder << false;
    QTest::newRow("of another computer") << Lock::AnotherComputer << false;
}

// A lock that nobody holds, or that names no live Verdalo of this user, is taken over; one that cannot
// be taken is refused with a message that names the file, at once and whatever the wait.
void TestSingleInstance::lockFilesLeftOrInTheWay()
{
    QFETCH(Lock, kind);
    QFETCH(bool, takenOver);
    TempDataHome home;
    QVERIFY(QDir().mkpath(home.dataFolder()));
    const QString lockPath = home.dataFolder() + QStringLiteral("verdalo.lock");
    LockInTheWay lock;
    if (const QString cannot = lock.make(kind, lockPath); !cannot.isEmpty())
        QSKIP(qPrintable(cannot));
    const QByteArray before = lockFileOf(lockPath);

    SingleInstance instance(home.dataFolder());
    const SingleInstance::Claim claimed = instance.claim(takenOver ? 0 : 3000);
    if (takenOver) {
        QCOMPARE(claimed, SingleInstance::Claim::First);
        QVERIFY(QFileInfo(lockPath).isFile() && !QFileInfo(lockPath).isSymLink());
        QCOMPARE(lockFileOf(lockPath).split('\n').first(), QByteArray::number(::getpid()));
        QVERIFY(instance.listen());
        // And held: the next start finds this one.
        SingleInstance second(home.dataFolder());
        QCOMPARE(second.claim(0), SingleInstance::Claim::AnotherRuns);
        return;
    }
    QVERIFY(!lock.fifoOpened());
    QCOMPARE(claimed, SingleInstance::Claim::Refused);
    QVERIFY2(instance.refusal().contains(lockPath), qPrintable(instance.refusal()));
    if (kind == Lock::AnotherComputer) {
        QVERIFY2(instance.refusal().contains(QStringLiteral("laptop-upstairs")), qPrintable(instance.refusal()));
        // A process id of another machine is nobody here to ask.
        QCOMPARE(instance.holderPid(), 0);
    }
    // Left as it was.
    QVERIFY(QFileInfo::exists(lockPath));
    QCOMPARE(lockFileOf(lockPath), before);
}

// Starts at the same moment on a folder with a stale lock: exactly one of them gets it.
void TestSingleInstance::oneOfManyStartsTakesAStaleLock()
{
    TempDataHome home;
    QVERIFY(QDir().mkpath(home.dataFolder()));
    const QString lockPath = home.dataFolder() + QStringLiteral("verdalo.lock");
    constexpr int starts = 8;
    for (int round = 0; round < 25; ++round) {
        QVERIFY(home.writeFile(QStringLiteral("verdalo.lock"), {}));
        std::vector<std::unique_ptr<app::FolderLock>> locks;
        for (int i = 0; i < starts; ++i)
            locks.push_back(std::make_unique<app::FolderLock>(lockPath));
        std::latch go(starts);
        std::latch answered(starts);
        std::atomic<int> taken = 0;
        std::atomic<int> held = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < starts; ++i)
            threads.emplace_back([&, i] {
                go.arrive_and_wait();
                const app::FolderLock::State state = locks[std::size_t(i)]->take(0);
                if (state == app::FolderLock::State::Taken)
                    ++taken;
                else if (state == app::FolderLock::State::HeldHere)
                    ++held;
                // Whoever has it keeps it until every start has answered.
                answered.arrive_and_wait();
            });
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(taken.load(), 1);
        QCOMPARE(held.load(), starts - 1);
    }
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

namespace {
// A client connected to the instance's socket that sends nothing; -1 when it could not connect.
int connectSilently(const QString& socketPath)
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Whether the instance has closed its end: the client reads the end of the stream.
bool closedByTheInstance(int fd)
{
    pollfd readable{fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&readable, 1, 0) == 1 && ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// While it lives, the process has no descriptor to spare: its limit is lowered to what is open, and the
// holes below it are filled.
class NoFreeDescriptors {
public:
    NoFreeDescriptors()
    {
        if (::getrlimit(RLIMIT_NOFILE, &m_before) != 0)
            return;
        rlimit lowered = m_before;
        lowered.rlim_cur = rlim_t(openDescriptors() + 8);
        if (lowered.rlim_cur > m_before.rlim_cur || ::setrlimit(RLIMIT_NOFILE, &lowered) != 0)
            return;
        m_lowered = true;
        for (int fd = ::dup(0); fd >= 0; fd = ::dup(0))
            m_taken.push_back(fd);
    }
    ~NoFreeDescriptors() { release(); }
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

    bool isFull() const { return m_lowered && ::dup(0) < 0 && errno == EMFILE; }
    void release()
    {
        for (const int fd : m_taken)
            ::close(fd);
        m_taken.clear();
        if (m_lowered)
            ::setrlimit(RLIMIT_NOFILE, &m_before);
        m_lowered = false;
    }

private:
    rlimit m_before{};
    bool m_lowered = false;
    std::vector<int> m_taken;
};
} // namespace

// A peer that connects and never asks only holds a descriptor: it is closed after the timeout, and the
// next start is answered as always.
void TestSingleInstance::silentPeerIsClosedAfterTheTimeout()
{
    TempDataHome home;
    QVERIFY(QDir().mkpath(home.dataFolder()));
    SingleInstance first(home.dataFolder());
    QCOMPARE(first.claim(0), SingleInstance::Claim::First);
    first.setPeerTimeout(300);
    QVERIFY(first.listen());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);

    const int silent = connectSilently(first.socketPath());
    QVERIFY(silent >= 0);
    QTest::qWait(100);
    QVERIFY(!closedByTheInstance(silent));
    QTRY_VERIFY_WITH_TIMEOUT(closedByTheInstance(silent), 5000);
    ::close(silent);

    SingleInstance second(home.dataFolder());
    QCOMPARE(second.claim(0), SingleInstance::Claim::AnotherRuns);
    QVERIFY(second.askToRaise(2000));
    QTRY_COMPARE(raised.size(), 1);
}

// Many silent peers hold no more than 16 descriptors of the instance; the rest wait to be accepted, and a
// start among them is answered once the silent ones have timed out.
void TestSingleInstance::peersAreBounded()
{
    TempDataHome home;
    QVERIFY(QDir().mkpath(home.dataFolder()));
    SingleInstance first(home.dataFolder());
    QCOMPARE(first.claim(0), SingleInstance::Claim::First);
    first.setPeerTimeout(1000);
    QVERIFY(first.listen());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);

    const int before = openDescriptors();
    constexpr int silentPeers = 40;
    std::vector<int> clients;
    for (int i = 0; i < silentPeers; ++i) {
        const int fd = connectSilently(first.socketPath());
        QVERIFY(fd >= 0);
        clients.push_back(fd);
    }
    QTest::qWait(200);
    const int instanceHolds = openDescriptors() - before - silentPeers;
    QCOMPARE(instanceHolds, 16);

    SingleInstance second(home.dataFolder());
    QCOMPARE(second.claim(0), SingleInstance::Claim::AnotherRuns);
    QVERIFY(second.askToRaise(2000));
    // Behind 40 silent peers, 16 at a time, each given a second.
    QTRY_COMPARE_WITH_TIMEOUT(raised.size(), 1, 10000);
    // The last of them were accepted with it, and time out in turn.
    const auto allClosed = [&clients] {
        return std::all_of(clients.begin(), clients.end(), [](int fd) { return closedByTheInstance(fd); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(allClosed(), 5000);
    for (const int fd : clients)
        ::close(fd);
}

// With no descriptor free, a waiting connection cannot be accepted: the socket is left alone for a while
// instead of being woken on and on, and the request goes through once descriptors are free again.
void TestSingleInstance::fullDescriptorTableDoesNotSpin()
{
    TempDataHome home;
    QVERIFY(QDir().mkpath(home.dataFolder()));
    SingleInstance first(home.dataFolder());
    QCOMPARE(first.claim(0), SingleInstance::Claim::First);
    QVERIFY(first.listen());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    auto* listener = first.findChild<QSocketNotifier*>(QStringLiteral("listener"));
    QVERIFY(listener);
    int wakes = 0;
    connect(listener, &QSocketNotifier::activated, this, [&wakes] { ++wakes; });

    // Connected before the table fills up, and waiting to be accepted.
    const int client = connectSilently(first.socketPath());
    QVERIFY(client >= 0);
    {
        NoFreeDescriptors full;
        if (!full.isFull())
            QSKIP("the descriptor limit cannot be lowered here");
        QTest::qWait(1000);
        full.release();
    }
    QVERIFY2(wakes < 20, qPrintable(QStringLiteral("woken %1 times in a second").arg(wakes)));
    QVERIFY(::send(client, "raise\n", 6, MSG_NOSIGNAL) == 6);
    QTRY_COMPARE_WITH_TIMEOUT(raised.size(), 1, 3000);
    ::close(client);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
