/*
 * Checks toWinAnsi against a table of texts and the exact bytes expected for each. The test body
 * runs once for each row and converts the text twice, under the locale in force and then under
 * "C", and both results must equal the same bytes.
 */
#include "report/winansi.h"

#include <QTest>

#include <clocale>
#include <string>

using namespace report;

class TestWinAnsi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void printedBytes_data();
    void printedBytes();
};

void TestWinAnsi::printedBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ascii with brackets") << QStringLiteral("Job (a) \\ b\t$5") << QByteArray("Job (a) \\ b\t$5");
    QTest::newRow("latin-1 letter") << QStringLiteral("café") << QByteArray("caf\xE9");
    // The bytes are split after \x80 because a hex escape takes in the hex digits that follow it,
    // and the '5' is one.
    QTest::newRow("euro and dashes") << QStringLiteral("€5 – “ok” — ‰")
                                     << QByteArray("\x80"
                                                   "5 \x96 \x93ok\x94 \x97 \x89");
    QTest::newRow("code page letters") << QStringLiteral("ŠšŽžŒœŸƒ") << QByteArray("\x8A\x9A\x8E\x9E\x8C\x9C\x9F\x83");
    QTest::newRow("nearest letter") << QStringLiteral("ťźőĉ") << QByteArray("tzoc");
    QTest::newRow("ligature") << QStringLiteral("ﬁle") << QByteArray("file");
    QTest::newRow("no letter") << QStringLiteral("a中b") << QByteArray("a?b");
    QTest::newRow("outside the plane") << QStringLiteral("x\U0001F600y") << QByteArray("x?y");
    QTest::newRow("control the code page lacks") << QStringLiteral("a\u0081b") << QByteArray("a?b");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("latin-1, then a code page letter") << QStringLiteral("café €") << QByteArray("caf\xE9 \x80");
    // The length of 3 keeps what follows the NUL; without it both sides would end at "a".
    QTest::newRow("nul kept") << QString::fromUtf16(u"a\0b", 3) << QByteArray("a\0b", 3);
}

void TestWinAnsi::printedBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    QCOMPARE(toWinAnsi(text), bytes);

    // iconv's transliteration changes with the locale; this must not.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    QVERIFY(std::setlocale(LC_ALL, "C") != nullptr);
    const QByteArray underC = toWinAnsi(text);
    // Put back before the comparison: QCOMPARE returns on a mismatch, which would leave "C" set
    // for later rows.
    std::setlocale(LC_ALL, previous.c_str());
    QCOMPARE(underC, bytes);
}

QTEST_GUILESS_MAIN(TestWinAnsi)
#include "tst_winansi.moc"
