// Refills the four reference lists from a timer.dat of 10,000 references, offscreen, and prints the
// time per refill. Target: at most 100 ms.
#include "store/database.h"
#include "store/settings.h"
#include "ui/mainwindow.h"
#include "ui/shared/referencelists.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

// Fills a throwaway database with references, shows one window, then times ten refills of that
// same window, so each run after the first starts from lists an earlier run has filled.
int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin as it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int references = argc > 1 ? std::atoi(argv[1]) : 10000;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("timer.dat"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
    }
    store::Database db;
    if (!db.open(path) || !db.executeScript(QStringLiteral("CREATE TABLE refs (name VARCHAR(255), rate INT);")))
        return 1;
    (void)db.execute(QStringLiteral("BEGIN;"));
    // 7919 is prime, so unless the count is a multiple of it each number comes up once, out of
    // order: of 10,000, i = 1 gives 07919 and i = 2 gives 05838.
    for (int i = 0; i < references; ++i)
        (void)db.execute(
            QStringLiteral("INSERT INTO refs VALUES (?,?);"),
            {QStringLiteral("Client %1 project").arg((i * 7919) % references, 5, 10, QChar(u'0')), qint64(i % 120)});
    (void)db.execute(QStringLiteral("COMMIT;"));

    store::Settings settings;
    ui::MainWindow window(settings);
    window.show();

    std::vector<double> ms;
    for (int run = 0; run < 10; ++run) {
        QElapsedTimer clock;
        clock.start();
        ui::refillLists(window, db, ui::KeepBoth);
        // Inside the timed span, so events the refill leaves posted count towards its time.
        QApplication::processEvents();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    // Sorted, the ten times give best and worst at the ends; ms[5], the sixth smallest, serves as
    // the median.
    std::sort(ms.begin(), ms.end());
    std::printf("refill of %d references: median %.1f ms, best %.1f ms, worst %.1f ms (target <= 100 ms)\n", references,
                ms[ms.size() / 2], ms.front(), ms.back());
    return 0;
}
