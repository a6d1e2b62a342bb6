/*
 * Checks that the main window can be worked from the keyboard: Alt with a letter, Ctrl with a
 * digit, Enter in a reference list, and the menu key. Each data function fills rows, and its test
 * body runs once per row with a window of its own. The tests that send input first activate the
 * window, since focus and shortcuts need an active one, then click it into the row's state, set
 * the focus, send the key and compare what changed. The letters test sends nothing and only reads
 * captions, in each language.
 */
#include "store/trace.h"
#include "tracecapture.h"
#include "ui/desktop/translations.h"
#include "ui/timer/timerpage.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <map>
#include <memory>
#include <vector>

using ui::Control;

// QTest stores a row's values by meta type, so an enum used as a data column must be known to Qt.
Q_DECLARE_METATYPE(ui::Page)
Q_DECLARE_METATYPE(timing::TimerState)

namespace {
// Rows keep controls as plain ints, and the tests cast them back with Control(number). The order
// is kept because the tests click them in that order.
QList<int> numbers(std::initializer_list<Control> controls)
{
    QList<int> result;
    for (Control c : controls)
        result << int(c);
    return result;
}

// False when the window does not become active within the wait. Callers put it in QVERIFY, which
// ends the row there instead of sending keys to nothing.
bool activate(Fixture& f)
{
    f.window->activateWindow();
    return QTest::qWaitForWindowActive(f.window);
}

// Every button of the window with a spy on its clicks.
struct ButtonClicks {
    // Counting starts here, so build it after any preparing clicks. It searches the whole window,
    // hidden pages included, so a press that reaches a button on another page shows up too.
    explicit ButtonClicks(const ui::MainWindow& window)
    {
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
            // A button without an object name could not be told apart in the result, so it gets no
            // spy.
            if (!button->objectName().isEmpty())
                spies[button] = std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked);
        }
    }
    // The buttons clicked since, by object name.
    QStringList clicked() const
    {
        // A name is listed once per click, so a button clicked twice appears twice. The order is
        // that of the map's keys, not that of the clicks.
        QStringList names;
        for (const auto& [button, spy] : spies) {
            for (int i = 0; i < spy->count(); ++i)
                names << button->objectName();
        }
        return names;
    }
    // The keys are borrowed pointers, so the window must outlive this object. Spies cannot be
    // copied, hence the unique_ptr.
    std::map<QAbstractButton*, std::unique_ptr<QSignalSpy>> spies;
};

// The letter after a caption's single "&", or a null character when it has none.
QChar mnemonicOf(const QString& caption)
{
    // Stops one short of the end, so a trailing "&" counts for nothing. Upper case makes "&s" and
    // "&S" the same letter.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (caption[i + 1] != u'&')
                return caption[i + 1].toUpper();
            // "&&" is a literal ampersand: step over its second half, or it would be taken for a
            // mark. In "A && &B" the pair at 2 and 3 is passed and the "&" at 5 gives B.
            ++i;
        }
    }
    return {};
}
} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void altLetterPressesTheButton_data();
    void altLetterPressesTheButton();
    void lettersDoNotClashOnAPage_data();
    void lettersDoNotClashOnAPage();
    void ctrlDigitShowsThePage_data();
    void ctrlDigitShowsThePage();
    void enterInTheReferenceListPressesStart_data();
    void enterInTheReferenceListPressesStart();
    void menuKeyOpensTheDisplaysMenu_data();
    void menuKeyOpensTheDisplaysMenu();
    // Runs after each row, even one that failed early, so German or French captions do not carry
    // over into the next.
    void cleanup() { ui::installTranslations({}); }
};

