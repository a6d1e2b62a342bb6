/*
 * Checks the CSV export from two sides: single lines through csvLine, then whole files through
 * CsvExport, called in the order a report calls it: begin, rowStart before each row, row, finish.
 * The Export fixture stands in for the save dialog and the file opener, so a test sets the path
 * the user would choose and reads back what was proposed and opened. The path is asked for at the
 * first rowStart, which then says whether to go on, stop or fail. Trouble while rows are being
 * written shows up only in the result of finish.
 */
#include "report/csvexport.h"

#include "smalldisk.h"
#include "store/trace.h"
#include "tempdatahome.h"
#include "tracecapture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace report;

namespace {
// The order of the members matters: csv comes last because its constructor already uses home and
// remembered. Its callbacks capture this, so an Export must stay where it was built and not be
// copied.
struct Export {
    Export()
        : csv(
              remembered, home.base() + QStringLiteral("/Documents"),
              [this](const QString& proposed) {
                  // Runs when the export asks for a path, not at construction, so a test may still
                  // change answer until the first rowStart. An empty answer plays the cancelled
                  // dialog.
                  proposals << proposed;
                  return answer;
              },
              [this](const QString& path) { opened << path; })
    {
        answer = home.base() + QStringLiteral("/out.csv");
    }
    TempDataHome home;
    QString remembered;
    QString answer;
    QStringList proposals;
    QStringList opened;
    CsvExport csv;
};

// A file that can't be opened gives the same empty array as an empty file, so compare the result
// with bytes that are not empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// QTest runs the private slots in the order declared, and a slot ending in _data fills the table
// for the test of the same name. Tests that need an export build their own, so no path or file
// carries over between them.
class TestCsvExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lines_data();
    void lines();
    void sameBytesAsTheGeneralConversion_data();
    void sameBytesAsTheGeneralConversion();
    void manyWritesMakeOneWholeFile();
    void fullDiskMidwayKeepsTheEarlierFile();
    void writesTheFileAndOpensIt();
    void readBackByARealCsvReader();
    void proposesTheRememberedPath();
    void cancelledDialogTouchesNothing();
    void unwritableFileFails();
};

void TestCsvExport::lines_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<qint64>("roundedMs");
    QTest::addColumn<QByteArray>("line");
    // 5400000 ms / 60000 gives 90 minutes, written without quotes, while the rate is quoted. The
    // line feed in the notes becomes a comma and a space, so a job stays on one line.
    QTest::newRow("plain") << "Acme"
                           << "Design review\nsecond round" << qint64(5400000)
                           << QByteArray("\"Acme\",\"15/03/15\",90,\"45\",\"Design review, second round\"\r\n");
    // 119999 / 60000 is 1 in whole numbers, though it lacks just one millisecond of 2 minutes.
    QTest::newRow("minutes drop the remainder")
        << "Acme"
        << "" << qint64(119999) << QByteArray("\"Acme\",\"15/03/15\",1,\"45\",\"\"\r\n");
    QTest::newRow("double quotes are doubled") << "The \"Big\" One"
                                               << "don\"t forget" << qint64(60000)
                                               << QByteArray("\"The \"\"Big\"\" One\",\"15/03/15\",1,\"45\","
                                                             "\"don\"\"t forget\"\r\n");
    // Only the line feed is replaced: a, CR, LF, b comes out as a, CR, comma, space, b.
    QTest::newRow("carriage return stays")
        << "Acme"
        << "a\r\nb" << qint64(0) << QByteArray("\"Acme\",\"15/03/15\",0,\"45\",\"a\r, b\"\r\n");
    QTest::newRow("commas inside quotes")
        << "Smith, J"
        << "x,y" << qint64(0) << QByteArray("\"Smith, J\",\"15/03/15\",0,\"45\",\"x,y\"\r\n");
}

void TestCsvExport::lines()
{
    QFETCH(QString, reference);
    QFETCH(QString, notes);
    QFETCH(qint64, roundedMs);
    QFETCH(QByteArray, line);
    QCOMPARE(csvLine({reference, 45}, {QStringLiteral("15/03/15"), roundedMs, notes}), line);
}

