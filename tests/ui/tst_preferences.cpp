#include "ui/setup/preferencesdialog.h"

#include "fakeidlesource.h"
#include "store/userconfig.h"
#include "tracecapture.h"
#include "ui/desktop/idlewatch.h"
#include "ui/desktop/reminder.h"
#include "ui/desktop/translations.h"
#include "ui/desktop/traymenu.h"
#include "ui/setup/setuppage.h"
#include "ui/timer/timerpage.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <memory>
#include <optional>

using timing::TimerState;
using ui::Control;

namespace {
constexpr qint64 minute = 60'000;
const QByteArray absent; // no file at all

// The window with its preferences in a verdalo.conf of the test's own, idle time from the test.
struct PreferencesFixture {
    explicit PreferencesFixture(const QByteArray& file = absent, bool withSource = true)
        : configPath(f.home.base() + QStringLiteral("/config/verdalo/verdalo.conf"))
    {
        if (!file.isNull()) {
            QDir().mkpath(QFileInfo(configPath).absolutePath());
            QFile out(configPath);
            FIXTURE_STEP(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
        }
        f.program->followPreferences(configPath, [this, withSource]() -> std::unique_ptr<ui::IdleSource> {
            if (!withSource)
                return nullptr;
            return std::make_unique<InjectedIdleSource>(idle);
        });
    }

    // Preferences… on the Setup page, and the dialog it opened.
    ui::PreferencesDialog* open()
    {
        f.click(Control::Preferences);
        return qobject_cast<ui::PreferencesDialog*>(QApplication::activeModalWidget());
    }
    // Typed key by key as text, which also takes what QTest's key names do not (€, ₹).
    static void typeText(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
    }
    static void type(QSpinBox* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    QByteArray file() const
    {
        QFile in(configPath);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    bool fileExists() const { return QFileInfo::exists(configPath); }

    // Timer 1 runs from now; the user is away for awayMs, as the watch polls: whether it found them away.
    bool awayNoticedAfter(qint64 awayMs)
    {
        if (f.timer1->state() != TimerState::Running)
            f.click(Control::Start1);
        ui::IdleWatch& watch = *f.program->idleWatch();
        idle.idleMs = 0;
        watch.poll();
        f.now += awayMs;
        idle.idleMs = awayMs;
        watch.poll();
        return watch.away();
    }

    FakeIdle idle;
    Fixture f;
    QString configPath;
};
} // namespace

class TestPreferences : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui::installTranslations({QStringLiteral("en")}); }
    void showsWritesAndAppliesAtOnce();
    void theSleepWatchTakesTheNewMinutesToo();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void saysWhenTimeAwayCannotBeDetected_data();
    void saysWhenTimeAwayCannotBeDetected();
    void fromTheTrayToo();
    void aFileThatCannotBeWrittenIsTold();
    void currencyWrittenAndShownAtOnce();
    void currencyRefusedWithTheReason_data();
    void currencyRefusedWithTheReason();
    void sharedDatabaseWrittenForTheNextStart();
    void sharedDatabaseRefusedWithTheReason_data();
    void sharedDatabaseRefusedWithTheReason();
    void aPasswordInTheFileIsNeverShown();
};

// The dialog shows verdalo.conf's minutes; OK (Enter) writes the new ones, keeping the file's other keys,
// and the watches take them without a restart.
void TestPreferences::showsWritesAndAppliesAtOnce()
{
    PreferencesFixture p("[General]\nIdleMinutes=25\nOther=kept\n\n[Jobs]\nsize=3\n");
    QVERIFY(!p.f.program->reminder()->watching());
    QVERIFY(!p.awayNoticedAfter(20 * minute));
    p.f.click(Control::Stop1);
    p.f.now += 1000; // past the double-click that Clear ignores after Stop
    p.f.click(Control::Clear1);
    p.f.dialogs.shown.clear(); // Clear's question

    ui::PreferencesDialog* dialog = p.open();
    QVERIFY(dialog);
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Preferences"));
    QCOMPARE(dialog->idleMinutes()->value(), 25);
    QCOMPARE(dialog->idleMinutes()->text(), QStringLiteral("25 min"));
    QCOMPARE(dialog->remindMinutes()->value(), 0);
    QCOMPARE(dialog->remindMinutes()->text(), QStringLiteral("Never"));
    QCOMPARE(dialog->form()->rowCount(), 5);
    QCOMPARE(dialog->currency()->text(), QStringLiteral("$"));

    TraceCapture trace;
    PreferencesFixture::type(dialog->idleMinutes(), QStringLiteral("15"));
    PreferencesFixture::type(dialog->remindMinutes(), QStringLiteral("30"));
    QTest::keyClick(dialog->remindMinutes(), Qt::Key_Return);
    QTRY_VERIFY(!p.f.program->preferencesDialog());
    QVERIFY(!QApplication::activeModalWidget());

    const store::UserPreferences written = store::readUserPreferences(p.configPath);
    QCOMPARE(written.idleMinutes, 15);
    QCOMPARE(written.remindMinutes, 30);
    const QSettings config(p.configPath, QSettings::IniFormat);
    QCOMPARE(config.value(QStringLiteral("Other")).toString(), QStringLiteral("kept"));
    QCOMPARE(config.value(QStringLiteral("Jobs/size")).toInt(), 3);
    QCOMPARE(trace.lines.filter(QStringLiteral("verdalo.conf")),
             (QStringList{QStringLiteral("IdleMinutes=15, RemindMinutes=30 into ") + p.configPath,
                          QStringLiteral("Updated verdalo.conf")}));
    QCOMPARE(p.f.dialogs.shown, QStringList());

    QVERIFY(p.f.program->reminder()->watching());
    QCOMPARE(p.f.program->reminder()->checkIntervalMs(), 30 * minute);
    QVERIFY(p.awayNoticedAfter(16 * minute));

    // Opened again, it shows what it wrote.
    dialog = p.open();
    QVERIFY(dialog);
    QCOMPARE(dialog->idleMinutes()->value(), 15);
    QCOMPARE(dialog->remindMinutes()->value(), 30);
    dialog->reject();
}

// A sleep of 20 minutes is kept under 25 idle minutes, and asked about once the dialog has set 15.
void TestPreferences::theSleepWatchTakesTheNewMinutesToo()
{
    PreferencesFixture p("IdleMinutes=25\n");
    p.f.typeReference(Control::Reference1, QStringLiteral("Acme"));
    p.f.click(Control::Start1);
    p.f.sleep.sleptMs += 20 * minute;
    QTRY_VERIFY_WITH_TIMEOUT(p.f.timer1->elapsed() >= 20 * minute, 3000);
    QCOMPARE(p.f.dialogs.shown, QStringList());

    ui::PreferencesDialog* dialog = p.open();
    QVERIFY(dialog);
    PreferencesFixture::type(dialog->idleMinutes(), QStringLiteral("15"));
    QTest::keyClick(dialog->idleMinutes(), Qt::Key_Enter);
    QTRY_VERIFY(!p.f.program->preferencesDialog());
    p.f.dialogs.timeAwayAnswer = ui::TimeAway::TakeOff;
    p.f.sleep.sleptMs += 20 * minute;
    QTRY_VERIFY_WITH_TIMEOUT(!p.f.dialogs.shown.isEmpty(), 3000);
    QCOMPARE(p.f.dialogs.shown,
             QStringList{"away: You were away 20 minutes (the computer was asleep). Keep them on Timer 1 (Acme), or "
                         "take them off?"});
}

void TestPreferences::cancelChangesNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("escape"); // else the Cancel button
    const QByteArray some("[General]\nIdleMinutes=25\nOther=kept\n");
    QTest::newRow("Escape") << some << true;
    QTest::newRow("Cancel") << some << false;
    QTest::newRow("Escape, no file") << absent << true;
}

