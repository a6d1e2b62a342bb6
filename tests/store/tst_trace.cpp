/*
 * Checks that store::trace turns control characters into visible escapes, so text taken from a
 * note cannot send commands to a terminal. Each row is traced once while a TraceCapture collects
 * the output, and the collected lines are compared with the expected text.
 */
#include "store/trace.h"
#include "tracecapture.h"

#include <QTest>

class TestTrace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlCharactersAreShownNotSent_data();
    void controlCharactersAreShownNotSent();
};

void TestTrace::controlCharactersAreShownNotSent_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain text stays as it is") << "INSERT INTO jobs VALUES ('3','20240305','61000','0','café');"
                                               << "INSERT INTO jobs VALUES ('3','20240305','61000','0','café');";
    // The line feed is let through, unlike the tab and carriage return below.
    QTest::newRow("a line break stays") << "first\nsecond"
                                        << "first\nsecond";
    // ESC and BEL become a backslash, x and two upper-case hex digits; the printable rest of the
    // sequence stays.
    QTest::newRow("an escape sequence in a note") << "notes \x1b]0;owned\x07 and \x1b[2J"
                                                  << "notes \\x1B]0;owned\\x07 and \\x1B[2J";
    QTest::newRow("tab, carriage return, DEL") << "a\tb\rc\x7f"
                                               << "a\\x09b\\x0Dc\\x7F";
    QTest::newRow("an 8-bit control (CSI)") << QStringLiteral("x\u009b2J") << "x\\x9B2J";
    // The escape's own backslash is escaped, so a note that holds the four characters \x1B reads back
    // apart from one that holds ESC.
    QTest::newRow("a backslash written out as text") << "notes \\x1B and C:\\temp"
                                                     << "notes \\\\x1B and C:\\\\temp";
    // The backslash doubles and ESC becomes \x1B, which makes three backslashes in a row.
    QTest::newRow("a backslash before a control") << "a\\\x1b"
                                                  << "a\\\\\\x1B";
}

void TestTrace::controlCharactersAreShownNotSent()
{
    QFETCH(QString, line);
    QFETCH(QString, written);
    TraceCapture capture;
    store::trace(line);
    // Comparing the whole list also shows that one call gives one entry, even when the text holds
    // a line break.
    QCOMPARE(capture.lines, QStringList{written});
}

QTEST_GUILESS_MAIN(TestTrace)
#include "tst_trace.moc"