void TestKeyboard::altLetterPressesTheButton_data()
{
    QTest::addColumn<QList<int>>("before"); // buttons clicked first, to show the one pressed
    QTest::addColumn<Control>("button");
    QTest::addColumn<Qt::Key>("letter");
    QTest::addColumn<QString>("caption"); // as it reads

    // The clicks in "before" take the timer to a state in which the button can be pressed, such as
    // Start and then Stop ahead of Clear.
    for (int index : {0, 1}) {
        const ui::TimerControls& t = ui::timerControls(index);
        const auto row = [index](const char* what) -> QTestData& {
            return QTest::addRow("Timer %d %s", index + 1, what);
        };
        row("Start") << QList<int>{} << t.start << Qt::Key_S << "Start";
        row("Stop") << numbers({t.start}) << t.stop << Qt::Key_T << "Stop";
        row("Pause") << numbers({t.start}) << t.pause << Qt::Key_P << "Pause";
        // Resume is the Start button again: once paused it carries another caption and answers to
        // R instead of S.
        row("Resume") << numbers({t.start, t.pause}) << t.start << Qt::Key_R << "Resume";
        row("Clear") << numbers({t.start, t.stop}) << t.clear << Qt::Key_C << "Clear";
        row("Save") << numbers({t.start, t.stop}) << t.save << Qt::Key_A << "Save";
    }
    // P, C and A come back here from the timer pages: a letter has to be unique only within its
    // page.
    QTest::newRow("Reports Pdf") << QList<int>{} << Control::Pdf << Qt::Key_P << "Pdf";
    QTest::newRow("Reports Csv") << QList<int>{} << Control::Csv << Qt::Key_C << "Csv";
    QTest::newRow("Reports Unreported") << numbers({Control::AllRecords}) << Control::Unreported << Qt::Key_U
                                        << "Unreported";
    QTest::newRow("Reports All records") << QList<int>{} << Control::AllRecords << Qt::Key_A << "All records";
    QTest::newRow("Reports Date Range") << QList<int>{} << Control::DateRange << Qt::Key_D << "Date Range";
    QTest::newRow("Reports Summary") << QList<int>{} << Control::Summary << Qt::Key_M << "Summary";
    QTest::newRow("Data Delete Ticked") << QList<int>{} << Control::DeleteTicked << Qt::Key_T << "Delete Ticked";
    QTest::newRow("Data Delete All") << QList<int>{} << Control::DeleteAll << Qt::Key_A << "Delete All";
    QTest::newRow("Data Before") << QList<int>{} << Control::DeleteBefore << Qt::Key_B << "Before";
    // Timer 1's Resume has R too, on its own page, out of sight.
    QTest::newRow("Setup Restore, Timer 1 paused")
        << numbers({Control::Start1, Control::Pause1}) << Control::Restore << Qt::Key_R << "Restore";
}

// Alt and the button's letter press that button and nothing else, wherever the focus is on its page;
// the caption reads as before.
void TestKeyboard::altLetterPressesTheButton()
{
    QFETCH(QList<int>, before);
    QFETCH(Control, button);
    QFETCH(Qt::Key, letter);
    QFETCH(QString, caption);

    Fixture f;
    f.dialogs.answerYes = false;
    QVERIFY(activate(f));
    for (int number : before)
        f.click(Control(number));
    // Comes after the preparing clicks, which may belong to another page, as in the Setup row that
    // first pauses Timer 1.
    f.showPageOf(button);
    auto* pressed = f.window->control<QAbstractButton>(button);
    QVERIFY(pressed->isVisible());
    QCOMPARE(f.text(button), caption);
    // The raw text still holds the "&" that the caption above is compared without: "&Start" gives
    // Alt+S.
    QCOMPARE(QKeySequence::mnemonic(pressed->text()), QKeySequence(Qt::ALT | letter));

    // Created only now, so the clicks made from "before" are not counted.
    ButtonClicks clicks(*f.window);
    // From a field of the page where there is one, so the letter is not taken as typed text.
    auto* page = f.window->control<QTabWidget>(Control::TabPanel)->currentWidget();
    // Null on a page without a line edit; the button itself then takes the focus.
    QWidget* from = page->findChild<QLineEdit*>();
    (from ? from : pressed)->setFocus(Qt::OtherFocusReason);
    // Sent to the focus widget, not to the button, so the shortcut has to find the button by
    // itself.
    QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
    // Qt animates a button pressed by its shortcut, so the click arrives a moment after the key
    // and has to be waited for.
    QTRY_COMPARE(clicks.clicked(), QStringList{ui::objectNameOf(button)});
}

void TestKeyboard::lettersDoNotClashOnAPage_data()
{
    QTest::addColumn<QStringList>("language");
    QTest::newRow("English") << QStringList{};
    QTest::newRow("German") << QStringList{"de"};
    QTest::newRow("French") << QStringList{"fr"};
}

