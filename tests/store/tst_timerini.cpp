/*
 * Holds the reading and writing of the preferences file to fixed results. Rows from the functions
 * ending in _data, which Qt Test calls ahead of the test of the same name, give raw file bytes and
 * the Settings fields that loadPreferences must fill from them. On the writing side
 * preferencesText is pinned byte for byte, and writePreferences must then put exactly that text on
 * disk and have it load back unchanged. A path that is no ordinary file must leave the position
 * alone and ask for a centred window.
 */
#include "store/timerini.h"

#include "store/settings.h"
#include "tempdatahome.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

using namespace store;

class TestTimerIni : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reading_data();
    void reading();
    void missingFileCentresTheWindow_data();
    void missingFileCentresTheWindow();
    void writesExactLines_data();
    void writesExactLines();
    void writeReplacesWholeFileAndReadsBack();
};

void TestTimerIni::reading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::addColumn<QString>("backup");
    QTest::addColumn<QString>("csv");

    QTest::newRow("as written") << QByteArray("WinX = 412.000000\r\nWinY = 30.500000\r\nBackup = /b/timer.dat\r\n"
                                              "CSVPath = /c/out.csv\r\n")
                                << 412.0F << 30.5F << "/b/timer.dat"
                                << "/c/out.csv";
    // Keys match whatever their case, and a key that is missing leaves 0 or an empty path.
    QTest::newRow("lower-case key alone") << QByteArray("winx = 100\n") << 100.0F << 0.0F << ""
                                          << "";
    QTest::newRow("blanks and tabs around")
        << QByteArray(" \tWINY\t=\t 7 \t\nbackup=  /with space/x \n") << 0.0F << 7.0F << "/with space/x"
        << "";
    QTest::newRow("comment line") << QByteArray(";WinX = 5\nWinX = 6\n") << 6.0F << 0.0F << ""
                                  << "";
    // Keys count only ahead of the first group header: WinX gives 1, while WinY and Backup under
    // [Group] are passed over.
    QTest::newRow("nothing after a group")
        << QByteArray("WinX = 1\n[Group]\nWinY = 2\nBackup = /x\n") << 1.0F << 0.0F << ""
        << "";
    // A number is read as far as it goes, so 12.5px gives 12.5; abc has no number in front and
    // gives 0.
    QTest::newRow("leading number only") << QByteArray("WinX = 12.5px\nWinY = abc\n") << 12.5F << 0.0F << ""
                                         << "";
    QTest::newRow("negative position") << QByteArray("WinX = -8.000000\n") << -8.0F << 0.0F << ""
                                       << "";
    // Unless the three mark bytes are skipped, the first key is not WinX. The bytes C3 BC check
    // that a path is decoded as UTF-8.
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xEF\xBB\xBFWinX = 3\r\nBackup = /home/z\xC3\xBC/timer.dat\r\n") << 3.0F << 0.0F
        << QString::fromUtf8("/home/z\xC3\xBC/timer.dat") << "";
}

void TestTimerIni::reading()
{
    QFETCH(QByteArray, file);
    QFETCH(float, left);
    QFETCH(float, top);
    QFETCH(QString, backup);
    QFETCH(QString, csv);

    TempDataHome home;
    QVERIFY(home.writeFile(timerIniName, file));
    Settings settings;
    // Set beforehand, so the check below shows that loading a file clears it.
    settings.windowCentred = true;
    loadPreferences(home.dataFolder() + timerIniName, settings);
    QCOMPARE(settings.windowCentred, false);
    // QCOMPARE allows floats a relative difference, which shrinks to nothing at zero: a row that
    // expects 0 passes only on exactly 0.
    QCOMPARE(settings.windowLeft, left);
    QCOMPARE(settings.windowTop, top);
    QCOMPARE(settings.backupPath, backup);
    QCOMPARE(settings.csvPath, csv);
}

void TestTimerIni::missingFileCentresTheWindow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    // Opening it would wait for a writer for ever.
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a folder") << "folder";
}

void TestTimerIni::missingFileCentresTheWindow()
{
    QFETCH(QString, kind);
    TempDataHome home;
    // mkfifo makes no parent folders, so the data folder must be there first.
    QVERIFY(QDir().mkpath(home.dataFolder()));
    const QString path = home.dataFolder() + timerIniName;
    if (kind == QLatin1String("fifo"))
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    Settings settings;
    // A marker: it must still be 5 after the load, so the failed read touches windowCentred but
    // not the position.
    settings.windowLeft = 5.0F;
    loadPreferences(path, settings);
    QVERIFY(settings.windowCentred);
    QCOMPARE(settings.windowLeft, 5.0F);
    QVERIFY(settings.backupPath.isEmpty());
}

void TestTimerIni::writesExactLines_data()
{
    QTest::addColumn<bool>("withCsv");
    QTest::addColumn<QByteArray>("expected");
    // The CSV path is left empty here, yet its line is still written, with nothing after the
    // equals sign. Without withCsv the whole line is absent.
    QTest::newRow("at exit") << true
                             << QByteArray("WinX = 412.000000\r\nWinY = -3.500000\r\nBackup = /b/timer.dat\r\n"
                                           "CSVPath = \r\n");
    QTest::newRow("before a restore") << false
                                      << QByteArray("WinX = 412.000000\r\nWinY = -3.500000\r\n"
                                                    "Backup = /b/timer.dat\r\n");
}

void TestTimerIni::writesExactLines()
{
    QFETCH(bool, withCsv);
    QFETCH(QByteArray, expected);
    Settings settings;
    settings.windowLeft = 412.0F;
    settings.windowTop = -3.5F;
    settings.backupPath = QStringLiteral("/b/timer.dat");
    QCOMPARE(preferencesText(settings, withCsv), expected);
}

void TestTimerIni::writeReplacesWholeFileAndReadsBack()
{
    TempDataHome home;
    const QString path = home.dataFolder() + timerIniName;
    // The old content is far longer than the new text, so a write that did not cut the file short
    // would leave a tail of x for the comparison below to find.
    QVERIFY(home.writeFile(timerIniName, QByteArray(4096, 'x')));
    Settings written;
    written.windowLeft = 100.0F;
    written.windowTop = 200.0F;
    written.backupPath = QStringLiteral("/media/usb/timer.dat");
    written.csvPath = QStringLiteral("/home/me/jobs.csv");
    QVERIFY(writePreferences(path, written, true));
    QCOMPARE(home.readFile(timerIniName), preferencesText(written, true));

    Settings read;
    loadPreferences(path, read);
    QCOMPARE(read.windowLeft, 100.0F);
    QCOMPARE(read.windowTop, 200.0F);
    QCOMPARE(read.backupPath, written.backupPath);
    QCOMPARE(read.csvPath, written.csvPath);

    // A missing folder is not made on the way: the write reports false.
    QVERIFY(!writePreferences(home.dataFolder() + QStringLiteral("no/such/folder/timer.ini"), written, true));
}

QTEST_GUILESS_MAIN(TestTimerIni)
#include "tst_timerini.moc"
