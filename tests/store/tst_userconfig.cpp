/*
 * Checks how the user's INI file is read and written: the idle and reminder minutes, the currency,
 * the database and the place of a window. Most tests write a row's raw bytes below a temporary
 * folder, where "-" stands for no file, and pass that path to the store functions. Reading must
 * fall back to 10 minutes, 0 minutes, the dollar and an empty database when a value is missing or
 * unusable, and a TraceCapture shows which cases are also reported. Writing is checked by reading
 * back, both for the new values and for the keys that the writer must leave alone.
 */
#include "store/userconfig.h"
#include "tempdatahome.h"
#include "tracecapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

class TestUserConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void idleMinutes_data();
    void idleMinutes();
    void remindMinutes_data();
    void remindMinutes();
    void currency_data();
    void currency();
    void currencyWrittenAndReadBack_data();
    void currencyWrittenAndReadBack();
    void database_data();
    void database();
    void databaseWrittenAndReadBack_data();
    void databaseWrittenAndReadBack();
    void writtenKeepingEverythingElse_data();
    void writtenKeepingEverythingElse();
    void aFileThatCannotBeWrittenSaysWhy();
    void pathFollowsXdgConfigHome();
    void jobsWindowPlace_data();
    void jobsWindowPlace();
};

void TestUserConfig::idleMinutes_data()
{
    QTest::addColumn<QByteArray>("file"); // "-": no file at all
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("traced");
    QTest::newRow("no file") << QByteArray("-") << 10 << false;
    QTest::newRow("no key") << QByteArray("[General]\nOther=3\n") << 10 << false;
    QTest::newRow("set") << QByteArray("[General]\nIdleMinutes=25\n") << 25 << false;
    // In an INI file QSettings counts keys above the first header as part of General, so the
    // header can be left out. Zero is a value of its own here and does not fall back to 10.
    QTest::newRow("off") << QByteArray("IdleMinutes=0\n") << 0 << false;
    QTest::newRow("not a number") << QByteArray("IdleMinutes=ten\n") << 10 << true;
    QTest::newRow("negative") << QByteArray("IdleMinutes=-5\n") << 10 << true;
    // The value is beyond 2147483647, so it does not fit an int; it ends in the default like text
    // does, and is not cut down to some other number.
    QTest::newRow("too large for a number") << QByteArray("IdleMinutes=99999999999999\n") << 10 << true;
    // Nothing in these bytes yields an IdleMinutes key, so the result is that of a missing key:
    // the default, without a trace line.
    QTest::newRow("damaged file") << QByteArray("\xff\xfe[[[\n=\n") << 10 << false;
}

