/*
 * Checks which path app::windowProgramFor returns for a running program, using throwaway directory
 * trees. Each data row lists the files to lay out under a temporary root, the program that is
 * running and the path expected back. The test builds that tree with place() and compares the two
 * paths. The rows rank the candidates: the installed place first, then a file beside the running
 * program, and the installed place again when neither can run.
 */
#include "app/windowprogram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString windowName = QStringLiteral(VERDALO_WINDOW_PROGRAM_NAME);
const QString installedFromBin = QStringLiteral(VERDALO_WINDOW_FROM_BIN);

// A file at path (under root), executable or not.
void place(const QString& root, const QString& path, bool executable = true)
{
    // The path is relative to root, so rows can be written without knowing the temporary
    // directory.
    const QString file = QDir(root).filePath(path);
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("#!/bin/sh\n");
    out.close();
    // Permissions are set outright, so the execute bit depends on the argument alone. Without
    // ExeOwner the file exists but cannot be run, which is what the plainFiles column needs.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    QVERIFY(out.setPermissions(permissions));
}
} // namespace

class TestWindowProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void foundFromTheCommandLine_data();
    void foundFromTheCommandLine();
};

void TestWindowProgram::foundFromTheCommandLine_data()
{
    QTest::addColumn<QStringList>("files");      // executables under the root
    QTest::addColumn<QStringList>("plainFiles"); // files under the root that are not executable
    QTest::addColumn<QString>("own");            // the running program, under the root
    QTest::addColumn<QString>("expected");       // the window program found, under the root
    // Cleaned because the configured path is relative to usr/bin and may step out of it:
    // "../libexec/x" would give "usr/libexec/x".
    const QString installed = QDir::cleanPath(QStringLiteral("usr/bin/") + installedFromBin);
    const QString besideInBin = QStringLiteral("usr/bin/") + windowName;
    QTest::newRow("installed") << QStringList{QStringLiteral("usr/bin/verdalo"), installed} << QStringList{}
                               << QStringLiteral("usr/bin/verdalo") << installed;
    QTest::newRow("a build tree, side by side")
        << QStringList{QStringLiteral("build/verdalo"), QStringLiteral("build/") + windowName} << QStringList{}
        << QStringLiteral("build/verdalo") << QStringLiteral("build/") + windowName;
    QTest::newRow("the installed one before one beside")
        << QStringList{QStringLiteral("usr/bin/verdalo"), installed, besideInBin} << QStringList{}
        << QStringLiteral("usr/bin/verdalo") << installed;
    // The installed path exists here but lacks the execute bit, so a check for existence alone
    // would wrongly choose it.
    QTest::newRow("a file that cannot run is passed over")
        << QStringList{QStringLiteral("usr/bin/verdalo"), besideInBin} << QStringList{installed}
        << QStringLiteral("usr/bin/verdalo") << besideInBin;
    QTest::newRow("the window program is its own")
        << QStringList{installed, besideInBin} << QStringList{} << installed << installed;
    // Even with no candidate on disk the result is a path, not an empty string.
    QTest::newRow("none: where the installed one belongs")
        << QStringList{QStringLiteral("usr/bin/verdalo")} << QStringList{} << QStringLiteral("usr/bin/verdalo")
        << installed;
}

void TestWindowProgram::foundFromTheCommandLine()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, plainFiles);
    QFETCH(QString, own);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    for (const QString& file : files)
        place(root.path(), file);
    for (const QString& file : plainFiles)
        place(root.path(), file, false);
    // The expected path is cleaned as well, since the comparison is between strings.
    QCOMPARE(app::windowProgramFor(root.filePath(own)), QDir::cleanPath(root.filePath(expected)));
}

QTEST_GUILESS_MAIN(TestWindowProgram)
#include "tst_windowprogram.moc"
