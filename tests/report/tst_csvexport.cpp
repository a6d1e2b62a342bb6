#include "report/csvexport.h"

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
struct Export {
    Export()
        : csv(
              remembered, home.base() + QStringLiteral("/Documents"),
              [this](const QString& proposed) {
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

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestCsvExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lines_data();
    void lines();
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
    QTest::newRow("plain") << "Acme"
                           << "Design review\nsecond round" << qint64(5400000)
                           << QByteArray("\"Acme\",\"15/03/15\",90,\"45\",\"Design review, second round\"\r\n");
    QTest::newRow("minutes drop the remainder")
        << "Acme"
        << "" << qint64(119999) << QByteArray("\"Acme\",\"15/03/15\",1,\"45\",\"\"\r\n");
    QTest::newRow("double quotes are doubled") << "The \"Big\" One"
                                               << "don\"t forget" << qint64(60000)
                                               << QByteArray("\"The \"\"Big\"\" One\",\"15/03/15\",1,\"45\","
                                                             "\"don\"\"t forget\"\r\n");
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

void TestCsvExport::writesTheFileAndOpensIt()
{
    Export e;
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

void TestCsvExport::unwritableFileFails()
{
    Export e;
    e.answer = e.home.base() + QStringLiteral("/no/such/folder/out.csv");
    QCOMPARE(e.csv.rowStart(), Step::Failed);
    QCOMPARE(e.csv.fileName(), e.answer);
    QCOMPARE(e.remembered, e.answer);
}

QTEST_GUILESS_MAIN(TestCsvExport)
#include "tst_csvexport.moc"
