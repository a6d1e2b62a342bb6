/*
 * Checks the parser that turns typed durations into milliseconds, and the formatter that writes
 * milliseconds back as H:MM:SS. Each test takes its rows from the _data() slot of the same name.
 * Accepted rows pin a value and an empty reason, refused rows the exact message, and the
 * formatter's test also feeds its text back through the parser.
 */
#include "timing/durationinput.h"

#include <QTest>

using namespace timing;

namespace {
// 64-bit on purpose: 10,000 hours are 36,000,000,000 ms, more than a 32-bit int holds.
constexpr qint64 s = 1000;
constexpr qint64 m = 60 * s;
constexpr qint64 h = 60 * m;

// Compared word for word with the parser's reasons, so a message reworded there must be reworded
// here too.
const QString example = QStringLiteral("Type a duration such as 1:30, 90m or 9:15-11:40");
const QString notZero = QStringLiteral("A duration must be more than 0");
const QString tooLong = QStringLiteral("A duration must be at most 10,000 hours");
const QString wholeNumbers = QStringLiteral("Type whole numbers, such as 1h30m for an hour and a half");
const QString twoDigits = QStringLiteral("Minutes and seconds after a colon take two digits, 00 to 59");
const QString timeOfDay = QStringLiteral("A time of day must be from 0:00 to 23:59");
} // namespace

class TestDurationInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseDuration_data();
    void parseDuration();
    void durationInputText_data();
    void durationInputText();
};

void TestDurationInput::parseDuration_data()
{
    QTest::addColumn<QString>("text");
    // The milliseconds, or -1 with the reason the refusal gives.
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("reason");

    QTest::newRow("H:MM") << "1:30" << 90 * m << QString();
    QTest::newRow("H:MM:SS") << "1:30:15" << 90 * m + 15 * s << QString();
    QTest::newRow("0:MM") << "0:45" << 45 * m << QString();
    QTest::newRow("minutes") << "90m" << 90 * m << QString();
    QTest::newRow("hours and minutes") << "1h30m" << 90 * m << QString();
    QTest::newRow("seconds") << "45s" << 45 * s << QString();
    QTest::newRow("hours") << "2h" << 2 * h << QString();
    QTest::newRow("hours, minutes and seconds apart") << "1h 30m 15s" << 90 * m + 15 * s << QString();
    QTest::newRow("hours and seconds") << "1h5s" << h + 5 * s << QString();
    QTest::newRow("upper case units") << "1H 30M 15S" << 90 * m + 15 * s << QString();
    // Without a larger unit before it, a part may pass 59: 9,000 s and 200 s make 9,200,000 ms.
    QTest::newRow("a part of any size") << "150m 200s" << 150 * m + 200 * s << QString();
    // A last number without a unit counts as minutes when it follows hours; after minutes it is
    // refused, as "1m30" below shows.
    QTest::newRow("hours with minutes after them") << "1h30" << 90 * m << QString();
    QTest::newRow("spaces at the ends and around parts") << "  1 h  30 m  " << 90 * m << QString();
    QTest::newRow("spaces around the colon") << " 1 : 30 " << 90 * m << QString();
    QTest::newRow("a tab and a newline") << "\t2h\n" << 2 * h << QString();
    // As a duration 24:00 is valid, while a span may not start at it.
    QTest::newRow("24 hours") << "24:00" << 24 * h << QString();
    QTest::newRow("30 hours") << "30:00" << 30 * h << QString();
    QTest::newRow("100 hours") << "100h" << 100 * h << QString();
    QTest::newRow("leading zeros") << "007:05" << 7 * h + 5 * m << QString();
    // The limit itself is accepted; the refused rows below go one second, one minute and one hour
    // past it.
    QTest::newRow("exactly 10,000 hours") << "10000h" << longestSetDurationMs << QString();
    QTest::newRow("10,000 hours with a colon") << "10000:00:00" << longestSetDurationMs << QString();
    QTest::newRow("span") << "9:15-11:40" << 2 * h + 25 * m << QString();
    QTest::newRow("span with spaces") << " 9:15 - 11:40 " << 2 * h + 25 * m << QString();
    // The two ends may differ in form: 9:15:30 to 9:16:00 leaves 30 seconds.
    QTest::newRow("span with seconds") << "9:15:30-9:16" << 30 * s << QString();
    QTest::newRow("span with an en dash") << "9:15\u201311:40" << 2 * h + 25 * m << QString();
    // An end earlier than the start falls on the next day: 2 hours to midnight and 1 after it.
    QTest::newRow("span over midnight") << "22:00-01:00" << 3 * h << QString();
    QTest::newRow("span to midnight") << "23:30-0:00" << 30 * m << QString();
    QTest::newRow("span of all but a minute") << "0:01-0:00" << 24 * h - m << QString();

    // The column is a qint64 and QTest checks the type of streamed data, so a plain -1, an int,
    // would not do.
    QTest::newRow("empty") << "" << qint64(-1) << example;
    QTest::newRow("only spaces") << "   " << qint64(-1) << example;
    // A bare 0 is refused as zero, whereas a bare 90 further down is refused for its missing unit.
    QTest::newRow("zero") << "0" << qint64(-1) << notZero;
    QTest::newRow("zero minutes") << "0m" << qint64(-1) << notZero;
    QTest::newRow("zero with a colon") << "0:00:00" << qint64(-1) << notZero;
    // Equal ends count as nothing, not as a full 24 hours.
    QTest::newRow("span ending at its start") << "9:15-9:15" << qint64(-1) << notZero;
    // A leading minus is told apart from the dash of a span, so the reason is the sign and not the
    // form.
    QTest::newRow("negative") << "-1:30" << qint64(-1) << notZero;
    QTest::newRow("negative minutes") << "-90m" << qint64(-1) << notZero;
    QTest::newRow("a second over 10,000 hours") << "10000h 1s" << qint64(-1) << tooLong;
    QTest::newRow("10,001 hours with a colon") << "10001:00" << qint64(-1) << tooLong;
    // 600,000 minutes are exactly 10,000 hours, so this is one minute over.
    QTest::newRow("minutes past 10,000 hours") << "600001m" << qint64(-1) << tooLong;
    // More digits than a 64-bit integer holds: the number must be refused as too long, not wrap
    // round to some other value.
    QTest::newRow("a number far too long") << "99999999999999999999999h" << qint64(-1) << tooLong;
    QTest::newRow("decimal hours") << "1.5h" << qint64(-1) << wholeNumbers;
    QTest::newRow("decimal comma") << "1,5h" << qint64(-1) << wholeNumbers;
    QTest::newRow("decimal seconds") << "1:30:15.5" << qint64(-1) << wholeNumbers;
    QTest::newRow("minutes of 75") << "1:75" << qint64(-1) << twoDigits;
    QTest::newRow("seconds of 60") << "1:30:60" << qint64(-1) << twoDigits;
    QTest::newRow("one-digit minutes") << "1:5" << qint64(-1) << twoDigits;
    QTest::newRow("three-digit minutes") << "1:300" << qint64(-1) << twoDigits;
    QTest::newRow("span from hour 24") << "24:00-1:00" << qint64(-1) << timeOfDay;
    QTest::newRow("span to hour 25") << "9:00-25:00" << qint64(-1) << timeOfDay;
    // Minutes out of range keep their own message inside a span; only the hour brings up the time
    // of day one.
    QTest::newRow("span with minutes of 75") << "9:75-10:00" << qint64(-1) << twoDigits;
    QTest::newRow("span without an end") << "9:15-" << qint64(-1) << example;
    QTest::newRow("span of durations") << "1h-2h" << qint64(-1) << example;
    QTest::newRow("two dashes") << "9:00-10:00-11:00" << qint64(-1) << example;
    QTest::newRow("a number without a unit") << "90" << qint64(-1) << example;
    QTest::newRow("two numbers") << "1 30" << qint64(-1) << example;
    QTest::newRow("a unit without a number") << "h" << qint64(-1) << example;
    QTest::newRow("an unknown unit") << "5d" << qint64(-1) << example;
    QTest::newRow("a unit word") << "5 min" << qint64(-1) << example;
    QTest::newRow("a unit twice") << "1h 2h" << qint64(-1) << example;
    QTest::newRow("units out of order") << "30m 1h" << qint64(-1) << example;
    QTest::newRow("minutes after minutes") << "1m30" << qint64(-1) << example;
    // The 75 has no unit here; written with one, a part such as 150m above may pass 59.
    QTest::newRow("too many minutes after hours") << "1h75" << qint64(-1) << example;
    QTest::newRow("four colon parts") << "1:00:00:00" << qint64(-1) << example;
    QTest::newRow("a colon at the end") << "1:" << qint64(-1) << example;
    QTest::newRow("a unit after a colon form") << "1:30m" << qint64(-1) << example;
    QTest::newRow("a plus sign") << "+5m" << qint64(-1) << example;
    QTest::newRow("words") << "an hour" << qint64(-1) << example;
    // U+0661 is the Arabic-Indic digit one, which QChar::isDigit() accepts, so a parser relying on
    // that would let it through.
    QTest::newRow("other digits") << "\u0661h" << qint64(-1) << example;
}

