#include "store/datetext.h"

#include <QTest>

using namespace store;

class TestDateText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatDate_data();
    void formatDate();
    void storedDateSortsAcrossTheYearEnd();
    void displayDate_data();
    void displayDate();
    void durationText_data();
    void durationText();
    void dateFormatForPattern_data();
    void dateFormatForPattern();
};

void TestDateText::formatDate_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("stored form") << "%yyyy%mm%dd"
                                 << "20240305";
    QTest::newRow("time tokens") << "%hh:%ii:%ss"
                                 << "07:04:09";
    QTest::newRow("any letter case") << "%YYYY-%Mm-%dD %HH%iI%Ss"
                                     << "2024-03-05 070409";
    QTest::newRow("stray percent and text kept") << "100% at %x %dd%"
                                                 << "100% at %x 05%";
    QTest::newRow("no tokens") << "plain"
                               << "plain";
}

void TestDateText::formatDate()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(store::formatDate(pattern, QDateTime(QDate(2024, 3, 5), QTime(7, 4, 9))), expected);
}

void TestDateText::storedDateSortsAcrossTheYearEnd()
{
    const QDateTime lastSecond(QDate(2023, 12, 31), QTime(23, 59, 59));
    const QString before = storedDateOf(lastSecond);
    const QString after = storedDateOf(lastSecond.addSecs(1));
    QCOMPARE(before, QStringLiteral("20231231"));
    QCOMPARE(after, QStringLiteral("20240101"));
    QVERIFY(before < after);
    QCOMPARE(storedDateOf(QDate(2024, 3, 5)), QStringLiteral("20240305"));
}

void TestDateText::displayDate_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("day first") << "20240115"
                               << "dd/mm/yy"
                               << "15/01/24";
    QTest::newRow("month first") << "20240115"
                                 << "mm/dd/yy"
                                 << "01/15/24";
    QTest::newRow("end of 2009") << "20091231"
                                 << "dd/mm/yy"
                                 << "31/12/09";
    QTest::newRow("year 2000") << "20000704"
                               << "mm/dd/yy"
                               << "07/04/00";
    QTest::newRow("short text by position") << "2024"
                                            << "dd/mm/yy"
                                            << "24//24";
    QTest::newRow("empty") << ""
                           << "dd/mm/yy"
                           << "//";
    QTest::newRow("one character") << "5"
                                   << "mm/dd/yy"
                                   << "/5/";
    QTest::newRow("longer text by position") << "2024031599"
                                             << "dd/mm/yy"
                                             << "99/03/24";
    QTest::newRow("positions count UTF-16 units")
        << QStringLiteral("ab\U0001D11Ecdefgh") << "dd/mm/yy" << QStringLiteral("gh/cd/\U0001D11E");
}

void TestDateText::displayDate()
{
    QFETCH(QString, stored);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(displayDateOf(stored, format), expected);
}

void TestDateText::durationText_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << qint64(0) << " 00:00:00";
    QTest::newRow("999 ms is no second") << qint64(999) << " 00:00:00";
    QTest::newRow("61 s") << qint64(61000) << " 00:01:01";
    QTest::newRow("1:02:03") << qint64(3723000) << " 01:02:03";
    QTest::newRow("just under a day") << qint64(86399999) << " 23:59:59";
    QTest::newRow("24 h does not wrap") << qint64(86400000) << " 24:00:00";
    QTest::newRow("25 h") << qint64(90000000) << " 25:00:00";
    QTest::newRow("a week, three digits") << qint64(168) * 3600000 << " 168:00:00";
    QTest::newRow("beyond 32 bits") << qint64(5000000000) << " 1388:53:20";
    QTest::newRow("negative counts as zero") << qint64(-5000) << " 00:00:00";
}

void TestDateText::durationText()
{
    QFETCH(qint64, ms);
    QFETCH(QString, expected);
    const QString text = store::durationText(ms);
    QCOMPARE(text, expected);
}

void TestDateText::dateFormatForPattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("d/MM/yyyy") << "d/MM/yyyy"
                               << "dd/mm/yy";
    QTest::newRow("dd.MM.yyyy") << "dd.MM.yyyy"
                                << "dd/mm/yy";
    QTest::newRow("M/d/yyyy") << "M/d/yyyy"
                              << "mm/dd/yy";
    QTest::newRow("yyyy-MM-dd") << "yyyy-MM-dd"
                                << "mm/dd/yy";
    QTest::newRow("upper-case D") << "Dd/MM/yy"
                                  << "mm/dd/yy";
    QTest::newRow("missing") << ""
                             << "mm/dd/yy";
}

void TestDateText::dateFormatForPattern()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(store::dateFormatForPattern(pattern), expected);
}

QTEST_GUILESS_MAIN(TestDateText)
#include "tst_datetext.moc"
