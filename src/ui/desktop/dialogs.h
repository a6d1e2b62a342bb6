#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class QWidget;

namespace ui {

/// Set in the environment of the program a restore starts, so that it waits for this one to let the data
/// folder go instead of taking it for a second instance.
inline constexpr char restartedVariable[] = "VERDALO_RESTARTED";

/// Runs when no program could be started for a document handed to the desktop.
using NoProgram = std::function<void()>;

/// The answer a question gives to Enter; Escape always answers No.
enum class DefaultAnswer { Yes, No };

/// What the user does with time a timer ran while they were away. Unanswered: the question was closed
/// from outside (the program ending under it); the time is kept and nothing more is asked.
enum class TimeAway { Keep, TakeOff, Unanswered };

/// One button of a desktop notification: its text, and what runs when it is chosen (nothing, when empty:
/// the button only closes the notification).
struct NotificationAction {
    QString text;
    std::function<void()> chosen;
};

class ActionNotifications;

/// Every question, message and file choice the program puts to the user goes through here, so tests can
/// answer without a display.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    /// A failure: caption "Verdalo", error icon, OK.
    virtual void showError(const QString& text) = 0;
    /// A notice: information icon, OK.
    virtual void showInformation(const QString& caption, const QString& text) = 0;
    /// A confirmation with a question icon; true only for Yes. Questions that destroy data answer No to
    /// Enter, so a key pressed by habit never deletes anything.
    virtual bool askYesNo(const QString& caption, const QString& text, DefaultAnswer byDefault) = 0;
    /// Asks whether time counted while the user was away stays on the timer; text names the timer and
    /// the span. Enter and Escape give byDefault: Keep for idle time, so nothing is taken off by habit;
    /// Take Off for time the computer slept, which was rarely worked.
    virtual TimeAway askAboutTimeAway(const QString& text, TimeAway byDefault = TimeAway::Keep) = 0;
    /// Asks for one line of text, label above the field, which holds proposed to begin with; the text as
    /// typed, or empty when cancelled.
    virtual QString askForText(const QString& caption, const QString& label, const QString& proposed) = 0;
    /// Asks for a timer's reading (Set time…): a duration in any form timing::parseDuration takes, or the
    /// time of day the timing started today; the field holds proposedMs to begin with. The milliseconds, or
    /// nothing when cancelled.
    virtual std::optional<qint64> askForDuration(const QString& caption, qint64 proposedMs) = 0;
    /// A save-file dialog that asks nothing before replacing a file and adds no extension; empty when
    /// cancelled. defaultFile is the folder to open in and the proposed name.
    virtual QString chooseSaveFile(const QString& title, const QString& defaultFile, const QString& filter) = 0;
    /// An open-file dialog that accepts the name of a file that does not exist; empty when cancelled.
    virtual QString chooseOpenFile(const QString& title, const QString& defaultFile, const QString& filter) = 0;
    /// Hands a document or web address to the program the desktop associates with it, without waiting;
    /// whenNoProgram (may be empty) runs later, on this thread, when no program could be started for it.
    virtual void openExternally(const QUrl& url, NoProgram whenNoProgram) = 0;
    /// Starts this program again as a new process with no arguments; false when it could not be started.
    virtual bool startProgramAgain() = 0;
    /// A desktop notification: for what the user must know while the window is not where they look (an
    /// action from the tray or from outside the program). Never waits and never asks; never collected.
    virtual void notify(const QString& text) = 0;
    /// A desktop notification with buttons, for what the user may act on from wherever they are; it replaces
    /// the one with buttons shown before, so at most one waits. Never waits and never asks; never collected;
    /// nothing where the desktop has no notification service.
    virtual void notifyWithActions(const QString& text, std::vector<NotificationAction> actions) = 0;
};

/// The real dialogs: QMessageBox and QFileDialog, owned by the main window once it exists.
class StandardDialogs : public Dialogs {
public:
    StandardDialogs();
    ~StandardDialogs() override;
    StandardDialogs(const StandardDialogs&) = delete;
    StandardDialogs& operator=(const StandardDialogs&) = delete;

    void setOwner(QWidget* owner) { m_owner = owner; }

    void showError(const QString& text) override;
    void showInformation(const QString& caption, const QString& text) override;
    bool askYesNo(const QString& caption, const QString& text, DefaultAnswer byDefault) override;
    TimeAway askAboutTimeAway(const QString& text, TimeAway byDefault = TimeAway::Keep) override;
    QString askForText(const QString& caption, const QString& label, const QString& proposed) override;
    std::optional<qint64> askForDuration(const QString& caption, qint64 proposedMs) override;
    QString chooseSaveFile(const QString& title, const QString& defaultFile, const QString& filter) override;
    QString chooseOpenFile(const QString& title, const QString& defaultFile, const QString& filter) override;
    void openExternally(const QUrl& url, NoProgram whenNoProgram) override;
    bool startProgramAgain() override;
    void notify(const QString& text) override;
    /// On the session bus as it is when the first one is shown.
    void notifyWithActions(const QString& text, std::vector<NotificationAction> actions) override;

private:
    QWidget* m_owner = nullptr;
    std::unique_ptr<ActionNotifications> m_actionNotifications;
};

/// Opens url with the desktop's program for it. On Linux and the BSDs this runs xdg-open and watches how it
/// ends: whenNoProgram runs when xdg-open cannot be started or fails (crash or exit status not 0);
/// elsewhere when QDesktopServices::openUrl refuses. It runs from the event loop, never before this
/// returns, and not at all once context (null: the application) is gone.
void openWithDesktop(const QUrl& url, QObject* context, NoProgram whenNoProgram);

} // namespace ui
