/*
 * Drives a SetTimeDialog with simulated keys and clicks and checks the reading it proposes, the
 * texts it refuses and the value it hands back. Shown puts up each dialog over a clock the test
 * can move, so that a start time gives a known reading. One table pairs typed texts with a reading
 * or a refusal, and a single test body runs through its rows. The last test goes through
 * ui::StandardDialogs instead, where the asking call returns only after the dialog is answered, so
 * a timer plays the user.
 */
#include "ui/timer/settimedialog.h"

#include "ui/desktop/dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using ui::SetTimeDialog;

namespace {
// Readings are in milliseconds, so both constants are too.
constexpr qint64 minute = 60'000;
constexpr qint64 hour = 60 * minute;

// The dialog shown, with a wall clock the test moves: 10:00 on a day in March.
struct Shown {
    explicit Shown(qint64 proposedMs = 90 * minute)
        : dialog(QStringLiteral("Set Timer 1"), proposedMs, [this] { return now; })
    {
        // The dialog must be on screen before keys are sent to it. QVERIFY would only leave this
        // constructor and let the test go on, so a failure here ends the run.
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            qFatal("the dialog is not shown");
    }
    // Types text over whatever the chosen form's field holds, as a user who selects it all would.
    void type(bool startedAt, const QString& text)
    {
        // The start time field is disabled until its choice is clicked, so the click has to come
        // before the typing.
        if (startedAt)
            QTest::mouseClick(dialog.startedAtChoice(), Qt::LeftButton);
        QLineEdit* field = startedAt ? dialog.startedAtField() : dialog.durationField();
        field->selectAll();
        // For an empty text keyClicks sends nothing; without this key the proposed reading would
        // stay in the field and the rows for empty input would test that instead.
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    // Declared before dialog because members are built in this order: the clock handed to the
    // dialog reads now, which must already hold a value.
    QDateTime now{QDate(2024, 3, 5), QTime(10, 0)};
    SetTimeDialog dialog;
};
} // namespace

class TestSetTimeDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void proposesTheReadingShown();
    void refusedInputKeepsOkDisabled_data();
    void refusedInputKeepsOkDisabled();
    void aStartTimeIsReadAtOk();
    void escapeCancels();
    void theDesktopsDialogsAskWithIt();
};