// Cancel and Escape leave verdalo.conf as it was (or absent) and the watches as they were.
void TestPreferences::cancelChangesNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, escape);
    PreferencesFixture p(file);
    ui::PreferencesDialog* dialog = p.open();
    QVERIFY(dialog);
    PreferencesFixture::type(dialog->idleMinutes(), QStringLiteral("5"));
    PreferencesFixture::type(dialog->remindMinutes(), QStringLiteral("5"));
    TraceCapture trace;
    if (escape) {
        QTest::keyClick(dialog->remindMinutes(), Qt::Key_Escape);
    } else {
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    }
    QTRY_VERIFY(!p.f.program->preferencesDialog());
    QCOMPARE(p.fileExists(), !file.isNull());
    QCOMPARE(p.file(), file.isNull() ? QByteArray() : file);
    QCOMPARE(trace.lines, QStringList());
    QVERIFY(!p.f.program->reminder()->watching());
    QVERIFY(!p.awayNoticedAfter(6 * minute));
}

void TestPreferences::saysWhenTimeAwayCannotBeDetected_data()
{
    QTest::addColumn<bool>("withSource");
    QTest::addColumn<qint64>("idleMs"); // -1: no answer
    QTest::addColumn<bool>("late");
    QTest::addColumn<bool>("said");
    QTest::newRow("idle time") << true << qint64(1200) << false << false;
    QTest::newRow("idle time, late") << true << qint64(0) << true << false;
    QTest::newRow("no answer") << true << qint64(-1) << false << true;
    QTest::newRow("no answer, late") << true << qint64(-1) << true << true;
    QTest::newRow("no source") << false << qint64(-1) << false << true;
}