void TestCsvExport::sameBytesAsTheGeneralConversion_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("notes");
    const QString ascii = QStringLiteral("plain \"notes\", with\ncommas");
    QTest::newRow("ascii") << "Acme"
                           << "15/03/15" << ascii;
    // Null strings must still give quoted empty fields: "","",90,"45","".
    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("latin-1") << "Café \"Ü\""
                             << "15/03/15"
                             << "naïve\nrésumé \"ß\"";
    QTest::newRow("beyond latin-1") << "Acme"
                                    << "15/03/15"
                                    << "€5 – ☃ \"ok\"\n中";
    QTest::newRow("outside the plane") << "x\U0001F600"
                                       << "15/03/15"
                                       << "a\U0001D11Eb\n";
    // The digits 1 and 5 here are full-width characters, so the date too has to go through the
    // conversion and can't be taken for ASCII.
    QTest::newRow("non-ascii date") << "Acme"
                                    << "１５/03/15" << ascii;
    // Halves of a surrogate pair have no valid encoding. The quotes and commas between the fields
    // keep the two from meeting and forming a pair, in the line converted at once as in the one
    // built by fields.
    QTest::newRow("lone surrogates") << QString(QChar(0xD800)) << "15/03/15" << QString(QChar(0xDC00)) + u'"';
    QTest::newRow("c1 control and byte order mark") << "Acme"
                                                    << "15/03/15"
                                                    << "\u0080\u009F\uFEFFx";
    QTest::newRow("nul and controls") << "Acme"
                                      << "15/03/15" << QString(QChar(0)) + QStringLiteral("\t\r\n\x1b");
    // The growth from doubling is at its largest here: the reference of two quotes becomes six
    // characters, four from doubling and two around them.
    QTest::newRow("only quotes and line feeds") << "\"\""
                                                << "\""
                                                << "\"\n\"\n\n";
    // The change comes in the middle of a field as well as between fields: the notes start as
    // ASCII, hold one é and go on as ASCII.
    QTest::newRow("ascii after non-ascii") << "é"
                                           << "15/03/15" << ascii + QStringLiteral("é") + ascii;
}

// Every line as the whole line converted at once, the way the export always wrote it: the fast path for
// ASCII fields must give the very same bytes.
void TestCsvExport::sameBytesAsTheGeneralConversion()
{
    QFETCH(QString, reference);
    QFETCH(QString, date);
    QFETCH(QString, notes);
    // Works on a copy, because QString::replace changes the string it is called on.
    const auto quoted = [](const QString& text) {
        return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
    };
    const qint64 roundedMs = 5400000;
    // The line feeds are replaced before the quoting; the order does not affect the result, as
    // neither step makes characters the other looks for.
    const QString general = quoted(reference) + u',' + quoted(date) + u',' + QString::number(roundedMs / 60000) + u',' +
                            quoted(QStringLiteral("45")) + u',' +
                            quoted(QString(notes).replace(u'\n', QStringLiteral(", ")));
    QCOMPARE(csvLine({reference, 45}, {date, roundedMs, notes}), general.toLocal8Bit() + "\r\n");
}

void TestCsvExport::manyWritesMakeOneWholeFile()
{
    Export e;
    QCOMPARE(e.csv.begin({QStringLiteral("Acme"), 45}), Step::Go);
    QByteArray expected("\"Reference\",\"Date\",\"Minutes\",\"Rate\",\"Description\"\r\n");
    // With a five-digit i a line takes 88 bytes, so 30000 lines come to about 2.6 million bytes,
    // well above the 1048576 checked below. The minutes equal i, so a lost, repeated or swapped
    // line shows in the comparison.
    for (int i = 0; i < 30000; ++i) {
        QCOMPARE(e.csv.rowStart(), Step::Go);
        const ReportJob job{QStringLiteral("15/03/15"), qint64(i) * 60000,
                            QStringLiteral("job %1 with notes long enough to fill several writes").arg(i)};
        e.csv.row(job);
        expected += csvLine({QStringLiteral("Acme"), 45}, job);
    }
    QVERIFY(e.csv.finish({}));
    QVERIFY(expected.size() > 1024 * 1024); // several of the export's writes
    QCOMPARE(readAll(e.answer), expected);
}

void TestCsvExport::fullDiskMidwayKeepsTheEarlierFile()
{
    // Declared before the export, so it is destroyed after it, when the export has let go of its
    // files.
    SmallDisk disk(4096);
    if (!disk.mounted())
        QSKIP("mounting a tmpfs needs root");
    Export e;
    e.answer = disk.path() + QStringLiteral("/out.csv");
    QFile earlier(e.answer);
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier export\r\n") > 0);
    // Closing flushes the earlier content to the disk while there is still room for it.
    earlier.close();
    disk.fill(512 * 1024);
    QCOMPARE(e.csv.begin({QStringLiteral("Acme"), 45}), Step::Go);
    // Several times what is left, so the disk fills up while lines are still being written.
    for (int i = 0; i < 40000; ++i) {
        // Still Go after the disk is full: row returns nothing and rowStart does not report the
        // failed write, so the caller learns of it from finish.
        QCOMPARE(e.csv.rowStart(), Step::Go);
        e.csv.row({QStringLiteral("15/03/15"), 60000, QStringLiteral("job %1 with notes to fill the disk").arg(i)});
    }
    QVERIFY(!e.csv.finish({}));
    QVERIFY(e.opened.isEmpty());
    // The failed export leaves the old bytes in place, and the folder listing below shows no
    // half-written file beside them.
    QCOMPARE(readAll(e.answer), QByteArray("earlier export\r\n"));
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files), (QStringList{"filler", "out.csv"}));
}

