#pragma once

#include "timing/durationinput.h"
#include "ui/desktop/dialogs.h"

#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

/// Answers every dialog from a script and records what was shown, so window tests need no display.
class FakeDialogs : public ui::Dialogs {
public:
    void showError(const QString& text) override { shown << QStringLiteral("error: ") + text; }
    void showInformation(const QString& caption, const QString& text) override
    {
        shown << QStringLiteral("information: ") + caption + QStringLiteral(": ") + text;
    }
    bool askYesNo(const QString& caption, const QString& text, ui::DefaultAnswer byDefault) override
    {
        shown << QStringLiteral("question: ") + caption + QStringLiteral(": ") + text;
        defaults << byDefault;
        return answerYes;
    }
    ui::TimeAway askAboutTimeAway(const QString& text, ui::TimeAway byDefault = ui::TimeAway::Keep) override
    {
        shown << QStringLiteral("away: ") + text;
        awayDefaults << byDefault;
        return timeAwayAnswer;
    }
    QString askForText(const QString& caption, const QString& label, const QString& proposed) override
    {
        shown << QStringLiteral("text: ") + caption + QStringLiteral(": ") + label + QStringLiteral(" [") + proposed +
                     u']';
        return textToGive;
    }
    std::optional<qint64> askForDuration(const QString& caption, qint64 proposedMs) override
    {
        shown << QStringLiteral("duration: ") + caption + QStringLiteral(" [") + timing::durationInputText(proposedMs) +
                     u']';
        return durationToGive;
    }
    QString chooseSaveFile(const QString& title, const QString& defaultFile, const QString&) override
    {
        shown << QStringLiteral("save: ") + title + QStringLiteral(" [") + defaultFile + u']';
        if (whileChoosingFile)
            whileChoosingFile();
        return fileToChoose;
    }
    QString chooseOpenFile(const QString& title, const QString& defaultFile, const QString&) override
    {
        shown << QStringLiteral("open: ") + title + QStringLiteral(" [") + defaultFile + u']';
        return fileToChoose;
    }

    void openExternally(const QUrl& url, ui::NoProgram whenNoProgram) override
    {
        shown << QStringLiteral("open: ") + url.toString();
        if (desktopContext)
            ui::openWithDesktop(url, desktopContext, std::move(whenNoProgram));
    }

    bool startProgramAgain() override
    {
        shown << QStringLiteral("start again");
        return canStartAgain;
    }

    void notify(const QString& text) override { shown << QStringLiteral("notification: ") + text; }
    void notifyWithActions(const QString& text, std::vector<ui::NotificationAction> actions) override
    {
        QStringList texts;
        for (const ui::NotificationAction& action : actions)
            texts << action.text;
        shown << QStringLiteral("notification: ") + text + QStringLiteral(" [") + texts.join(u'|') + u']';
        notificationActions = std::move(actions);
    }
    /// Chooses a button of the last notification with buttons, as the desktop would; false when it has none
    /// of that text.
    bool chooseInNotification(const QString& text)
    {
        for (ui::NotificationAction& action : notificationActions) {
            if (action.text != text)
                continue;
            const std::function<void()> chosen = std::exchange(action.chosen, {});
            notificationActions.clear();
            if (chosen)
                chosen();
            return true;
        }
        return false;
    }

    QStringList shown;
    QList<ui::TimeAway> awayDefaults;
    QList<ui::DefaultAnswer> defaults; ///< what Enter would have answered, one per question
    bool canStartAgain = true;
    bool answerYes = true;
    ui::TimeAway timeAwayAnswer = ui::TimeAway::Keep;
    QString fileToChoose;
    std::function<void()> whileChoosingFile; ///< runs while a file to save is asked for (the world changing meanwhile)
    QString textToGive;                      ///< what a question for text is answered; empty: cancelled
    std::optional<qint64> durationToGive;    ///< what a question for a duration is answered; nothing: cancelled
    QObject* desktopContext = nullptr;       ///< when set, documents also go to the real xdg-open, watched for it
    std::vector<ui::NotificationAction> notificationActions; ///< the last notification's, until one is chosen
};
