#pragma once

#include "fakedialogs.h"
#include "store/database.h"
#include "store/settings.h"
#include "store/startup.h"
#include "tempdatahome.h"
#include "testserver.h"
#include "timing/timerslot.h"
#include "ui/data/datapage.h"
#include "ui/desktop/collectingdialogs.h"
#include "ui/mainwindow.h"
#include "ui/program.h"
#include "ui/shared/referencelists.h"
#include "ui/shared/referencemodels.h"
#include "ui/timer/timerkeeper.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <memory>

using ui::Control;

// A set-up step that failed: recorded as the test's failure, and the set-up goes on, so the test fails at
// its first check instead of reaching for a window that was never built (QVERIFY would return from the
// constructor and leave it null).
inline void setUpStep(bool ok, const char* what, const char* file, int line)
{
    if (!ok)
        QTest::qFail(what, file, line);
}
#define FIXTURE_STEP(condition) setUpStep((condition), #condition, __FILE__, __LINE__)

// The whole window on a real timer.dat, or on the test's shared database on that backend, wired as the program
// wires it, with a clock the test moves.
struct Fixture {
    explicit Fixture(const QString& sql = {}, int defaultRate = 60)
    {
        FIXTURE_STEP(home.writeDatabase(currentSchemaSql(defaultRate, 15) + sql));
        QDir::setCurrent(home.dataFolder()); // as start-up leaves it
        settings.defaultRate = defaultRate;
        settings.dateFormat = store::dayFirstFormat;
        settings.roundingStep = 15;
        open();
    }

    // Builds the window on the data folder as a start does, taking up the kept timers. A shared database is
    // reached through start-up, as the program reaches it; the settings stay the test's own on both backends.
    void open()
    {
        if (onSharedBackend()) {
            store::Settings started = settings;
            FIXTURE_STEP(
                store::startUp(home.base(), QStringLiteral("dd/MM/yy"), db, started, home.sharedDatabase()).outcome ==
                store::StartupOutcome::Ready);
        } else {
            FIXTURE_STEP(db.open(home.dataFolder() + QStringLiteral("timer.dat")));
        }
        program = std::make_unique<ui::Program>(
            settings, ui::readReferencesAside(db), collecting, [this] { return now; }, [this] { return wallNow; },
            [this] { return sleep; });
        if (onSharedBackend())
            program->useSharedDatabase(home.sharedDatabase());
        window = &program->window();
        timer1 = &program->timer(0);
        timer2 = &program->timer(1);
        keeper = &program->keeper();
        program->start(db);
        window->applyTimerFont();
        window->show();
        FIXTURE_STEP(QTest::qWaitForWindowExposed(window));
    }

    // Closes the window as the exit sequence does, without the dialogs, and ends the "run".
    void close()
    {
        keeper->writeNow();
        program.reset();
        window = nullptr;
        timer1 = timer2 = nullptr;
        keeper = nullptr;
        db.close();
    }

    // The program closed and started again, gapMs later on the wall clock; the new run's monotonic clock
    // has nothing in common with the old one's.
    void reopen(qint64 gapMs = 0)
    {
        close();
        wallNow += gapMs;
        now = 123;
        open();
    }

    // The page holding a control is brought to the front first, as a user would.
    void showPageOf(Control c)
    {
        auto* tabs = window->control<QTabWidget>(Control::TabPanel);
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i)->isAncestorOf(window->widget(c)))
                tabs->setCurrentIndex(i);
        }
    }
    void click(Control c)
    {
        showPageOf(c);
        auto* button = window->control<QAbstractButton>(c);
        QVERIFY2(button->isVisible(), qPrintable(ui::objectNameOf(c)));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void typeReference(Control list, const QString& text)
    {
        showPageOf(list);
        QLineEdit* edit = window->control<QComboBox>(list)->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    void typeInto(Control field, const QString& text)
    {
        showPageOf(field);
        QWidget* w = window->widget(field);
        w->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(w))
            line->selectAll();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Delete);
        QTest::keyClicks(w, text);
    }
    QString text(Control c) const { return window->text(c); }
    QStringList items(Control list) const
    {
        QStringList out;
        auto* combo = window->control<QComboBox>(list);
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    QStringList dataRows() const
    {
        QStringList out;
        // Read through the view, as it shows them, with the row id the list keeps out of sight.
        const QAbstractItemModel* model = window->control<QTreeView>(Control::ReferenceTable)->model();
        const ui::ReferenceTable& table = window->dataPage().table();
        for (int i = 0; i < model->rowCount(); ++i)
            out << model->index(i, 0).data().toString() + u'|' + model->index(i, 1).data().toString() + u'|' +
                       table.index(i, ui::ReferenceTable::RowIdColumn).data().toString();
        return out;
    }

    TempDataHome home;
    store::Database db;
    store::Settings settings;
    FakeDialogs dialogs;
    // What the program shows goes to dialogs, as the real program's goes to the boxes, except within a
    // Collecting scope (a call from outside the window).
    ui::CollectingDialogs collecting{dialogs};
    qint64 now = 5'000'000;
    qint64 wallNow = 1'766'300'000'000;                      // a wall clock the test moves too, in ms since 1970
    timing::SleepReading sleep{QStringLiteral("boot-a"), 0}; // the computer's sleep, which the test moves too
    std::unique_ptr<ui::Program> program;
    // Parts of program, for the tests to reach.
    ui::MainWindow* window = nullptr;
    timing::TimerSlot* timer1 = nullptr;
    timing::TimerSlot* timer2 = nullptr;
    ui::TimerKeeper* keeper = nullptr;
};
