#include "store/settings.h"

#include "store/database.h"
#include "store/trace.h"
#include "tempdatahome.h"
#include "testserver.h"
#include "tracecapture.h"

#include <QTest>

using namespace store;

class TestSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void save_data();
    void save();
    void loadKeepsStepsOutsideTheList();
};

void TestSettings::save_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("rounding");
    QTest::addColumn<bool>("saved");
    QTest::newRow("digits") << "45"
                            << "15" << true;
    QTest::newRow("no rounding") << "45"
                                 << "0" << true;
    QTest::newRow("empty rate") << ""
                                << "15" << false;
    QTest::newRow("pasted letter") << "4a"
                                   << "15" << false;
    QTest::newRow("empty rounding list") << "45"
                                         << "" << false;
    QTest::newRow("rate 0 would lock the data away") << "0"
                                                     << "15" << false;
    QTest::newRow("rate 00 too") << "00"
                                 << "15" << false;
}

void TestSettings::save()
{
    QFETCH(QString, rate);
    QFETCH(QString, rounding);
    QFETCH(bool, saved);

    TempDataHome home;
    QVERIFY(home.writeDatabase(currentSchemaSql(60, 10)));
    Database db;
    QVERIFY(home.openDatabase(db));
    TraceCapture capture;
    const bool result = saveSettings(db, rate, rounding, monthFirstFormat);
    capture.stop();
    const QStringList& lines = capture.lines;

    QCOMPARE(result, saved);
    QVERIFY(!db.isOpen());
    if (saved) {
        // The shared database's one system row needs no row id.
        const QString where = onSharedBackend() ? QString() : QStringLiteral(" WHERE rowid=1");
        QCOMPARE(lines, (QStringList{QStringLiteral("UPDATE system SET rate=%1, rnding=%2, datefmt='mm/dd/yy'%3;")
                                         .arg(rate, rounding, where),
                                     QStringLiteral("Updated system")}));
        QCOMPARE(home.rows(QStringLiteral("SELECT rate, rnding, datefmt FROM system;")),
                 QStringList{rate + u'|' + rounding + QStringLiteral("|mm/dd/yy")});
    } else {
        QCOMPARE(lines, QStringList{QStringLiteral("Error updating system!")});
        QCOMPARE(home.rows(QStringLiteral("SELECT rate, rnding, datefmt FROM system;")),
                 QStringList{QStringLiteral("60|10|dd/mm/yy")});
    }
}

void TestSettings::loadKeepsStepsOutsideTheList()
{
    TempDataHome home;
    QVERIFY(home.writeDatabase(currentSchemaSql(45, 20)));
    Database db;
    QVERIFY(home.openDatabase(db));
    Settings settings;
    QCOMPARE(loadSystemRow(db, settings), SystemRowLoad::Loaded);
    QCOMPARE(settings.defaultRate, 45);
    QCOMPARE(settings.roundingStep, 20);

    Database noTables;
    QVERIFY(home.writeFile(QStringLiteral("empty.dat"), {}));
    QVERIFY(noTables.open(home.dataFolder() + QStringLiteral("empty.dat")));
    Settings defaults;
    QCOMPARE(loadSystemRow(noTables, defaults), SystemRowLoad::QueryFailed);
    QCOMPARE(defaults.defaultRate, 60);
    QCOMPARE(defaults.roundingStep, 10);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
