/*
 * Checks two ways of treating text as a number. The lenient wholeNumber and wholeNumber32 read the
 * number at the start of a text, give 0 when there is none and stop at the limit of their type
 * when it is too large. The strict isPlainDigits accepts only a text made up of ASCII digits, with
 * nothing around them.
 */
#include "store/wholenumber.h"

#include <QTest>

#include <limits>

using namespace store;

class TestWholeNumber : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wholeNumber_data();
    void wholeNumber();
    void heldTo32Bits_data();
    void heldTo32Bits();
    void plainDigits_data();
    void plainDigits();
};

void TestWholeNumber::wholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("digits") << "45" << qint64(45);
    QTest::newRow("leading blanks and tabs") << " \t 12" << qint64(12);
    QTest::newRow("stops at the first other character") << "12abc3" << qint64(12);
    QTest::newRow("sign") << "-7" << qint64(-7);
    QTest::newRow("plus sign") << "+7" << qint64(7);
    QTest::newRow("no digits") << "abc" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("sign alone") << "-" << qint64(0);
    QTest::newRow("blank inside ends it") << "1 2" << qint64(1);
    // A dollar sign starts hexadecimal: 1 * 16 + 15 = 31.
    QTest::newRow("hexadecimal") << "$1F" << qint64(31);
    // A percent sign starts binary: 4 + 0 + 1 = 5.
    QTest::newRow("binary") << "%101" << qint64(5);
    QTest::newRow("hex letters need the dollar") << "1F" << qint64(1);
    // Only 10 is read, which is 2 in binary; the digit 2 ends the number and the 1 after it is
    // ignored.
    QTest::newRow("binary stops at 2") << "%1021" << qint64(2);
    // This is U+FF11, which Unicode classes as a digit, so a test with QChar::isDigit would let it
    // in.
    QTest::newRow("full-width digit is no digit") << QString::fromUtf8("\xef\xbc\x91") << qint64(0);
    QTest::newRow("huge saturates") << "99999999999999999999999" << std::numeric_limits<qint64>::max();
    QTest::newRow("huge negative saturates") << "-99999999999999999999999" << std::numeric_limits<qint64>::min();
    QTest::newRow("largest") << "9223372036854775807" << std::numeric_limits<qint64>::max();
    QTest::newRow("one past the largest") << "9223372036854775808" << std::numeric_limits<qint64>::max();
    // Its magnitude is one more than the largest qint64, so it cannot be read as a positive number
    // and then negated.
    QTest::newRow("smallest") << "-9223372036854775808" << std::numeric_limits<qint64>::min();
    QTest::newRow("one past the smallest") << "-9223372036854775809" << std::numeric_limits<qint64>::min();
    // The limit is reached one digit before the end; the last digit must not make the value wrap
    // round.
    QTest::newRow("digits after the smallest") << "-92233720368547758080" << std::numeric_limits<qint64>::min();
    QTest::newRow("largest in hexadecimal") << "$7FFFFFFFFFFFFFFF" << std::numeric_limits<qint64>::max();
    // The sign goes before the dollar.
    QTest::newRow("smallest in hexadecimal") << "-$8000000000000000" << std::numeric_limits<qint64>::min();
    QTest::newRow("beyond in hexadecimal") << "-$8000000000000001" << std::numeric_limits<qint64>::min();
}

void TestWholeNumber::wholeNumber()
{
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    // The qualifier is needed because inside the class the plain name means the test itself.
    QCOMPARE(store::wholeNumber(text), expected);
}

void TestWholeNumber::heldTo32Bits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("in range") << "2147483647" << std::numeric_limits<int>::max();
    // Merely cutting 2147483648 down to 32 bits would give -2147483648.
    QTest::newRow("too large is the largest, never negative") << "2147483648" << std::numeric_limits<int>::max();
    // This is beyond 64 bits too, so it must hold at both limits.
    QTest::newRow("far too large") << "99999999999999999999" << std::numeric_limits<int>::max();
    QTest::newRow("too small") << "-2147483649" << std::numeric_limits<int>::min();
}

void TestWholeNumber::heldTo32Bits()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(wholeNumber32(text), expected);
}

void TestWholeNumber::plainDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    // A leading zero is allowed.
    QTest::newRow("digits") << "015" << true;
    // wholeNumber reads an empty text as 0, but here it does not pass as a number.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << " 15" << false;
    QTest::newRow("sign") << "-1" << false;
    QTest::newRow("letter") << "1a" << false;
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("\xd9\xa1") << false;
}

void TestWholeNumber::plainDigits()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(isPlainDigits(text), expected);
}

QTEST_GUILESS_MAIN(TestWholeNumber)
#include "tst_wholenumber.moc"