// The field holds the reading as the display shows it, all selected: typing replaces it.
void TestSetTimeDialog::proposesTheReadingShown()
{
    // 62,500 ms is one minute and 2.5 seconds: the display drops the half second and lets the
    // hours run past 24, giving 125:01:02.
    Shown s(125 * hour + 62'500);
    QCOMPARE(s.dialog.windowTitle(), QStringLiteral("Set Timer 1"));
    QCOMPARE(s.dialog.durationField()->text(), QStringLiteral("125:01:02"));
    QVERIFY(s.dialog.durationChoice()->isChecked());
    QVERIFY(!s.dialog.startedAtField()->isEnabled());
    QVERIFY(s.dialog.okButton()->isEnabled());
    QCOMPARE(s.dialog.reasonLabel()->text(), QString());
    // Focus arrives through window events, so it is waited for.
    QTRY_VERIFY(s.dialog.durationField()->hasFocus());
    // No selectAll before this: were the proposal not already selected, the typed text would be
    // added to it.
    QTest::keyClicks(s.dialog.durationField(), QStringLiteral("45m"));
    QCOMPARE(s.dialog.durationField()->text(), QStringLiteral("45m"));
    QCOMPARE(s.dialog.reading(), std::optional<qint64>(45 * minute));
}

void TestSetTimeDialog::refusedInputKeepsOkDisabled_data()
{
    QTest::addColumn<bool>("startedAt");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("ms"); // -1: refused with the reason
    QTest::addColumn<QString>("reason");

    QTest::newRow("a duration") << false << "1:30" << 90 * minute << QString();
    QTest::newRow("units") << false << "1h 5m" << 65 * minute << QString();
    // From 9:15 to 11:40 is 2 hours 25 minutes, or 145 minutes.
    QTest::newRow("a span of the day") << false << "9:15-11:40" << 145 * minute << QString();
    QTest::newRow("nothing") << false << "" << qint64(-1) << "Type a duration such as 1:30, 90m or 9:15-11:40";
    QTest::newRow("decimal hours") << false << "1.5h" << qint64(-1)
                                   << "Type whole numbers, such as 1h30m for an hour and a half";
    QTest::newRow("minutes of 75") << false << "1:75" << qint64(-1)
                                   << "Minutes and seconds after a colon take two digits, 00 to 59";
    QTest::newRow("beyond 10,000 hours") << false << "10001h" << qint64(-1)
                                         << "A duration must be at most 10,000 hours";
    // The clock stands at 10:00, so 9:15 gives 45 minutes.
    QTest::newRow("started at 9:15") << true << "9:15" << 45 * minute << QString();
    // The spaces around the time are ignored.
    QTest::newRow("started at midnight") << true << " 0:00 " << 10 * hour << QString();
    QTest::newRow("started with seconds") << true << "9:59:30" << qint64(30'000) << QString();
    QTest::newRow("started later than now")
        << true << "10:30" << qint64(-1) << "The start time must be earlier than now";
    // The boundary case: a start equal to now would give a reading of zero, and is refused like a
    // later one.
    QTest::newRow("started now") << true << "10:00" << qint64(-1) << "The start time must be earlier than now";
    QTest::newRow("started at no time of day") << true << "24:00" << qint64(-1) << "Type a time of day such as 9:15";
    // Good as a duration, but the start time field takes only a time of day.
    QTest::newRow("started at a duration") << true << "90m" << qint64(-1) << "Type a time of day such as 9:15";
    QTest::newRow("started at nothing") << true << "" << qint64(-1) << "Type a time of day such as 9:15";
}

// The reason shows under the fields as the text is typed, and OK stays disabled until the text is taken;
// Enter then accepts with the reading, and does nothing while the text is refused.
void TestSetTimeDialog::refusedInputKeepsOkDisabled()
{
    QFETCH(bool, startedAt);
    QFETCH(QString, text);
    QFETCH(qint64, ms);
    QFETCH(QString, reason);
    Shown s;
    s.type(startedAt, text);
    QLineEdit* field = startedAt ? s.dialog.startedAtField() : s.dialog.durationField();
    QCOMPARE(s.dialog.durationField()->isEnabled(), !startedAt);
    QCOMPARE(s.dialog.startedAtField()->isEnabled(), startedAt);
    QCOMPARE(s.dialog.reasonLabel()->text(), reason);
    QCOMPARE(field->accessibleDescription(), reason);
    QCOMPARE(s.dialog.okButton()->isEnabled(), ms >= 0);

    QTest::keyClick(field, Qt::Key_Return);
    if (ms < 0) {
        QVERIFY(s.dialog.isVisible());
        QCOMPARE(s.dialog.acceptedReading(), std::nullopt);
        // Accepting it all the same, as a script might, is refused too.
        s.dialog.accept();
        QVERIFY(s.dialog.isVisible());
        // Rejected is also the result a fresh dialog has, so this shows that accept() left it
        // untouched.
        QCOMPARE(s.dialog.result(), int(QDialog::Rejected));
        return;
    }
    QVERIFY(!s.dialog.isVisible());
    QCOMPARE(s.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(s.dialog.acceptedReading(), std::optional<qint64>(ms));
}

// The reading from a start time is now less that time as OK is pressed, however long the dialog was open.
void TestSetTimeDialog::aStartTimeIsReadAtOk()
{
    Shown s;
    s.type(true, QStringLiteral("9:15"));
    QCOMPARE(s.dialog.reading(), std::optional<qint64>(45 * minute));
    // Only the clock moves, not the text: 10:05 less 9:15 is 50 minutes, where the reading before
    // was 45.
    s.now = s.now.addSecs(5 * 60);
    QTest::mouseClick(s.dialog.okButton(), Qt::LeftButton);
    QCOMPARE(s.dialog.acceptedReading(), std::optional<qint64>(50 * minute));
}

void TestSetTimeDialog::escapeCancels()
{
    Shown s;
    // A valid text, so that the missing reading below comes from Escape and not from a refusal.
    s.type(false, QStringLiteral("2h"));
    QTest::keyClick(s.dialog.durationField(), Qt::Key_Escape);
    QVERIFY(!s.dialog.isVisible());
    QCOMPARE(s.dialog.acceptedReading(), std::nullopt);
}

// The real dialogs open it modal over their owner: OK gives the reading, Cancel nothing.
void TestSetTimeDialog::theDesktopsDialogsAskWithIt()
{
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    ui::StandardDialogs dialogs;
    dialogs.setOwner(&owner);
    for (const bool ok : {true, false}) {
        QString title;
        QString proposed;
        QTimer answer;
        // askForDuration blocks in the dialog's own event loop, so the timer is started first and
        // looks every 10 ms until the dialog is up.
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<SetTimeDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before typing, so that no further tick answers the dialog twice.
            answer.stop();
            title = dialog->windowTitle();
            proposed = dialog->durationField()->text();
            QVERIFY(dialog->parentWidget() == &owner);
            dialog->durationField()->selectAll();
            QTest::keyClicks(dialog->durationField(), QStringLiteral("2h"));
            QTest::keyClick(dialog->durationField(), ok ? Qt::Key_Return : Qt::Key_Escape);
        });
        answer.start();
        const std::optional<qint64> given = dialogs.askForDuration(QStringLiteral("Set Timer 2"), 61'000);
        QCOMPARE(title, QStringLiteral("Set Timer 2"));
        QCOMPARE(proposed, QStringLiteral("0:01:01"));
        // Both rounds type 2h; only the closing key differs, so Escape must discard a valid entry.
        QCOMPARE(given, ok ? std::optional<qint64>(2 * hour) : std::nullopt);
    }
}

QTEST_MAIN(TestSetTimeDialog)
#include "tst_settimedialog.moc"