// The idle source is asked as the dialog opens; a desktop that gives no idle time gets a line saying so.
void TestPreferences::saysWhenTimeAwayCannotBeDetected()
{
    QFETCH(bool, withSource);
    QFETCH(qint64, idleMs);
    QFETCH(bool, late);
    QFETCH(bool, said);
    PreferencesFixture p(absent, withSource);
    p.idle.idleMs = idleMs < 0 ? std::nullopt : std::optional<qint64>(idleMs);
    p.idle.holdAnswers = late;
    ui::PreferencesDialog* dialog = p.open();
    QVERIFY(dialog);
    QCOMPARE(p.idle.asks, withSource ? 1 : 0);
    if (late) {
        QVERIFY(dialog->noIdleTime()->isHidden());
        p.idle.answerHeld();
    }
    QCOMPARE(dialog->noIdleTime()->isVisible(), said);
    QCOMPARE(dialog->noIdleTime()->text(), QStringLiteral("Time away cannot be detected on this desktop."));
    dialog->reject();
    QTRY_VERIFY(!p.f.program->preferencesDialog());
}

// Preferences… in the tray brings the window forward and opens the same dialog; a second choice raises
// the one open, and nothing opens past another question.
void TestPreferences::fromTheTrayToo()
{
    PreferencesFixture p;
    ui::TrayMenu& tray = p.f.program->trayMenu();
    QCOMPARE(tray.menu()->actions().last(), tray.preferencesAction());
    QCOMPARE(tray.preferencesAction()->text(), QStringLiteral("Preferences…"));
    QSignalSpy shown(&tray, &ui::TrayMenu::showRequested);
    tray.preferencesAction()->trigger();
    QCOMPARE(shown.count(), 1);
    auto* dialog = qobject_cast<ui::PreferencesDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    QCOMPARE(dialog->parentWidget(), p.f.window);
    tray.preferencesAction()->trigger();
    QCOMPARE(p.f.window->findChildren<ui::PreferencesDialog*>().size(), 1);
    QTest::keyClick(dialog->idleMinutes(), Qt::Key_Return);
    QTRY_VERIFY(!p.f.program->preferencesDialog());
    QVERIFY(p.fileExists());

    QDialog question(p.f.window);
    question.setModal(true);
    question.show();
    tray.preferencesAction()->trigger();
    QCOMPARE(QApplication::activeModalWidget(), &question);
    QVERIFY(!p.f.program->preferencesDialog());
}