void TestDurationInput::parseDuration()
{
    QFETCH(QString, text);
    QFETCH(qint64, ms);
    QFETCH(QString, reason);
    // The qualifier is needed: inside this class the plain name finds the test slot, which hides
    // the function.
    const DurationInput input = timing::parseDuration(text);
    if (ms < 0) {
        QVERIFY2(!input, qPrintable(QString::number(input.ms.value_or(-1))));
        QCOMPARE(input.reason, reason);
    } else {
        // QVERIFY2 returns from the slot on failure, so the value below is read only when there is
        // one.
        QVERIFY2(input, qPrintable(input.reason));
        QCOMPARE(*input.ms, ms);
        QVERIFY(input.reason.isEmpty());
    }
}

void TestDurationInput::durationInputText_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("expected");
    QTest::newRow("minutes and seconds") << 4 * m + 12 * s << "0:04:12";
    // 59,999 ms is cut to 59 seconds, not rounded up to a minute.
    QTest::newRow("part seconds dropped") << 59 * s + 999 << "0:00:59";
    // Hours run on past 24 and are not split into days.
    QTest::newRow("more than a day") << 125 * h << "125:00:00";
    QTest::newRow("10,000 hours") << longestSetDurationMs << "10000:00:00";
    QTest::newRow("zero") << qint64(0) << "0:00:00";
    QTest::newRow("negative counts as zero") << -5 * s << "0:00:00";
}

void TestDurationInput::durationInputText()
{
    QFETCH(qint64, ms);
    QFETCH(QString, expected);
    QCOMPARE(timing::durationInputText(ms), expected);
    // What an editor proposes reads back as the same whole seconds.
    if (ms >= s)
        QCOMPARE(timing::parseDuration(expected).ms, std::optional<qint64>(ms / s * s));
}

// Runs on a QCoreApplication, so no display is needed. The .moc include after it is there because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDurationInput)
#include "tst_durationinput.moc"
