/*
 * Finds the separate window program from this process's own location and replaces the process by
 * it, or prints why that failed. The path goes from ownProgramPath() through windowProgramFor() to
 * execv(). Apart from that, useQtEventDispatcher() and windowProgramEnvironment() share one flag:
 * the first notes whether it set QT_NO_GLIB itself, the second drops the variable only in that
 * case.
 */
#include "app/windowprogram.h"

#include "ui/desktop/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace app {

namespace {
const char noGlib[] = "QT_NO_GLIB";
bool noGlibAdded = false;

bool runnable(const QString& path)
{
    // A folder can carry the execute bit too, hence the test for a file.
    const QFileInfo file(path);
    return file.isFile() && file.isExecutable();
}
} // namespace

QString windowProgramFor(const QString& ownPath)
{
    const QFileInfo own(ownPath);
    const QString name = QStringLiteral(VERDALO_WINDOW_PROGRAM_NAME);
    if (own.fileName() == name)
        return ownPath;
    const QDir folder = own.absoluteDir();
    const QString installed = QDir::cleanPath(folder.absoluteFilePath(QStringLiteral(VERDALO_WINDOW_FROM_BIN)));
    if (runnable(installed))
        return installed;
    const QString beside = folder.absoluteFilePath(name);
    return runnable(beside) ? beside : installed;
}

QString ownProgramPath()
{
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    // readlink() adds no terminating zero and cuts a long path silently, so a full buffer counts
    // as unreadable.
    if (length <= 0 || size_t(length) >= sizeof path)
        return {};
    return QString::fromLocal8Bit(path, length);
}

int execWindowProgram(int argc, char** argv)
{
    const QString program = windowProgramFor(ownProgramPath());
    const QByteArray file = program.toLocal8Bit();
    ::execv(file.constData(), argv);
    // Kept at once, since the Qt calls below may overwrite errno.
    const int cause = errno;
    // Only a failure gets here, so the time a translated message takes is no start-up's.
    QCoreApplication core(argc, argv);
    ui::installTranslations();
    const QString message =
        QCoreApplication::translate("app::WindowProgram", "verdalo: the window program %1 cannot be started: %2")
            .arg(program, QString::fromLocal8Bit(std::strerror(cause)));
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return 1;
}

void useQtEventDispatcher()
{
    // With the user's own setting noGlibAdded stays false, so the window program inherits that
    // setting.
    if (qEnvironmentVariableIsSet(noGlib))
        return;
    noGlibAdded = qputenv(noGlib, "1");
}

QProcessEnvironment windowProgramEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (noGlibAdded)
        environment.remove(QString::fromLatin1(noGlib));
    return environment;
}

} // namespace app