void TestCsvExport::writesTheFileAndOpensIt()
{
    Export e;
    // The temporary QFile closes at the end of this statement and leaves an empty file behind.
    QVERIFY(QFile(e.answer).open(QIODevice::WriteOnly)); // an existing file is replaced
    QCOMPARE(e.csv.begin({QStringLiteral("Acme"), 45}), Step::Go);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(e.csv.rowStart(), Step::Go);
        e.csv.row({QStringLiteral("15/03/15"), 900000, QStringLiteral("job %1").arg(i)});
    }
    QVERIFY(e.csv.finish({}));
    QCOMPARE(e.proposals.size(), 1); // asked once, at the first row
    QCOMPARE(e.opened, QStringList{e.answer});
    QCOMPARE(e.remembered, e.answer);
    QCOMPARE(readAll(e.answer), QByteArray("\"Reference\",\"Date\",\"Minutes\",\"Rate\",\"Description\"\r\n"
                                           "\"Acme\",\"15/03/15\",15,\"45\",\"job 0\"\r\n"
                                           "\"Acme\",\"15/03/15\",15,\"45\",\"job 1\"\r\n"));
}

// Lets Python's csv module judge the quoting, with quotes and commas in the reference and a line
// feed in the notes. Skipped where python3 is not found.
void TestCsvExport::readBackByARealCsvReader()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    Export e;
    QCOMPARE(e.csv.begin({QStringLiteral("O\"Neil, \"Ltd\""), 45}), Step::Go);
    QCOMPARE(e.csv.rowStart(), Step::Go);
    e.csv.row({QStringLiteral("15/03/15"), 900000, QStringLiteral("say \"hi\", then\nleave")});
    QVERIFY(e.csv.finish({}));

    QProcess reader;
    // newline='' hands the line ends to the csv module untranslated. It returns fields as text, so
    // the unquoted 15 comes back as the string "15".
    reader.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import csv,json,sys\n"
                                         "print(json.dumps(list(csv.reader(open(sys.argv[1], newline='')))))"),
                          e.answer});
    QVERIFY(reader.waitForFinished());
    QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(),
             QStringLiteral("[[\"Reference\", \"Date\", \"Minutes\", \"Rate\", \"Description\"], "
                            "[\"O\\\"Neil, \\\"Ltd\\\"\", \"15/03/15\", \"15\", \"45\", \"say \\\"hi\\\", then, "
                            "leave\"]]"));
}

// With nothing remembered the proposal is Verdalo.csv in the documents folder; otherwise it is the
// remembered path. What the user typed is used as it is, without an extension added, and finishing
// with no row written still leaves a file.
void TestCsvExport::proposesTheRememberedPath()
{
    Export e;
    QCOMPARE(e.csv.rowStart(), Step::Go);
    QCOMPARE(e.proposals, QStringList{e.home.base() + QStringLiteral("/Documents/Verdalo.csv")});

    Export again;
    again.remembered = again.home.base() + QStringLiteral("/jobs.csv");
    again.answer = again.home.base() + QStringLiteral("/typed-without-extension");
    QCOMPARE(again.csv.rowStart(), Step::Go);
    QCOMPARE(again.proposals, QStringList{again.home.base() + QStringLiteral("/jobs.csv")});
    QVERIFY(again.csv.finish({}));
    QVERIFY(QFile::exists(again.answer));
    QCOMPARE(again.remembered, again.answer);
}

// Cancelling stops the report rather than failing it, and the remembered path stays. The proposed
// path is traced even so.
void TestCsvExport::cancelledDialogTouchesNothing()
{
    Export e;
    e.remembered = QStringLiteral("/kept/path.csv");
    e.answer.clear();
    TraceCapture traces;
    QCOMPARE(e.csv.rowStart(), Step::Stop);
    traces.stop();
    QCOMPARE(e.remembered, QStringLiteral("/kept/path.csv"));
    QCOMPARE(traces.lines, QStringList{"/kept/path.csv"});
}

// The missing folder is noticed at the first rowStart, before a row is handed over. Unlike after a
// cancelled dialog, the chosen path is remembered, and fileName gives it so that the failure can
// name the file.
void TestCsvExport::unwritableFileFails()
{
    Export e;
    e.answer = e.home.base() + QStringLiteral("/no/such/folder/out.csv");
    QCOMPARE(e.csv.rowStart(), Step::Failed);
    QCOMPARE(e.csv.fileName(), e.answer);
    QCOMPARE(e.remembered, e.answer);
}

// A QCoreApplication is enough, since the dialog and the opening of the file are callbacks here.
QTEST_GUILESS_MAIN(TestCsvExport)
#include "tst_csvexport.moc"
