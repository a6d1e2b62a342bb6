#pragma once

#include "ui/desktop/dialogs.h"

#include <QStringList>

namespace ui {

/// Passes every dialog on to the dialogs the user sees, except while a Collecting scope is open: then a
/// message is kept instead of shown, a question gets the answer Enter would give, and a file choice or a question
/// for text or a duration is cancelled. A request that comes from outside the window (a D-Bus call) runs in such a
/// scope, so no box waits for someone who is not there, and the messages become the request's answer.
class CollectingDialogs : public Dialogs {
public:
    /// shown: the dialogs used outside a Collecting scope; it must outlive this object.
    explicit CollectingDialogs(Dialogs& shown) : m_shown(shown) {}

    /// How a Collecting scope answers questions.
    enum class Questions {
        AsEnter, ///< the answer Enter would give (the box's default)
        Yes,     ///< Yes: the request itself has said what it wants (a script's Remove)
    };

    /// While it lives, the dialogs collect; scopes may nest, the innermost one collects.
    class Collecting {
    public:
        explicit Collecting(CollectingDialogs& dialogs, Questions questions = Questions::AsEnter);
        ~Collecting();
        Collecting(const Collecting&) = delete;
        Collecting& operator=(const Collecting&) = delete;

        /// The texts of the errors and notices kept so far, in order.
        const QStringList& messages() const { return m_messages; }
        /// The texts of the yes-or-no questions answered No, in order: the reason a request did nothing
        /// when nothing else was said.
        const QStringList& declined() const { return m_declined; }

    private:
        friend class CollectingDialogs;
        CollectingDialogs& m_dialogs;
        Collecting* m_outer;
        Questions m_questions;
        QStringList m_messages;
        QStringList m_declined;
    };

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
    void notifyWithActions(const QString& text, std::vector<NotificationAction> actions) override;

private:
    Dialogs& m_shown;
    Collecting* m_collecting = nullptr;
};

} // namespace ui
