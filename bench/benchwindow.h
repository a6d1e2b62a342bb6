#pragma once

// The real window, offscreen, wired as the program wires it, over a timer.dat of its own: what the
// benchmarks that press the window's buttons share.
#include "benchdata.h"
#include "store/database.h"
#include "store/settings.h"
#include "timing/stopwatch.h"
#include "ui/desktop/dialogs.h"
#include "ui/mainwindow.h"
#include "ui/program.h"

#include <QDateTime>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace bench {

class BenchWindow {
public:
    /// Writes timer.dat with that many jobs into dir's data folder, opens it, leaves the current folder
    /// there as start-up does, and builds the program over it with these dialogs; false when any step fails.
    bool build(const QTemporaryDir& dir, int jobs, ui::Dialogs& dialogs)
    {
        const QString dataFolder = dir.filePath(QStringLiteral("data/timer/"));
        QDir().mkpath(dataFolder);
        const QString path = dataFolder + QStringLiteral("timer.dat");
        if (jobs < 1 || !writeTimerDat(path, jobs) || !db.open(path))
            return false;
        adopt(dataFolder, dialogs);
        return true;
    }

    /// Builds the program over db, opened by the caller (a timer.dat or a shared database), with the current
    /// folder at dataFolder as start-up leaves it.
    void adopt(const QString& dataFolder, ui::Dialogs& dialogs)
    {
        QDir::setCurrent(dataFolder);
        settings.defaultRate = 60;
        settings.roundingStep = roundingStep;
        settings.dateFormat = store::dayFirstFormat;
        m_program.emplace(settings, ui::readReferencesAside(db), dialogs, timing::steadyClock(),
                          [] { return QDateTime::currentMSecsSinceEpoch(); });
    }

    /// Starts the program and shows its window, as start-up does; false when the window was never exposed.
    bool show()
    {
        m_program->start(db);
        window().applyTimerFont();
        window().show();
        return QTest::qWaitForWindowExposed(&window());
    }

    /// The program's window; only after build() succeeded.
    ui::MainWindow& window() { return m_program->window(); }
    /// The program itself; only after build() succeeded.
    ui::Program& program() { return *m_program; }

    store::Database db;
    store::Settings settings;

private:
    std::optional<ui::Program> m_program; // made last, ended first: it holds the two above
};

} // namespace bench
