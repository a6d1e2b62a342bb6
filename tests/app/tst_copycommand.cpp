/*
 * Checks how a command line that starts with a copy option is turned into a copy command or a
 * refusal. Each data row holds the arguments without the program's name; the test completes them,
 * parses them, and expects either a filled command or an error text, not both.
 */
#include "app/copycommand.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace app;

class TestCopyCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsed_data();
    void parsed();
};

void TestCopyCommand::parsed_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("toShared");
    QTest::addColumn<QString>("file");  ///< "OWN" for the user's own timer.dat, "THERE" for a file that exists
    QTest::addColumn<QString>("error"); ///< a part of the refusal; empty when the line is taken

    const QString uri = QStringLiteral("postgresql:///verdalo?host=/tmp/s");
    QTest::newRow("copy-to the own file")
        << QStringList{QStringLiteral("--copy-to"), uri} << true << QStringLiteral("OWN") << QString();
    QTest::newRow("copy-to a named file") << QStringList{QStringLiteral("--copy-to"), uri, QStringLiteral("/x/old.dat")}
                                          << true << QStringLiteral("/x/old.dat") << QString();
    QTest::newRow("copy-to without a connection") << QStringList{QStringLiteral("--copy-to")} << true << QString()
                                                  << QStringLiteral("needs the shared database's connection");
    // An argument that is there but empty is refused like a missing one.
    QTest::newRow("copy-to with an empty connection")
        << QStringList{QStringLiteral("--copy-to"), QString()} << true << QString() << QStringLiteral("needs");
    QTest::newRow("copy-to with two files")
        << QStringList{QStringLiteral("--copy-to"), uri, QStringLiteral("a"), QStringLiteral("b")} << true << QString()
        << QStringLiteral("at most one file");
    QTest::newRow("copy-from a new file")
        << QStringList{QStringLiteral("--copy-from"), uri, QStringLiteral("/x/new.dat")} << false
        << QStringLiteral("/x/new.dat") << QString();
    // Unlike --copy-to, which falls back to the user's own file, this direction has no default
    // target.
    QTest::newRow("copy-from without a file")
        << QStringList{QStringLiteral("--copy-from"), uri} << false << QString() << QStringLiteral("the file to write");
    QTest::newRow("copy-from over a file") << QStringList{QStringLiteral("--copy-from"), uri, QStringLiteral("THERE")}
                                           << false << QString() << QStringLiteral("is there already");
}

void TestCopyCommand::parsed()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, toShared);
    QFETCH(QString, file);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString there = dir.filePath(QStringLiteral("timer.dat"));
    QFile made(there);
    // Opening for writing creates the file, so the THERE row has something to collide with.
    QVERIFY(made.open(QIODevice::WriteOnly));
    made.close();
    // The folder's path is known only at run time, hence the placeholder in the row. It is
    // replaced inside any argument that contains it, so no other argument may.
    arguments.replaceInStrings(QStringLiteral("THERE"), there);
    arguments.prepend(QStringLiteral("verdalo"));
    // Holds for the refused rows too: a faulty copy line still counts as one.
    QVERIFY(isCopyCommand(arguments));

    const ParsedCopyCommand parsed =
        parseCopyCommand(arguments, QStringLiteral("/home/u/.local/share/timer/timer.dat"));
    // In refused rows toShared and file are not compared. The return keeps the empty command from
    // being dereferenced below.
    if (!error.isEmpty()) {
        QVERIFY(!parsed.command);
        QVERIFY2(parsed.error.contains(error), qPrintable(parsed.error));
        return;
    }
    QVERIFY2(parsed.command, qPrintable(parsed.error));
    QCOMPARE(parsed.command->toShared, toShared);
    // With the program's name in front, index 1 is the option and 2 the connection.
    QCOMPARE(parsed.command->connection, arguments.at(2));
    QCOMPARE(parsed.command->file,
             file == QStringLiteral("OWN") ? QStringLiteral("/home/u/.local/share/timer/timer.dat") : file);
}

QTEST_GUILESS_MAIN(TestCopyCommand)
#include "tst_copycommand.moc"
