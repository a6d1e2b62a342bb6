#include "store/backup.h"
#include "store/database.h"
#include "store/settings.h"
#include "tracecapture.h"
#include "ui/setup/setuppage.h"
#include "ui/setup/setupsettings.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTest>

using ui::Control;
using ui::SettingsOwner;
using ui::SetupSave;

Q_DECLARE_METATYPE(ui::SettingsOwner)
Q_DECLARE_METATYPE(ui::SetupSave)

namespace {
const QString team = QStringLiteral("postgresql://alice:s3cret@db.example/billing");
const QString teamShown = QStringLiteral("postgresql://alice:****@db.example/billing");

// The backend the fixture's data is on, chosen before it is made: the test's PostgreSQL server for a shared
// database, timer.dat otherwise.
struct Backend {
    explicit Backend(bool shared)
    {
        if (shared)
            qputenv("VERDALO_TEST_BACKEND", "postgresql");
        else
            qunsetenv("VERDALO_TEST_BACKEND");
    }
};

// The window on its data as a start leaves it: on a fresh schema of the test's server when the data is
// shared, the system row read, its values the ones this run began with.
struct SharedFixture {
    explicit SharedFixture(const QString& database) : backend(!database.isEmpty())
    {
        FIXTURE_STEP(f.db.isShared() == !database.isEmpty());
        FIXTURE_STEP(store::loadSystemRow(f.db, f.settings) == store::SystemRowLoad::Loaded);
        f.program->useSharedDatabase(database);
    }
    QString systemRow() const { return f.home.rows(QStringLiteral("SELECT rate, rnding FROM system;")).join(u';'); }
    // A colleague's change, on a connection of their own.
    bool colleagueRuns(const QString& sql) const
    {
        store::Database colleague;
        return f.home.openDatabase(colleague) && colleague.execute(sql);
    }
    Backend backend;
    Fixture f;
};
} // namespace

class TestSharedMode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theWindowSaysWhoseDataItIs_data();
    void theWindowSaysWhoseDataItIs();
    void restoreIsRefused();
    void settingsAtExit_data();
    void settingsAtExit();
};

void TestSharedMode::theWindowSaysWhoseDataItIs_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("named"); // the Setup page's line; empty: hidden
    QTest::newRow("timer.dat") << QString() << "Verdalo" << QString();
    QTest::newRow("a service") << "service=team"
                               << "Verdalo — shared"
                               << "Shared database:\nservice=team";
    QTest::newRow("a URI, its password masked") << team << "Verdalo — shared"
                                                << "Shared database:\n" + teamShown;
}

// The title says the data is the team's and the Setup page names the database, never its password.
void TestSharedMode::theWindowSaysWhoseDataItIs()
{
    QFETCH(QString, database);
    QFETCH(QString, title);
    QFETCH(QString, named);
    SharedFixture s(database);
    QCOMPARE(s.f.program->isShared(), !database.isEmpty());
    QCOMPARE(s.f.program->sharedDatabase(), database);
    QCOMPARE(s.f.window->windowTitle(), title);
    s.f.showPageOf(Control::SharedDatabase);
    QLabel* line = s.f.window->control<QLabel>(Control::SharedDatabase);
    QVERIFY(line);
    QCOMPARE(line->isVisible(), !named.isEmpty());
    if (!named.isEmpty()) {
        QCOMPARE(line->text(), named);
        QCOMPARE(line->toolTip(), named.section(u'\n', 1));
    }

    // A name too long for the page keeps its start and end, and its whole in the tool tip.
    const QString longName = QStringLiteral("postgresql://alice@a-very-long-host-name.billing.example.com:5432/"
                                            "the_billing_of_the_whole_team");
    s.f.program->useSharedDatabase(longName);
    QVERIFY(line->isVisible());
    QVERIFY(line->text().startsWith(QStringLiteral("Shared database:\npostgresql://")));
    QVERIFY(line->text().endsWith(QStringLiteral("whole_team")));
    QVERIFY(line->text().contains(QChar(0x2026)));
    QCOMPARE(line->toolTip(), longName);
    QVERIFY(line->fontMetrics().horizontalAdvance(line->text().section(u'\n', 1)) <= line->width());
}

// Restore would replace everyone's data with one backup: refused with the reason, before any question,
// and the program goes on with its data.
void TestSharedMode::restoreIsRefused()
{
    SharedFixture s(team);
    TempDataHome other;
    QVERIFY(other.writeDatabase(currentSchemaSql(80, 30)));
    s.f.dialogs.answerYes = true;
    s.f.dialogs.fileToChoose = other.dataFolder() + QStringLiteral("timer.dat");
    const QByteArray before = s.f.home.readFile(QStringLiteral("timer.dat"));
    TraceCapture trace;
    s.f.click(Control::Restore);
    QCOMPARE(s.f.dialogs.shown,
             QStringList{QStringLiteral("error: Restore is not available with a shared database: it would replace "
                                        "everyone's data.\nTo move a backup's data into a new shared database, use "
                                        "verdalo --copy-to.")});
    QCOMPARE(trace.lines, QStringList{QStringLiteral("Restore refused: the data is in a shared database")});
    QVERIFY(!s.f.program->endNow());
    QVERIFY(s.f.db.isOpen());
    QCOMPARE(s.f.home.readFile(QStringLiteral("timer.dat")), before);
    QVERIFY(!QFile::exists(s.f.home.dataFolder() + store::beforeRestoreName));
}