void TestUserConfig::idleMinutes()
{
    QFETCH(QByteArray, file);
    QFETCH(int, minutes);
    QFETCH(bool, traced);
    TempDataHome home;
    const QString path = home.base() + QStringLiteral("/verdalo.conf");
    if (file != "-") {
        // The QFile ends with this block, which flushes and closes it, so the bytes are on disk
        // before the path is read.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    // Made just before the call, so only lines traced while reading are counted.
    TraceCapture trace;
    QCOMPARE(store::readIdleMinutes(path), minutes);
    QCOMPARE(!trace.lines.isEmpty(), traced);
}

void TestUserConfig::remindMinutes_data()
{
    QTest::addColumn<QByteArray>("file"); // "-": no file at all
    QTest::addColumn<int>("idle");
    QTest::addColumn<int>("remind");
    QTest::newRow("no file: off") << QByteArray("-") << 10 << 0;
    QTest::newRow("no key: off") << QByteArray("[General]\nIdleMinutes=25\n") << 25 << 0;
    QTest::newRow("both") << QByteArray("[General]\nIdleMinutes=25\nRemindMinutes=45\n") << 25 << 45;
    QTest::newRow("off") << QByteArray("RemindMinutes=0\n") << 10 << 0;
    // A bad RemindMinutes must not spoil its neighbour: IdleMinutes still comes out as 3.
    QTest::newRow("not a number: off") << QByteArray("RemindMinutes=soon\nIdleMinutes=3\n") << 3 << 0;
    QTest::newRow("negative: off") << QByteArray("RemindMinutes=-30\n") << 10 << 0;
}

// RemindMinutes is read as IdleMinutes is, beside it, and off unless it says otherwise.
void TestUserConfig::remindMinutes()
{
    QFETCH(QByteArray, file);
    QFETCH(int, idle);
    QFETCH(int, remind);
    TempDataHome home;
    const QString path = home.base() + QStringLiteral("/verdalo.conf");
    if (file != "-") {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    // The single reader and the one for all preferences are both asked, so the two cannot drift
    // apart.
    QCOMPARE(store::readRemindMinutes(path), remind);
    const store::UserPreferences preferences = store::readUserPreferences(path);
    QCOMPARE(preferences.idleMinutes, idle);
    QCOMPARE(preferences.remindMinutes, remind);
}

void TestUserConfig::currency_data()
{
    QTest::addColumn<QByteArray>("file"); // "-": no file at all
    QTest::addColumn<QString>("currency");
    QTest::addColumn<bool>("traced");
    QTest::newRow("no file: dollar") << QByteArray("-") << QStringLiteral("$") << false;
    QTest::newRow("no key: dollar") << QByteArray("[General]\nIdleMinutes=25\n") << QStringLiteral("$") << false;
    // QSettings escapes a character as \x and its hex code; 20ac is the euro sign.
    QTest::newRow("euro as QSettings escapes it") << QByteArray("Currency=\\x20ac\n") << QStringLiteral("€") << false;
    QTest::newRow("rupee typed as UTF-8") << QByteArray("Currency=₹\n") << QStringLiteral("₹") << false;
    QTest::newRow("two letters") << QByteArray("Currency=zł\n") << QStringLiteral("zł") << false;
    // Four characters are the most that is accepted; EUROS, with five, falls back below.
    QTest::newRow("four characters") << QByteArray("Currency=Bs.S\n") << QStringLiteral("Bs.S") << false;
    // A key that is there but empty is reported, while a missing key gives the dollar silently.
    QTest::newRow("empty") << QByteArray("Currency=\n") << QStringLiteral("$") << true;
    QTest::newRow("five characters") << QByteArray("Currency=EUROS\n") << QStringLiteral("$") << true;
    QTest::newRow("a digit") << QByteArray("Currency=E1\n") << QStringLiteral("$") << true;
    QTest::newRow("a space inside") << QByteArray("Currency=\"U S\"\n") << QStringLiteral("$") << true;
    // QSettings takes an unquoted comma as a list separator, so this value arrives as two strings
    // and not as one text.
    QTest::newRow("a list") << QByteArray("Currency=a, b\n") << QStringLiteral("$") << true;
    // The escape gives a single character, short enough to pass on length; it is refused because
    // it is a control character.
    QTest::newRow("a control character") << QByteArray("Currency=\\x7\n") << QStringLiteral("$") << true;
}

// The Currency key beside the minutes: any short symbol, else the dollar with a trace line.
void TestUserConfig::currency()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, currency);
    QFETCH(bool, traced);
    TempDataHome home;
    const QString path = home.base() + QStringLiteral("/verdalo.conf");
    if (file != "-") {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    TraceCapture trace;
    QCOMPARE(store::readCurrency(path), currency);
    QCOMPARE(!trace.lines.isEmpty(), traced);
    // front() needs a list that is not empty, which the comparison above has established whenever
    // traced is true.
    if (traced)
        QCOMPARE(trace.lines.front(), QStringLiteral("Currency in %1 is no currency symbol: $ is used").arg(path));
    // Comes after the trace checks, so a line traced by this second read cannot upset them.
    QCOMPARE(store::readUserPreferences(path).currency, currency);
}

void TestUserConfig::currencyWrittenAndReadBack_data()
{
    QTest::addColumn<QString>("currency");
    QTest::newRow("dollar") << QStringLiteral("$");
    QTest::newRow("euro") << QStringLiteral("€");
    QTest::newRow("rupee") << QStringLiteral("₹");
    QTest::newRow("zloty") << QStringLiteral("zł");
    QTest::newRow("franc") << QStringLiteral("CHF");
}

// Written whole with the minutes, each symbol comes back as it went in, and the minutes with it.
void TestUserConfig::currencyWrittenAndReadBack()
{
    QFETCH(QString, currency);
    TempDataHome home;
    const QString path = home.base() + QStringLiteral("/config/verdalo/verdalo.conf");
    // The braces fill idleMinutes, remindMinutes, currency and database in that order, and those
    // left out take their defaults. This first write also has to make the folders, and it leaves
    // values that the second must replace.
    QVERIFY(store::writeUserPreferences(path, {15, 30, QStringLiteral("£")}));
    QVERIFY(store::writeUserPreferences(path, {20, 40, currency}));
    const store::UserPreferences read = store::readUserPreferences(path);
    QCOMPARE(read.currency, currency);
    QCOMPARE(read.idleMinutes, 20);
    QCOMPARE(read.remindMinutes, 40);
}

void TestUserConfig::database_data()
{
    QTest::addColumn<QByteArray>("file"); // "-": no file at all
    QTest::addColumn<QString>("database");
    QTest::addColumn<bool>("traced");
    // An empty database is how the choice of timer.dat is expressed.
    QTest::newRow("no file: timer.dat") << QByteArray("-") << QString() << false;
    QTest::newRow("no key: timer.dat") << QByteArray("[General]\nIdleMinutes=25\n") << QString() << false;
    // An empty value is a valid choice here and is not traced, unlike an empty Currency.
    QTest::newRow("empty: timer.dat") << QByteArray("Database=\n") << QString() << false;
    QTest::newRow("a URI") << QByteArray("Database=postgresql://alice@db.example:5432/billing\n")
                           << QStringLiteral("postgresql://alice@db.example:5432/billing") << false;
    QTest::newRow("a service, spaces around it")
        << QByteArray("Database=  service=team  \n") << QStringLiteral("service=team") << false;
    // QSettings splits this unquoted value at the comma, so readDatabase has to return the two
    // parts as one text with the comma back in place.
    QTest::newRow("hosts apart by commas, unquoted")
        << QByteArray("Database=postgresql://one:5432,two:5433/billing\n")
        << QStringLiteral("postgresql://one:5432,two:5433/billing") << false;
    QTest::newRow("keywords quoted as QSettings writes them")
        << QByteArray("Database=\"host=db dbname='the billing'\"\n") << QStringLiteral("host=db dbname='the billing'")
        << false;
    // With neither a URI scheme nor a keyword and equals sign, a bare name is refused and traced.
    QTest::newRow("a host name alone") << QByteArray("Database=db.example\n") << QString() << true;
}

// The Database key beside the other preferences: a connection as libpq takes it, else timer.dat.
void TestUserConfig::database()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, database);
    QFETCH(bool, traced);
    TempDataHome home;
    const QString path = home.base() + QStringLiteral("/verdalo.conf");
    if (file != "-") {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    TraceCapture trace;
    QCOMPARE(store::readDatabase(path), database);
    // The whole list is compared, so a refused value gives exactly one line and an accepted one
    // gives none. It is checked before readUserPreferences reads the key again.
    QCOMPARE(trace.lines,
             traced ? QStringList{QStringLiteral("Database in %1 is no connection: timer.dat is used").arg(path)}
                    : QStringList());
    QCOMPARE(store::readUserPreferences(path).database, database);
}