// verdalo.conf that cannot be written: the user is told why, and the new minutes apply all the same.
void TestPreferences::aFileThatCannotBeWrittenIsTold()
{
    PreferencesFixture p;
    // A file where its folder should be: no folder can be made there, not even by root.
    QFile blocker(p.f.home.base() + QStringLiteral("/config"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ui::PreferencesDialog* dialog = p.open();
    QVERIFY(dialog);
    PreferencesFixture::type(dialog->remindMinutes(), QStringLiteral("20"));
    QTest::keyClick(dialog->remindMinutes(), Qt::Key_Return);
    QTRY_COMPARE(p.f.dialogs.shown.size(), 1);
    QCOMPARE(p.f.dialogs.shown.at(0),
             QStringLiteral("error: The preferences could not be kept in %1; they apply until Verdalo ends.\n"
                            "Its folder %2 cannot be made.")
                 .arg(p.configPath, QFileInfo(p.configPath).absolutePath()));
    QVERIFY(p.f.program->reminder()->watching());
    QCOMPARE(p.f.program->reminder()->checkIntervalMs(), 20 * minute);
}

// The currency typed goes into verdalo.conf beside the minutes and into the rate captions at once; the
// program says so to whatever shows money.
void TestPreferences::currencyWrittenAndShownAtOnce()
{
    PreferencesFixture p("[General]\nIdleMinutes=25\n");
    QSignalSpy changed(p.f.program.get(), &ui::Program::currencyChanged);
    ui::PreferencesDialog* dialog = p.open();
    QVERIFY(dialog);
    QCOMPARE(dialog->currency()->accessibleName(), QStringLiteral("Currency symbol"));
    QCOMPARE(dialog->form()->labelForField(dialog->currency())->property("text").toString(),
             QStringLiteral("Currency symbol"));
    TraceCapture trace;
    PreferencesFixture::typeText(dialog->currency(), QStringLiteral(" € "));
    QTest::keyClick(dialog->currency(), Qt::Key_Return);
    QTRY_VERIFY(!p.f.program->preferencesDialog());

    const store::UserPreferences written = store::readUserPreferences(p.configPath);
    QCOMPARE(written.currency, QStringLiteral("€"));
    QCOMPARE(written.idleMinutes, 25);
    QCOMPARE(trace.lines.filter(QStringLiteral("verdalo.conf")),
             (QStringList{QStringLiteral("IdleMinutes=25, RemindMinutes=0 into ") + p.configPath,
                          QStringLiteral("Currency=€ into ") + p.configPath, QStringLiteral("Updated verdalo.conf")}));
    QCOMPARE(p.f.program->currency(), QStringLiteral("€"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("€"));
    QCOMPARE(p.f.window->timerPage(0).rateCaption()->text(), QStringLiteral("Rate €"));
    QCOMPARE(p.f.window->timerPage(1).rateCaption()->text(), QStringLiteral("Rate €"));
    QCOMPARE(p.f.window->setupPage().hourlyRateCaption()->text(), QStringLiteral("Hourly Rate €"));

    // Emptied, the field is the dollar again.
    dialog = p.open();
    QVERIFY(dialog);
    QCOMPARE(dialog->currency()->text(), QStringLiteral("€"));
    dialog->currency()->clear();
    QTest::keyClick(dialog->currency(), Qt::Key_Return);
    QTRY_VERIFY(!p.f.program->preferencesDialog());
    QCOMPARE(store::readCurrency(p.configPath), QStringLiteral("$"));
    QCOMPARE(p.f.window->timerPage(0).rateCaption()->text(), QStringLiteral("Rate $"));
    QCOMPARE(changed.count(), 2);
}

void TestPreferences::currencyRefusedWithTheReason_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    const QString noSymbol = QStringLiteral("A currency symbol is 1 to 4 characters, without digits or spaces.");
    QTest::newRow("a digit") << "E1" << noSymbol;
    QTest::newRow("a space inside") << "U S" << noSymbol;
    QTest::newRow("a sign the PDF cannot show, without a code")
        << "₿"
        << "The PDF report cannot show ₿: type its three-letter code instead, such as INR.";
}

// OK keeps the dialog open on a symbol it cannot take, says why in it, and writes nothing; a symbol whose
// code the PDF writes instead is taken.
void TestPreferences::currencyRefusedWithTheReason()
{
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    PreferencesFixture p;
    ui::PreferencesDialog* dialog = p.open();
    QVERIFY(dialog);
    QVERIFY(dialog->currencyRefused()->isHidden());
    PreferencesFixture::typeText(dialog->currency(), typed);
    QTest::keyClick(dialog->currency(), Qt::Key_Return);
    QCOMPARE(p.f.program->preferencesDialog(), dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->currencyRefused()->isVisible());
    QCOMPARE(dialog->currencyRefused()->text(), reason);
    QVERIFY(!p.fileExists());
    QCOMPARE(p.f.program->currency(), QStringLiteral("$"));

    PreferencesFixture::typeText(dialog->currency(), QStringLiteral("₹"));
    QTest::keyClick(dialog->currency(), Qt::Key_Return);
    QTRY_VERIFY(!p.f.program->preferencesDialog());
    QCOMPARE(store::readCurrency(p.configPath), QStringLiteral("₹"));
    QCOMPARE(p.f.window->timerPage(0).rateCaption()->text(), QStringLiteral("Rate ₹"));
}

// The shared database goes into verdalo.conf as typed; the dialog says what it is and that it takes effect at
// the next start, and this run goes on with the data it started on.
void TestPreferences::sharedDatabaseWrittenForTheNextStart()
{
    if (onSharedBackend())
        QSKIP("the case starts on timer.dat and chooses a shared database for the next start");
    PreferencesFixture p("[General]\nIdleMinutes=25\nCurrency=\\x20ac\n");
    ui::PreferencesDialog* dialog = p.open();
    QVERIFY(dialog);
    QCOMPARE(dialog->database()->text(), QString());
    QCOMPARE(dialog->database()->placeholderText(), QStringLiteral("this computer's timer.dat"));
    QCOMPARE(dialog->database()->accessibleName(), QStringLiteral("Shared database"));
    QCOMPARE(dialog->form()->labelForField(dialog->database())->property("text").toString(),
             QStringLiteral("Shared database"));
    QVERIFY(dialog->databaseNote()->isVisible());
    QCOMPARE(dialog->databaseNote()->text(),
             QStringLiteral("A PostgreSQL database the team shares, such as postgresql://you@host:5432/dbname or "
                            "service=name; its password goes in ~/.pgpass. A change takes effect when Verdalo starts "
                            "next."));
    QVERIFY(dialog->databaseRefused()->isHidden());

    TraceCapture trace;
    PreferencesFixture::typeText(dialog->database(), QStringLiteral(" postgresql://alice@db.example:5432/billing "));
    QTest::keyClick(dialog->database(), Qt::Key_Return);
    QTRY_VERIFY(!p.f.program->preferencesDialog());
    const store::UserPreferences written = store::readUserPreferences(p.configPath);
    QCOMPARE(written.database, QStringLiteral("postgresql://alice@db.example:5432/billing"));
    QCOMPARE(written.idleMinutes, 25);
    QCOMPARE(written.currency, QStringLiteral("€"));
    QCOMPARE(trace.lines.filter(QStringLiteral("Database=")),
             QStringList{QStringLiteral("Database=postgresql://alice@db.example:5432/billing into %1, for the next "
                                        "start")
                             .arg(p.configPath)});
    QVERIFY(!p.f.program->isShared());
    QCOMPARE(p.f.window->windowTitle(), QStringLiteral("Verdalo"));
    QCOMPARE(p.f.dialogs.shown, QStringList());

    // Opened again it shows it; emptied, the next start is on timer.dat again.
    dialog = p.open();
    QVERIFY(dialog);
    QCOMPARE(dialog->database()->text(), QStringLiteral("postgresql://alice@db.example:5432/billing"));
    dialog->database()->clear();
    QTest::keyClick(dialog->database(), Qt::Key_Return);
    QTRY_VERIFY(!p.f.program->preferencesDialog());
    QCOMPARE(store::readDatabase(p.configPath), QString());
}

void TestPreferences::sharedDatabaseRefusedWithTheReason_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    const QString password = QStringLiteral("A password is not kept here: put it in ~/.pgpass (or a service file) and "
                                            "type the database without it.");
    const QString noConnection =
        QStringLiteral("Type a connection such as postgresql://you@host:5432/dbname, or service=name.");
    QTest::newRow("the URI's password") << "postgresql://alice:s3cret@db.example/billing" << password;
    QTest::newRow("a password parameter") << "postgresql://db.example/billing?password=s3cret" << password;
    QTest::newRow("a password keyword") << "service=team password=s3cret" << password;
    QTest::newRow("the key's passphrase") << "host=db sslpassword=s3cret" << password;
    QTest::newRow("a host name alone") << "db.example" << noConnection;
    QTest::newRow("a web address") << "https://db.example/billing" << noConnection;
}

// OK keeps the dialog open on a database it cannot take, says why, and writes nothing: a password never
// reaches the file or the trace. Taken out, the rest is written.
void TestPreferences::sharedDatabaseRefusedWithTheReason()
{
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    PreferencesFixture p;
    ui::PreferencesDialog* dialog = p.open();
    QVERIFY(dialog);
    TraceCapture trace;
    PreferencesFixture::typeText(dialog->database(), typed);
    QTest::keyClick(dialog->database(), Qt::Key_Return);
    QCOMPARE(p.f.program->preferencesDialog(), dialog);
    QVERIFY(dialog->databaseRefused()->isVisible());
    QCOMPARE(dialog->databaseRefused()->text(), reason);
    QVERIFY(dialog->currencyRefused()->isHidden());
    QCOMPARE(dialog->focusWidget(), dialog->database());
    QVERIFY(!p.fileExists());
    QCOMPARE(trace.lines, QStringList());

    PreferencesFixture::typeText(dialog->database(), QStringLiteral("service=team"));
    QTest::keyClick(dialog->database(), Qt::Key_Return);
    QTRY_VERIFY(!p.f.program->preferencesDialog());
    QCOMPARE(store::readDatabase(p.configPath), QStringLiteral("service=team"));
    QVERIFY(!p.file().contains("s3cret"));
    QVERIFY(!trace.lines.join(u'\n').contains(QLatin1String("s3cret")));
}

// A password written into the file by hand is shown masked, and OK refuses it until it is taken out: the
// dialog never writes it back, mask or password.
void TestPreferences::aPasswordInTheFileIsNeverShown()
{
    PreferencesFixture p("Database=postgresql://alice:s3cret@db.example/billing\n");
    ui::PreferencesDialog* dialog = p.open();
    QVERIFY(dialog);
    QCOMPARE(dialog->database()->text(), QStringLiteral("postgresql://alice:****@db.example/billing"));
    PreferencesFixture::type(dialog->idleMinutes(), QStringLiteral("5"));
    QTest::keyClick(dialog->idleMinutes(), Qt::Key_Return);
    QCOMPARE(p.f.program->preferencesDialog(), dialog);
    QVERIFY(dialog->databaseRefused()->isVisible());
    QCOMPARE(store::readIdleMinutes(p.configPath), 10);

    PreferencesFixture::typeText(dialog->database(), QStringLiteral("postgresql://alice@db.example/billing"));
    QTest::keyClick(dialog->database(), Qt::Key_Return);
    QTRY_VERIFY(!p.f.program->preferencesDialog());
    QCOMPARE(store::readDatabase(p.configPath), QStringLiteral("postgresql://alice@db.example/billing"));
    QCOMPARE(store::readIdleMinutes(p.configPath), 5);
    QVERIFY(!p.file().contains("s3cret"));
    QVERIFY(!p.file().contains("****"));
}

QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