void TestSharedMode::settingsAtExit_data()
{
    QTest::addColumn<SettingsOwner>("owner");
    QTest::addColumn<QStringList>("rates"); // typed into the Setup page one after the other; none: untouched
    QTest::addColumn<QString>("rounding");  // chosen in the list; empty: untouched
    QTest::addColumn<SetupSave>("outcome");
    QTest::addColumn<QString>("row");        // the system row's rate and rounding after the exit
    QTest::addColumn<QStringList>("traced"); // the exit's trace lines
    const auto update = [](int rate, int rounding, bool shared = true) {
        return QStringList{(shared ? QStringLiteral("UPDATE system SET rate=%1, rnding=%2, datefmt='dd/mm/yy';")
                                   : QStringLiteral("UPDATE system SET rate=%1, rnding=%2, datefmt='dd/mm/yy' "
                                                    "WHERE rowid=1;"))
                               .arg(rate)
                               .arg(rounding),
                           QStringLiteral("Updated system")};
    };
    const QStringList unchanged{QStringLiteral("system not written: the shared settings are unchanged in this run")};
    const QStringList none;
    // Meanwhile a colleague has set the rate to 80 and the rounding to 30; this run began with 60 and 15.
    QTest::newRow("timer.dat: written as always")
        << SettingsOwner::ThisComputer << none << QString() << SetupSave::Stored << "60|15" << update(60, 15, false);
    QTest::newRow("shared, unchanged: the colleague's settings stay")
        << SettingsOwner::Team << none << QString() << SetupSave::Unchanged << "80|30" << unchanged;
    QTest::newRow("shared, changed and changed back")
        << SettingsOwner::Team << QStringList{"75", "060"} << "15" << SetupSave::Unchanged << "80|30" << unchanged;
    QTest::newRow("shared, the rate changed: the colleague's rounding stays")
        << SettingsOwner::Team << QStringList{"75"} << QString() << SetupSave::Stored << "75|30" << update(75, 30);
    QTest::newRow("shared, the rounding changed: the colleague's rate stays")
        << SettingsOwner::Team << none << "60" << SetupSave::Stored << "80|60" << update(80, 60);
    QTest::newRow("shared, both changed")
        << SettingsOwner::Team << QStringList{"75"} << "0" << SetupSave::Stored << "75|0" << update(75, 0);
    QTest::newRow("shared, a rate of 0 is never stored")
        << SettingsOwner::Team << QStringList{"0"} << QString() << SetupSave::RateZero << "80|30"
        << QStringList{QStringLiteral("Error updating system!")};
}

// With a shared database the exit stores only what this run changed, over what the team stored meanwhile;
// with timer.dat it stores the page as it always did. Once stored, a later save stores nothing more.
void TestSharedMode::settingsAtExit()
{
    QFETCH(SettingsOwner, owner);
    QFETCH(QStringList, rates);
    QFETCH(QString, rounding);
    QFETCH(SetupSave, outcome);
    QFETCH(QString, row);
    QFETCH(QStringList, traced);
    SharedFixture s(owner == SettingsOwner::Team ? team : QString());
    QCOMPARE(s.systemRow(), QStringLiteral("60|15"));
    for (const QString& rate : rates)
        s.f.typeInto(Control::HourlyRate, rate);
    if (!rounding.isEmpty())
        s.f.window->control<QComboBox>(Control::Rounding)->setCurrentText(rounding);
    QVERIFY(s.colleagueRuns(QStringLiteral("UPDATE system SET rate=80, rnding=30;")));

    TraceCapture trace;
    QCOMPARE(ui::saveSetupSettings(*s.f.window, s.f.db, s.f.settings, owner), outcome);
    QCOMPARE(trace.lines, traced);
    QCOMPARE(s.systemRow(), row);
    QCOMPARE(s.f.settings.windowLeft, float(s.f.window->pos().x()));

    if (owner == SettingsOwner::Team && outcome == SetupSave::Stored) {
        QVERIFY(s.colleagueRuns(QStringLiteral("UPDATE system SET rate=90, rnding=5;")));
        QCOMPARE(ui::saveSetupSettings(*s.f.window, s.f.db, s.f.settings, owner), SetupSave::Unchanged);
        QCOMPARE(s.systemRow(), QStringLiteral("90|5"));
    }
}

QTEST_MAIN(TestSharedMode)
#include "tst_sharedmode.moc"
