/*
 * Checks the rounding of a duration up to a whole step of minutes and the cost worked out from a
 * duration and an hourly rate. Both are plain functions fed from tables of rows, with the edges of
 * 64-bit arithmetic among them. Durations are in milliseconds, and costs are cut down to whole
 * units.
 */
#include "timing/rounding.h"

#include <QTest>

#include <limits>

using namespace timing;

class TestRounding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundDuration_data();
    void roundDuration();
    void cost_data();
    void cost();
};

void TestRounding::roundDuration_data()
{
    constexpr qint64 minute = 60000;
    QTest::addColumn<int>("step");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("15: zero stays zero") << 15 << qint64(0) << qint64(0);
    QTest::newRow("15: 1 ms is a whole step") << 15 << qint64(1) << 15 * minute;
    QTest::newRow("15: 61 s") << 15 << qint64(61000) << 15 * minute;
    QTest::newRow("15: exact step unchanged") << 15 << 15 * minute << 15 * minute;
    QTest::newRow("15: a step and 1 ms") << 15 << 15 * minute + 1 << 30 * minute;
    QTest::newRow("1: just under a minute") << 1 << minute - 1 << minute;
    QTest::newRow("1: exact minute") << 1 << minute << minute;
    QTest::newRow("1: a minute and 1 ms") << 1 << minute + 1 << 2 * minute;
    // Near 1000, single-precision numbers lie about 0.000061 apart. One millisecond adds about
    // 0.000017 to the quotient and is rounded away, giving 1000; two add about 0.000033, more than
    // half a gap, giving 1001. An exact quotient would break the first of these rows.
    QTest::newRow("1: 1000 min and 1 ms, single-precision quotient") << 1 << 1000 * minute + 1 << 1000 * minute;
    QTest::newRow("1: 1000 min and 2 ms") << 1 << 1000 * minute + 2 << 1001 * minute;
    QTest::newRow("0: unchanged") << 0 << qint64(123456789) << qint64(123456789);
    QTest::newRow("0: 1 ms unchanged") << 0 << qint64(1) << qint64(1);
    // 5000000000 / 3600000 is about 1388.9, so it becomes 1389 hours.
    QTest::newRow("60: beyond 32 bits") << 60 << qint64(5000000000) << qint64(1389) * 60 * minute;
    // What a damaged or edited file may hold: no overflow, and never a negative time.
    QTest::newRow("15: negative counts as zero") << 15 << qint64(-5000) << qint64(0);
    QTest::newRow("0: negative counts as zero") << 0 << qint64(-5000) << qint64(0);
    // The next whole step would not fit in 64 bits, so the result is held at the largest value.
    QTest::newRow("15: the largest value saturates")
        << 15 << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::max();
}

void TestRounding::roundDuration()
{
    QFETCH(int, step);
    QFETCH(qint64, ms);
    QFETCH(qint64, expected);
    // The namespace is needed because the test slot of the same name hides the function.
    QCOMPARE(timing::roundDuration(ms, step), expected);
}

void TestRounding::cost_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<qint64>("rate");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("an hour at 60") << qint64(3600000) << qint64(60) << qint64(60);
    QTest::newRow("15 minutes at 60") << qint64(900000) << qint64(60) << qint64(15);
    // 61000 * 60 / 3600000 is about 1.02, cut down to 1.
    QTest::newRow("truncates") << qint64(61000) << qint64(60) << qint64(1);
    // The product is held at the largest value before it is divided, which gives the expected
    // quotient.
    QTest::newRow("a product beyond 64 bits saturates")
        << std::numeric_limits<qint64>::max() << qint64(1000) << std::numeric_limits<qint64>::max() / 3600000;
    // The product is about 4.6e18, still below the 64-bit limit of about 9.2e18, so this result
    // must be exact.
    QTest::newRow("600 hours at the largest rate")
        << qint64(600) * 3600000 << qint64(2147483647) << qint64(600) * 2147483647;
}

void TestRounding::cost()
{
    QFETCH(qint64, ms);
    QFETCH(qint64, rate);
    QFETCH(qint64, expected);
    QCOMPARE(costOf(ms, rate), expected);
}

QTEST_GUILESS_MAIN(TestRounding)
#include "tst_rounding.moc"
