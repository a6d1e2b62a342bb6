/*
 * Puts questions and messages on screen in Qt's modal boxes, and hands documents, notifications
 * and the restart to the desktop. The boxes hold the caller in a nested event loop until they
 * close, with m_owner as their parent when one is set. Requests to the desktop return without
 * waiting, so the outcome of opening a document arrives later through signals in openWithDesktop.
 */
#include "ui/desktop/dialogs.h"

#include "ui/desktop/notifications.h"
#include "ui/timer/settimedialog.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

namespace ui {

namespace {
const QString caption = QStringLiteral("Verdalo");

QString runFileDialog(QWidget* owner, QFileDialog::AcceptMode mode, const QString& title, const QString& defaultFile,
                      const QString& filter)
{
    QFileDialog dialog(owner, title);
    dialog.setAcceptMode(mode);
    // AnyFile: the open dialog too accepts a name that does not exist; the caller checks it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(QString());
    // "/data/out/jobs.csv" opens in "/data/out/" with "jobs.csv" proposed. Keeping the slash makes
    // "/jobs.csv" open in "/" rather than in an empty path. A bare name leaves the folder to the
    // dialog.
    const qsizetype slash = defaultFile.lastIndexOf(u'/');
    if (slash >= 0) {
        dialog.setDirectory(defaultFile.left(slash + 1));
        dialog.selectFile(defaultFile.mid(slash + 1));
    } else {
        dialog.selectFile(defaultFile);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}
} // namespace

StandardDialogs::StandardDialogs() = default;

StandardDialogs::~StandardDialogs() = default;

void StandardDialogs::showError(const QString& text)
{
    QMessageBox::critical(m_owner, caption, text);
}

void StandardDialogs::showInformation(const QString& title, const QString& text)
{
    QMessageBox::information(m_owner, title, text);
}

bool StandardDialogs::askYesNo(const QString& title, const QString& text, DefaultAnswer byDefault)
{
    const QMessageBox::StandardButton enter = byDefault == DefaultAnswer::No ? QMessageBox::No : QMessageBox::Yes;
    // Closing the box without choosing counts as No here, whatever the default button is.
    return QMessageBox::question(m_owner, title, text, QMessageBox::Yes | QMessageBox::No, enter) == QMessageBox::Yes;
}

TimeAway StandardDialogs::askAboutTimeAway(const QString& text, TimeAway byDefault)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, m_owner);
    QPushButton* keep = box.addButton(QCoreApplication::translate("ui::Dialogs", "Keep"), QMessageBox::AcceptRole);
    QPushButton* takeOff =
        box.addButton(QCoreApplication::translate("ui::Dialogs", "Take Off"), QMessageBox::DestructiveRole);
    QPushButton* answer = byDefault == TimeAway::TakeOff ? takeOff : keep;
    box.setDefaultButton(answer);
    // Neither button has a role that Qt takes for Escape, so without this line Escape and the
    // window's close button would do nothing.
    box.setEscapeButton(answer);
    box.exec();
    // Escape and the window's close button click the default; no button at all means the program is ending.
    if (box.clickedButton() == takeOff)
        return TimeAway::TakeOff;
    return box.clickedButton() == keep ? TimeAway::Keep : TimeAway::Unanswered;
}

QString StandardDialogs::askForText(const QString& title, const QString& label, const QString& proposed)
{
    bool accepted = false;
    const QString text = QInputDialog::getText(m_owner, title, label, QLineEdit::Normal, proposed, &accepted);
    // Accepting an empty field and cancelling both give an empty text, so a caller testing
    // isEmpty() treats them alike.
    return accepted ? text : QString();
}

std::optional<qint64> StandardDialogs::askForDuration(const QString& title, qint64 proposedMs)
{
    // The clock is passed as a function, so the dialog can read the time when it needs it instead
    // of being tied to the moment it opened.
    SetTimeDialog dialog(
        title, proposedMs, [] { return QDateTime::currentDateTime(); }, m_owner);
    dialog.exec();
    return dialog.acceptedReading();
}

QString StandardDialogs::chooseSaveFile(const QString& title, const QString& defaultFile, const QString& filter)
{
    return runFileDialog(m_owner, QFileDialog::AcceptSave, title, defaultFile, filter);
}

