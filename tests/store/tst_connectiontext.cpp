#include "store/connectiontext.h"

#include <QTest>

class TestConnectionText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void connectionTexts_data();
    void connectionTexts();
};

void TestConnectionText::connectionTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("connection");
    QTest::addColumn<bool>("password");
    QTest::addColumn<QString>("masked");
    const auto row = [](const char* name, const QString& text, bool connection, bool password, const QString& masked) {
        QTest::newRow(name) << text << connection << password << masked;
    };
    const auto plain = [&row](const char* name, const QString& text) { row(name, text, true, false, text); };
    plain("a URI", QStringLiteral("postgresql://alice@db.example:5432/billing"));
    plain("the short scheme", QStringLiteral("postgres://db.example/billing"));
    plain("a URI without a user", QStringLiteral("postgresql:///billing?host=/run/postgresql"));
    plain("a user with an empty password", QStringLiteral("postgresql://alice:@db.example/billing"));
    plain("several hosts", QStringLiteral("postgresql://one:5432,two:5433/billing?target_session_attrs=any"));
    plain("a colon after the host is its port", QStringLiteral("postgresql://db.example:5432/billing"));
    plain("the password file named", QStringLiteral("postgresql://alice@db/billing?passfile=/home/a/.pgpass"));
    plain("a service", QStringLiteral("service=team"));
    plain("keywords with spaces and a quoted value",
          QStringLiteral("host = db.example  dbname='the billing' user=alice"));
    plain("an empty quoted password", QStringLiteral("host=db password='' user=alice"));
    row("the URI's password", QStringLiteral("postgresql://alice:s3cret@db.example/billing"), true, true,
        QStringLiteral("postgresql://alice:****@db.example/billing"));
    row("a password with an encoded @ and a ?", QStringLiteral("postgres://alice:p%40ss?w@db/billing"), true, true,
        QStringLiteral("postgres://alice:****@db/billing"));
    row("a password parameter", QStringLiteral("postgresql://db/billing?sslmode=require&password=s3cret&user=a"), true,
        true, QStringLiteral("postgresql://db/billing?sslmode=require&password=****&user=a"));
    row("a percent-encoded parameter name", QStringLiteral("postgresql://db/billing?pass%77ord=s3cret"), true, true,
        QStringLiteral("postgresql://db/billing?pass%77ord=****"));
    row("both in one URI", QStringLiteral("postgresql://alice:one@db/billing?sslpassword=two"), true, true,
        QStringLiteral("postgresql://alice:****@db/billing?sslpassword=****"));
    row("a password keyword", QStringLiteral("service=team password=s3cret"), true, true,
        QStringLiteral("service=team password=****"));
    row("a quoted password with an escaped quote and spaces",
        QStringLiteral("host=db password = 'it\\'s a secret' user=alice"), true, true,
        QStringLiteral("host=db password = **** user=alice"));
    row("the key's passphrase", QStringLiteral("host=db sslpassword=s3cret"), true, true,
        QStringLiteral("host=db sslpassword=****"));
    row("an unclosed quote around a password", QStringLiteral("host=db password='s3cret user=alice"), false, true,
        QStringLiteral("host=db password=****"));
    row("a password after a word libpq cannot read", QStringLiteral("host=db oops password=s3cret"), false, true,
        QStringLiteral("host=db ****"));
    row("a host name alone", QStringLiteral("db.example"), false, false, QStringLiteral("db.example"));
    row("a web address", QStringLiteral("https://db.example/billing"), false, false,
        QStringLiteral("https://db.example/billing"));
    row("a keyword without a value's =", QStringLiteral("service team"), false, false, QStringLiteral("service team"));
    row("a line break", QStringLiteral("service=team\nhost=db"), false, false, QStringLiteral("service=team\nhost=db"));
    row("blank", QStringLiteral("   "), false, false, QStringLiteral("   "));
}

// What the Preferences dialog takes, what it refuses for holding a password, and what a trace or the
// window shows of it: libpq's two forms, each place a password can hide in them.
void TestConnectionText::connectionTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, connection);
    QFETCH(bool, password);
    QFETCH(QString, masked);
    QCOMPARE(store::isConnectionText(text), connection);
    QCOMPARE(store::holdsPassword(text), password);
    QCOMPARE(store::withPasswordMasked(text), masked);
    QVERIFY(!store::withPasswordMasked(text).contains(QLatin1String("s3cret")));
}

QTEST_GUILESS_MAIN(TestConnectionText)
#include "tst_connectiontext.moc"