// On each page every button has a letter, and no two the same, Start's Resume caption included.
void TestKeyboard::lettersDoNotClashOnAPage()
{
    QFETCH(QStringList, language);
    // The result must be empty for English and not empty for German or French. Otherwise a
    // translation that failed to load would let the English captions pass in its place. This comes
    // before the window is built, so its captions are made in that language.
    QCOMPARE(ui::installTranslations(language).isEmpty(), language.isEmpty());
    // Declared before the window, so it is destroyed after it.
    store::Settings settings;
    ui::MainWindow window(settings);
    auto* tabs = window.control<QTabWidget>(Control::TabPanel);
    for (int page = 0; page < tabs->count(); ++page) {
        QStringList captions;
        for (QAbstractButton* button : tabs->widget(page)->findChildren<QAbstractButton*>())
            captions << button->text();
        // Tabs up to Timer2 are the timer pages, and the tab's number is also the timer's index.
        if (page <= int(ui::Page::Timer2)) {
            // Start's own caption is already in the list, so both of its captions are checked
            // against the rest of the page.
            window.timerPage(page).setStartResumes(true);
            captions << window.timerPage(page).startButton()->text();
        }
        // A new set for each page, as letters may repeat between pages.
        QSet<QChar> letters;
        for (const QString& caption : captions) {
            const QChar letter = mnemonicOf(caption);
            QVERIFY2(!letter.isNull(), qPrintable(caption + QStringLiteral(" has no letter")));
            QVERIFY2(!letters.contains(letter), qPrintable(caption + QStringLiteral(" repeats a letter of its page")));
            letters << letter;
        }
    }
}

void TestKeyboard::ctrlDigitShowsThePage_data()
{
    QTest::addColumn<Control>("focus");
    QTest::addColumn<Qt::Key>("digit");
    QTest::addColumn<ui::Page>("page");

    QTest::newRow("Ctrl+1 from the Setup page's rate") << Control::HourlyRate << Qt::Key_1 << ui::Page::Timer1;
    QTest::newRow("Ctrl+2 from Timer 1's notes") << Control::Notes1 << Qt::Key_2 << ui::Page::Timer2;
    QTest::newRow("Ctrl+3 from Timer 1's reference") << Control::Reference1 << Qt::Key_3 << ui::Page::Reports;
    QTest::newRow("Ctrl+4 from the listing") << Control::ReportListing << Qt::Key_4 << ui::Page::Data;
    QTest::newRow("Ctrl+5 from the Data list") << Control::ReferenceTable << Qt::Key_5 << ui::Page::Setup;
    QTest::newRow("Ctrl+6 from Timer 2's rate") << Control::Rate2 << Qt::Key_6 << ui::Page::About;
    // The page is already in front, and the shortcut must leave it there.
    QTest::newRow("Ctrl+1 on its own page") << Control::Start1 << Qt::Key_1 << ui::Page::Timer1;
}

void TestKeyboard::ctrlDigitShowsThePage()
{
    QFETCH(Control, focus);
    QFETCH(Qt::Key, digit);
    QFETCH(ui::Page, page);

    Fixture f;
    QVERIFY(activate(f));
    // A widget on a hidden page cannot take the focus, so its page is shown first.
    f.showPageOf(focus);
    f.window->widget(focus)->setFocus(Qt::OtherFocusReason);
    const QString notes = f.text(Control::Notes1);
    QTest::keyClick(QApplication::focusWidget(), digit, Qt::ControlModifier);
    // A tab's index is the number of its ui::Page.
    QCOMPARE(f.window->control<QTabWidget>(Control::TabPanel)->currentIndex(), int(page));
    QCOMPARE(f.text(Control::Notes1), notes); // not typed into a field
}

void TestKeyboard::enterInTheReferenceListPressesStart_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<bool>("fromTheOpenList");
    QTest::addColumn<timing::TimerState>("state");
    QTest::addColumn<int>("startTraces"); // "You pressed Start1" after the Enter

    const ui::TimerControls& t1 = ui::timerControls(0);
    const ui::TimerControls& t2 = ui::timerControls(1);
    QTest::newRow("Timer 1 idle: Start") << 0 << QList<int>{} << false << timing::TimerState::Running << 1;
    // Two traces: one from the Start click in "before", one from the Enter that resumes. The
    // running and stopped rows stay at 1 because Enter adds none.
    QTest::newRow("Timer 1 paused: Resume")
        << 0 << numbers({t1.start, t1.pause}) << false << timing::TimerState::Running << 2;
    QTest::newRow("Timer 1 running: nothing") << 0 << numbers({t1.start}) << false << timing::TimerState::Running << 1;
    QTest::newRow("Timer 1 stopped: nothing")
        << 0 << numbers({t1.start, t1.stop}) << false << timing::TimerState::Stopped << 1;
    QTest::newRow("Timer 1, a choice from the open list: nothing")
        << 0 << QList<int>{} << true << timing::TimerState::Idle << 0;
    // The count looks for Start1 only, so Timer 2's rows expect 0 although the timer does start.
    QTest::newRow("Timer 2 idle: Start") << 1 << QList<int>{} << false << timing::TimerState::Running << 0;
    QTest::newRow("Timer 2 paused: Resume")
        << 1 << numbers({t2.start, t2.pause}) << false << timing::TimerState::Running << 0;
}

