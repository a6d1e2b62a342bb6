#include "store/filewrite.h"

#include "fifowatch.h"
#include "smalldisk.h"
#include "store/settings.h"
#include "store/timerini.h"
#include "tempdatahome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>

using namespace store;

class TestFileWrite : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wholeFileReplacesALinkNotItsTarget();
    void wholeFileReplacesAFifoUnopened_data();
    void wholeFileReplacesAFifoUnopened();
    void onlyARegularFileIsOpenedForReading_data();
    void onlyARegularFileIsOpenedForReading();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void killedWriteLeavesNothingBeside();
};

namespace {
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}
} // namespace

void TestFileWrite::wholeFileReplacesALinkNotItsTarget()
{
    TempDataHome home;
    QVERIFY(home.writeFile(QStringLiteral("precious.txt"), "keep me"));
    const QString target = home.dataFolder() + QStringLiteral("precious.txt");
    const QString link = home.dataFolder() + QStringLiteral("report.pdf");
    QVERIFY(QFile::link(target, link));
    QVERIFY(writeFileWhole(link, "new report"));
    QCOMPARE(bytesOf(target), QByteArray("keep me"));
    QVERIFY(!QFileInfo(link).isSymLink());
    QCOMPARE(bytesOf(link), QByteArray("new report"));
}

void TestFileWrite::wholeFileReplacesAFifoUnopened_data()
{
    QTest::addColumn<bool>("throughALink");
    QTest::newRow("a FIFO") << false;
    QTest::newRow("a link to a FIFO") << true;
}

// Opening a FIFO to write would wait for a reader for ever; the rename puts the file in its place instead.
void TestFileWrite::wholeFileReplacesAFifoUnopened()
{
    QFETCH(bool, throughALink);
    TempDataHome home;
    QVERIFY(QDir().mkpath(home.dataFolder()));
    const QString target = home.dataFolder() + QStringLiteral("report.pdf");
    const QString fifoPath = throughALink ? home.dataFolder() + QStringLiteral("elsewhere") : target;
    FifoWatch fifo(fifoPath);
    QVERIFY(fifo.isMade());
    if (throughALink)
        QVERIFY(QFile::link(fifoPath, target));
    QVERIFY(writeFileWhole(target, "new report"));
    QVERIFY(QFileInfo(target).isFile() && !QFileInfo(target).isSymLink());
    QCOMPARE(bytesOf(target), QByteArray("new report"));
    QVERIFY(!fifo.wasOpened());
    if (throughALink)
        QVERIFY(QFileInfo::exists(fifoPath) && !QFileInfo(fifoPath).isFile());
}

void TestFileWrite::onlyARegularFileIsOpenedForReading_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("opens");
    QTest::newRow("a file") << "file" << int(FileKind::Regular) << true;
    QTest::newRow("a link to a file") << "link" << int(FileKind::Regular) << true;
    QTest::newRow("missing") << "missing" << int(FileKind::Missing) << false;
    QTest::newRow("a link to nowhere") << "dangling" << int(FileKind::Missing) << false;
    QTest::newRow("a FIFO") << "fifo" << int(FileKind::Other) << false;
    QTest::newRow("a folder") << "folder" << int(FileKind::Other) << false;
}

void TestFileWrite::onlyARegularFileIsOpenedForReading()
{
    QFETCH(QString, kind);
    QFETCH(int, expected);
    QFETCH(bool, opens);
    TempDataHome home;
    QVERIFY(home.writeFile(QStringLiteral("real"), "contents"));
    const QString path = home.dataFolder() + QStringLiteral("timers.state");
    std::unique_ptr<FifoWatch> fifo;
    if (kind == QLatin1String("file"))
        QVERIFY(home.writeFile(QStringLiteral("timers.state"), "contents"));
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(home.dataFolder() + QStringLiteral("real"), path));
    else if (kind == QLatin1String("dangling"))
        QVERIFY(QFile::link(home.dataFolder() + QStringLiteral("gone"), path));
    else if (kind == QLatin1String("fifo"))
        fifo = std::make_unique<FifoWatch>(path);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    QCOMPARE(int(kindOf(path)), expected);
    QFile file(path);
    QCOMPARE(openRegularForReading(file), opens);
    if (opens)
        QCOMPARE(file.readAll(), QByteArray("contents"));
    if (fifo)
        QVERIFY(!fifo->wasOpened());
}

void TestFileWrite::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("a whole file") << "write";
    QTest::newRow("a copy") << "copy";
    QTest::newRow("timer.ini") << "ini";
}

// The disk has room for the small old file but not for what replaces it.
void TestFileWrite::fullDiskKeepsTheOldFile()
{
    QFETCH(QString, what);
    SmallDisk disk(256);
    if (!disk.mounted())
        QSKIP("mounting a tmpfs needs root");
    const QString path = disk.path() + QStringLiteral("/file");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old file");
    }
    disk.fill(8 * 1024);
    TempDataHome home;
    const QByteArray large(64 * 1024, 'x');
    QVERIFY(home.writeFile(QStringLiteral("source"), large));
    Settings settings;
    settings.backupPath = QString(64 * 1024, u'b');
    bool written = true;
    if (what == QLatin1String("write"))
        written = writeFileWhole(path, large);
    else if (what == QLatin1String("copy"))
        written = copyFileWhole(home.dataFolder() + QStringLiteral("source"), path);
    else
        written = writePreferences(path, settings, true);
    QVERIFY(!written);
    QCOMPARE(bytesOf(path), QByteArray("the old file"));
    // No half-written temporary file is left beside it.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files), (QStringList{"file", "filler"}));
}

// A report killed mid-write: the temporary has no name until it is put in place, so nothing is left to
// clear up at the next start, and the old file is whole.
void TestFileWrite::killedWriteLeavesNothingBeside()
{
    TempDataHome home;
    QVERIFY(home.writeFile(QStringLiteral("report.pdf"), "the old report"));
    const QString path = home.dataFolder() + QStringLiteral("report.pdf");
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        QSaveFile file(path);
        if (openWhole(file) && file.write(QByteArray(64 * 1024, 'x')) > 0 && file.flush())
            std::raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    QCOMPARE(bytesOf(path), QByteArray("the old report"));
    QCOMPARE(QDir(home.dataFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"});
}

QTEST_GUILESS_MAIN(TestFileWrite)
#include "tst_filewrite.moc"