void TestUserConfig::databaseWrittenAndReadBack_data()
{
    QTest::addColumn<QString>("database");
    QTest::newRow("timer.dat") << QString();
    // The equals sign in the query must not be taken for the one that parts key from value in the
    // file.
    QTest::newRow("a URI") << QStringLiteral("postgresql://alice@db.example:5432/billing?sslmode=verify-full");
    // The %40 must come back still encoded; decoded, it would be a second @ ahead of the host.
    QTest::newRow("an encoded user") << QStringLiteral("postgresql://al%40ice@db.example/billing");
    QTest::newRow("several hosts") << QStringLiteral("postgresql://one:5432,two:5433/billing");
    // The C++ literal holds one backslash. It is the escape character of the INI format too, so it
    // comes back single only if writing and reading agree on the escaping.
    QTest::newRow("keywords with a quoted value and a backslash")
        << QStringLiteral("host=db dbname='the \\ billing' user=alice");
    QTest::newRow("a service") << QStringLiteral("service=team");
}

// Each database goes in and comes back as it was, with the other preferences beside it; one that holds a
// password is refused and leaves the file as it was.
void TestUserConfig::databaseWrittenAndReadBack()
{
    QFETCH(QString, database);
    TempDataHome home;
    const QString path = home.base() + QStringLiteral("/config/verdalo/verdalo.conf");
    // Another service is stored first, so that even the row with an empty database shows a change:
    // service=other must be gone afterwards.
    QVERIFY(store::writeUserPreferences(path, {15, 30, QStringLiteral("€"), QStringLiteral("service=other")}));
    QVERIFY(store::writeUserPreferences(path, {20, 40, QStringLiteral("£"), database}));
    const store::UserPreferences read = store::readUserPreferences(path);
    QCOMPARE(read.database, database);
    QCOMPARE(read.idleMinutes, 20);
    QCOMPARE(read.remindMinutes, 40);
    QCOMPARE(read.currency, QStringLiteral("£"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    QString why;
    // The x between the colon and the @ is the password. The minutes and the currency differ from
    // those on file as well, so a write that stored only part of this would show in the bytes.
    QVERIFY(
        !store::writeUserPreferences(path, {5, 5, QStringLiteral("$"), QStringLiteral("postgresql://a:x@db/b")}, &why));
    QCOMPARE(why, QStringLiteral("A database password is not kept in verdalo.conf."));
    // Opened afresh because a handle kept open would go on showing the old file if the write had
    // replaced it under the same name, and would stand at its end besides.
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void TestUserConfig::writtenKeepingEverythingElse_data()
{
    QTest::addColumn<QByteArray>("file");  // "-": no file, nor its folder
    QTest::addColumn<QStringList>("kept"); // key=value read back besides the minutes
    QTest::newRow("no file") << QByteArray("-") << QStringList();
    QTest::newRow("the minutes replaced")
        << QByteArray("[General]\nIdleMinutes=25\nRemindMinutes=5\n") << QStringList();
    // Covers a key in General, a plain key in another group and a value in the @Size form that
    // QSettings uses for a QSize. None of them belongs to the preferences being written.
    QTest::newRow("other keys and groups kept")
        << QByteArray("[General]\nIdleMinutes=25\nGreeting=\\x20ac\n\n[Jobs]\nwidth=400\nsplit=@Size(3 4)\n")
        << QStringList{"Greeting=\u20ac", "Jobs/width=400", "Jobs/split=@Size(3 4)"};
    // There is nothing readable to keep, and the write must still succeed.
    QTest::newRow("a damaged file written anew") << QByteArray("\xff\xfe[[[\n=\n") << QStringList();
}

// The minutes go in, every other key and group stays as QSettings reads it, and the folder is made.
void TestUserConfig::writtenKeepingEverythingElse()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, kept);
    TempDataHome home;
    const QString path = home.base() + QStringLiteral("/config/verdalo/verdalo.conf");
    if (file != "-") {
        // Made only for rows with a file. In the "-" row the folder stays missing, so
        // writeUserPreferences has to make it.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    QString why;
    QVERIFY(store::writeUserPreferences(path, {15, 30}, &why));
    QVERIFY(why.isEmpty());
    const store::UserPreferences read = store::readUserPreferences(path);
    QCOMPARE(read.idleMinutes, 15);
    QCOMPARE(read.remindMinutes, 30);
    // Opened after the write and straight through QSettings, so the check of the kept keys does
    // not depend on the store's own readers.
    const QSettings config(path, QSettings::IniFormat);
    for (const QString& pair : kept) {
        // Cuts at the first equals sign: "Jobs/width=400" gives "Jobs/width", which QSettings
        // looks up as width in the group Jobs.
        const QString key = pair.section(u'=', 0, 0);
        const QVariant value = config.value(key);
        // A QVariant holding a QSize converts to an empty string, so the size is spelt out again:
        // 3 by 4 becomes "@Size(3 4)", as in the row.
        const QString shown =
            value.typeId() == QMetaType::QSize
                ? QStringLiteral("@Size(%1 %2)").arg(value.toSize().width()).arg(value.toSize().height())
                : value.toString();
        QCOMPARE(key + u'=' + shown, pair);
    }
    // Nothing is left beside it.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"verdalo.conf"});
}

void TestUserConfig::aFileThatCannotBeWrittenSaysWhy()
{
    TempDataHome home;
    // A file where the folder should be: not even root makes a folder there.
    QFile blocker(home.base() + QStringLiteral("/config"));
    // Opening for writing creates the empty file; nothing needs to be in it.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString why;
    // The values do not matter, since the folder fails first; the reason given must name that
    // folder and not the file.
    QVERIFY(!store::writeUserPreferences(home.base() + QStringLiteral("/config/verdalo/verdalo.conf"), {}, &why));
    QCOMPARE(why, QStringLiteral("Its folder %1 cannot be made.").arg(home.base() + QStringLiteral("/config/verdalo")));
}

void TestUserConfig::pathFollowsXdgConfigHome()
{
    TempDataHome home;
    // The variable belongs to the whole process. A null array means that it was not set, which
    // differs from being set to nothing, and the end of the test needs to know which.
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", (home.base() + QStringLiteral("/config")).toUtf8());
    QCOMPARE(store::userConfigPath(), home.base() + QStringLiteral("/config/verdalo/verdalo.conf"));
    if (old.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", old);
}

void TestUserConfig::jobsWindowPlace_data()
{
    QTest::addColumn<QByteArray>("file"); // "-": no file
    QTest::addColumn<bool>("read");       // whether the kept place is read back
    QTest::newRow("no file") << QByteArray("-") << false;
    QTest::newRow("other keys only") << QByteArray("[General]\nIdleMinutes=5\n") << false;
    QTest::newRow("a place kept before")
        << QByteArray("[General]\nIdleMinutes=5\n[JobsWindow]\nLeft=1\nTop=2\nWidth=300\nHeight=200\n") << true;
    // A width of 0 makes the whole place count as absent, although the other three numbers are
    // good.
    QTest::newRow("no size") << QByteArray("[JobsWindow]\nLeft=1\nTop=2\nWidth=0\nHeight=200\n") << false;
    // One unreadable number voids the place; Left does not quietly become 0.
    QTest::newRow("not a number") << QByteArray("[JobsWindow]\nLeft=x\nTop=2\nWidth=30\nHeight=20\n") << false;
}

// The place is read back as written, off-screen values included (the window brings itself back), and the
// preferences beside it stay.
void TestUserConfig::jobsWindowPlace()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, read);
    TempDataHome home;
    const QString path = home.base() + QStringLiteral("/verdalo.conf");
    if (file != "-") {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    // Only the presence is compared here; the exact rectangle is checked once a known one has been
    // written.
    QCOMPARE(store::readWindowPlace(path, QStringLiteral("JobsWindow")).has_value(), read);
    // Taken from the file and not fixed in the row: it is 5 where the key is present and the
    // default of 10 elsewhere.
    const int idleBefore = store::readIdleMinutes(path);
    // Left, top, width and height. The negative left must come back as it is, neither refused nor
    // moved to 0.
    const QRect place(-40, 1900, 720, 430);
    QVERIFY(store::writeWindowPlace(path, QStringLiteral("JobsWindow"), place));
    QCOMPARE(store::readWindowPlace(path, QStringLiteral("JobsWindow")), std::optional(place));
    QCOMPARE(store::readIdleMinutes(path), idleBefore);
    // The other direction: writing the preferences must leave the JobsWindow group alone.
    QVERIFY(store::writeUserPreferences(path, {7, 0}));
    QCOMPARE(store::readWindowPlace(path, QStringLiteral("JobsWindow")), std::optional(place));
}

QTEST_GUILESS_MAIN(TestUserConfig)
#include "tst_userconfig.moc"
