#pragma once

#include "ui/desktop/dialogs.h"

#include <QString>
#include <QUrl>

#include <cstdio>
#include <vector>

/// Every dialog answered without a display: errors printed, questions answered No, time away kept, file
/// choices and questions for text or a duration cancelled, nothing opened or notified. A benchmark overrides what it
/// looks at.
class QuietDialogs : public ui::Dialogs {
public:
    void showError(const QString& text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void showInformation(const QString&, const QString&) override {}
    bool askYesNo(const QString&, const QString&, ui::DefaultAnswer) override { return false; }
    ui::TimeAway askAboutTimeAway(const QString&, ui::TimeAway byDefault = ui::TimeAway::Keep) override
    {
        return byDefault;
    }
    QString askForText(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<qint64> askForDuration(const QString&, qint64) override { return std::nullopt; }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    void openExternally(const QUrl&, ui::NoProgram) override {}
    bool startProgramAgain() override { return false; }
    void notify(const QString&) override {}
    void notifyWithActions(const QString&, std::vector<ui::NotificationAction>) override {}
};