// Enter in a timer's reference list is its Start (or Resume) button while the page shows it: the same
// operation and trace line as a click.
void TestKeyboard::enterInTheReferenceListPressesStart()
{
    QFETCH(int, index);
    QFETCH(QList<int>, before);
    QFETCH(bool, fromTheOpenList);
    QFETCH(timing::TimerState, state);
    QFETCH(int, startTraces);

    Fixture f(QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"));
    QVERIFY(activate(f));
    // Capturing begins before the preparing clicks, so their Start1 lines are part of the expected
    // count.
    TraceCapture trace;
    for (int number : before)
        f.click(Control(number));
    const ui::TimerControls& c = ui::timerControls(index);
    timing::TimerSlot* timer = index == 0 ? f.timer1 : f.timer2;
    auto* list = f.window->control<QComboBox>(c.reference);
    if (fromTheOpenList) {
        f.showPageOf(c.reference);
        list->setFocus(Qt::OtherFocusReason);
        list->showPopup();
        // The key must go to the open list, so wait until it is on screen.
        QTRY_VERIFY(list->view()->isVisible());
        QTest::keyClick(list->view(), Qt::Key_Return);
        QTRY_VERIFY(!list->view()->isVisible());
        // Enter did take the entry, so the timer staying idle is not just a lost key.
        QCOMPARE(f.text(c.reference), QStringLiteral("Acme"));
    } else {
        f.typeReference(c.reference, QStringLiteral("Acme"));
        // Relies on typeReference leaving the focus where it typed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(timer->state(), state);
    QCOMPARE(trace.lines.count(QStringLiteral("You pressed Start1")), startTraces);
    QCOMPARE(f.text(c.reference), QStringLiteral("Acme"));
    QCOMPARE(f.dialogs.shown, QStringList());
}

void TestKeyboard::menuKeyOpensTheDisplaysMenu_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("running");
    QTest::newRow("Timer 1 idle, from Start") << 0 << false;
    QTest::newRow("Timer 2 running, from Pause") << 1 << true;
}

// The display takes no focus (it has no place in the tab order), so the menu key on a control of its page
// that has no menu of its own opens the display's menu, with the same actions in the same states.
void TestKeyboard::menuKeyOpensTheDisplaysMenu()
{
    QFETCH(int, index);
    QFETCH(bool, running);
    Fixture f;
    QVERIFY(activate(f));
    const ui::TimerControls& t = ui::timerControls(index);
    if (running)
        f.click(t.start);
    f.showPageOf(t.display);
    // A disabled button takes no focus, so the starting point is one that can be pressed in that
    // state: Pause when running, Start when idle.
    QWidget* from = f.window->widget(running ? t.pause : t.start);
    from->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(from->hasFocus());

    // The menu runs its own loop: it is read and closed from within it.
    QStringList shown;
    // Looks every 10 ms; until the menu is open there is no popup and the tick does nothing.
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&shown, &look] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before reading, so a further tick cannot add the entries a second time.
        look.stop();
        // A separator would add an entry with no caption, so the comparison at the end also shows
        // that there is none.
        for (const QAction* action : menu->actions())
            shown << action->text() + (action->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off"));
        // Ends the menu's loop, which lets the sendEvent below return.
        menu->close();
    });
    // Must run before the event is sent: with the menu open, sendEvent does not return until
    // something closes it.
    look.start();
    // What the desktop's platform (X11, Wayland) makes of the menu key: a keyboard context-menu event for
    // the focus widget, which offscreen does not make itself.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, from->rect().center(),
                              from->mapToGlobal(from->rect().center()));
    // A widget that does not accept a context-menu event passes it to its parent, which is how it
    // gets from the button to its page.
    QApplication::sendEvent(from, &menuKey);
    // Both actions share one state: idle expects "Switch to… off" and "Set time… off", running
    // expects both "on".
    const QString state = running ? QStringLiteral(" on") : QStringLiteral(" off");
    QTRY_COMPARE(shown, (QStringList{QStringLiteral("Switch to…") + state, QStringLiteral("Set time…") + state}));
}

// Supplies a main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