QString StandardDialogs::chooseOpenFile(const QString& title, const QString& defaultFile, const QString& filter)
{
    return runFileDialog(m_owner, QFileDialog::AcceptOpen, title, defaultFile, filter);
}

void StandardDialogs::openExternally(const QUrl& url, NoProgram whenNoProgram)
{
    // With the main window as context, whenNoProgram is dropped if the window is destroyed first;
    // before there is a window, the application takes that part.
    openWithDesktop(url, m_owner ? static_cast<QObject*>(m_owner) : QCoreApplication::instance(),
                    std::move(whenNoProgram));
}

void StandardDialogs::notify(const QString& text)
{
    // The freedesktop notification service (every desktop has one); the answer is not awaited.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The order and types are fixed by the notification interface, hence the uint and int casts: a
    // wrong type would make the call fail to match. The 0 replaces no earlier notification, and -1
    // leaves the display time to the desktop.
    call << QStringLiteral("Verdalo") << uint(0) << QStringLiteral("org.verdalo.Verdalo") << QStringLiteral("Verdalo")
         << text << QStringList() << QVariantMap() << int(-1);
    call.setAutoStartService(true);
    (void)QDBusConnection::sessionBus().asyncCall(call);
}

void StandardDialogs::notifyWithActions(const QString& text, std::vector<NotificationAction> actions)
{
    if (!m_actionNotifications)
        m_actionNotifications = std::make_unique<ActionNotifications>(QDBusConnection::sessionBus());
    m_actionNotifications->show(text, std::move(actions));
}

bool StandardDialogs::startProgramAgain()
{
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    // setProcessEnvironment replaces the whole environment, so the new one starts as a copy of the
    // current one. With the variable alone, the new process would lose the display and session bus
    // settings.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(restartedVariable), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    // Detached, so the new process outlives this one. True means only that it was started, not
    // that it went on to run well.
    return process.startDetached();
}

void openWithDesktop(const QUrl& url, QObject* context, NoProgram whenNoProgram)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID)
    // QDesktopServices starts xdg-open detached and answers true whatever becomes of it, so a machine
    // without a PDF viewer would show nothing at all. xdg-open's exit status says whether a program took
    // the file (it stays running while some desktops' programs are open, so it is watched, not awaited).
    auto* process = new QProcess(QCoreApplication::instance());
    // The receiver of both outcome handlers: once it is destroyed, Qt drops the connections and
    // whenNoProgram can no longer run.
    QObject* const watcher = context ? context : process;
    // An exit status of 0 calls nothing, while a status of 3 or a crash calls whenNoProgram. The
    // callback is copied into both handlers, but one process reaches only one of them, as a failed
    // start gives no finished signal.
    QObject::connect(process, &QProcess::finished, watcher, [whenNoProgram](int exitCode, QProcess::ExitStatus status) {
        if ((status != QProcess::NormalExit || exitCode != 0) && whenNoProgram)
            whenNoProgram();
    });
    // A program that cannot be started never finishes; other errors are followed by finished. Queued, as
    // start() reports a missing xdg-open before it returns, and the caller is not done by then.
    QObject::connect(
        process, &QProcess::errorOccurred, watcher,
        [process, whenNoProgram](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            // The deletion tied to finished does not happen after a failed start, so the process
            // object is released here.
            process->deleteLater();
            if (whenNoProgram)
                whenNoProgram();
        },
        Qt::QueuedConnection);
    // The process is its own receiver here, so it is freed when it ends even if context went away
    // before.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // The child gets no terminal input and its output is discarded, which keeps it out of the
    // trace on standard output; its error messages still reach this program's standard error.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // toEncoded gives plain ASCII, with a space as %20, so fromLatin1 loses nothing. The address
    // is one argument and passes through no shell.
    process->start(QStringLiteral("xdg-open"), {QString::fromLatin1(url.toEncoded())});
#else
    // openUrl answers at once on this path, so the zero timer is what moves the callback to the
    // event loop.
    if (!QDesktopServices::openUrl(url) && whenNoProgram)
        QTimer::singleShot(0, context ? context : QCoreApplication::instance(), std::move(whenNoProgram));
#endif
}

} // namespace ui
