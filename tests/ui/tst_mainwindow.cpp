/*
 * Drives the main window from outside: widgets are found by control number, compared with tables
 * of expected geometry, text and state, worked with simulated keys and clicks, or read through
 * Qt's accessibility interface. Qt Test calls a function ending in _data first and then runs its
 * namesake once per row, with QFETCH reading the columns by name. Each run builds its own windows
 * from settings made in the test, so one row leaves no widget state for the next. Tests that
 * depend on focus or painting show the window first, and a control's page must be the current one
 * before it can take focus or a click.
 */
#include "fakedialogs.h"
#include "store/database.h"
#include "store/settings.h"
#include "timing/timerslot.h"
#include "ui/about/aboutpage.h"
#include "ui/about/hyperlink.h"
#include "ui/data/datapage.h"
#include "ui/desktop/dialogs.h"
#include "ui/mainwindow.h"
#include "ui/program.h"
#include "ui/reports/listingview.h"
#include "ui/reports/reportspage.h"
#include "ui/setup/setuppage.h"
#include "ui/shared/deferredpage.h"
#include "ui/shared/referencemodels.h"
#include "ui/timer/timerpage.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QValidator>
#include <QWindow>

#include <functional>
#include <memory>
#include <vector>

using ui::Control;
using ui::MainWindow;

namespace {

// What a control is expected to be. The switch in controlIsBuiltAsLaidOut ties each value to a
// widget class and to the properties that go with it, so a new value needs a case there.
enum class Kind {
    Button,
    Label,
    EditableList,
    List,
    DigitsField,
    MultiLineField,
    ReadOnlyMultiLineField,
    OptionButton,
    DatePicker,
    CheckboxList,
};

using Action = std::function<void(MainWindow&)>;

// Fills in the two settings that the tested controls display: the rate appears in the three rate
// fields and the step in the rounding list. Other members keep the defaults of store::Settings.
store::Settings settingsWith(int defaultRate, int roundingStep)
{
    store::Settings settings;
    settings.defaultRate = defaultRate;
    settings.roundingStep = roundingStep;
    return settings;
}

/// The tab page index a control sits on, or -1 when it is not directly on a page.
int pageOf(const MainWindow& window, const QWidget* control)
{
    // Asks about the immediate parent alone, so a widget nested deeper, such as the line edit
    // inside an editable list, gives -1 although its list sits on a page.
    return window.control<QTabWidget>(Control::TabPanel)->indexOf(control->parentWidget());
}

/// The numbered control a widget belongs to: itself, or the control whose inner field it is.
int controlNumberOf(QWidget* widget, const QWidget* page)
{
    // Climbs until the parent is the page itself. A widget outside the page, or a null one, ends
    // as null here instead of looping on.
    while (widget && widget->parentWidget() != page)
        widget = widget->parentWidget();
    // Stays false when there is no widget or when the object name is not a number. toInt returns 0
    // in that case, so the flag is what turns a failure into -1.
    bool numbered = false;
    const int number = widget ? widget->objectName().toInt(&numbered) : 0;
    return numbered ? number : -1;
}

/// The numbered controls that repeated Tab (or Shift+Tab) presses visit on the shown page, starting from
/// the tab bar and ending when the focus is back on it. A control that keeps the focus for several presses
/// (the sections of a date picker, a notes field taking Tab as text) counts once.
QList<int> tabWalk(MainWindow& window, Qt::Key key)
{
    auto* tabs = window.control<QTabWidget>(Control::TabPanel);
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier held, so the simulated press
    // carries both.
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
    tabs->tabBar()->setFocus(Qt::TabFocusReason);
    QList<int> visited;
    // The cap ends the walk when the focus never returns to the tab bar, for instance because a
    // control swallows the key. The longest expected order has seven stops, which leaves room for
    // controls that need several presses.
    for (int press = 0; press < 20; ++press) {
        // The focus widget is asked for anew on each press, because the previous press may have
        // moved it.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        // Checked before anything is recorded, so the tab bar itself never appears in the result.
        if (QApplication::focusWidget() == tabs->tabBar())
            break;
        const int number = controlNumberOf(QApplication::focusWidget(), tabs->currentWidget());
        // Compares with the last entry only. Presses that stay in one control collapse into one
        // entry, but a control reached again after another one is listed twice and makes the
        // comparison fail.
        if (visited.isEmpty() || visited.last() != number)
            visited << number;
    }
    return visited;
}

// Turns controls into the integers tabWalk reads from object names, so that an expected order can
// be compared with a walked one. Also used for click sequences, where the numbers are cast back to
// Control.
QList<int> numbers(std::initializer_list<Control> controls)
{
    QList<int> result;
    for (Control c : controls)
        result << int(c);
    return result;
}

// Returns false when the window does not become active before Qt Test's timeout, so callers wrap
// it in QVERIFY. Without an active window QApplication::focusWidget() can be null and simulated
// keys have no target.
bool showAndActivate(MainWindow& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

// Lets these types travel through QVariant as columns of test data. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace and before the first addColumn or
// QFETCH that uses the type.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(ui::Page)
Q_DECLARE_METATYPE(QAccessible::Role)

class TestMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these slots in the order in which they are declared here, whatever the order of
    // the definitions below.
    void linkWorksForKeyboardAndAssistiveTechnology();
    void dateRangeFollowsAToggleWithoutAClick();
    void controlIsBuiltAsLaidOut_data();
    void controlIsBuiltAsLaidOut();
    void screenReaderNameIsCaptionBeside_data();
    void screenReaderNameIsCaptionBeside();
    void screenReaderReadsNameAndDescription_data();
    void screenReaderReadsNameAndDescription();
    void screenReaderReadsNoRowIdInTheDataList();
    void dataListFilledWhileHiddenScrollsOnceShown();
    void pageMadeWhenNeededHasItsControlsAsLaidOut_data();
    void pageMadeWhenNeededHasItsControlsAsLaidOut();
    void pageMadeLaterShowsWhatItWasGivenBefore();
    void windowHasFixedClientAreaAndSixTabs();
    void windowHasItsIconOnceShown();
    void referenceTableHasHiddenRowIdColumn();
    void rateFieldsShowDefaultRate();
    void roundingListShowsStoredStep_data();
    void roundingListShowsStoredStep();
    void tabVisitsControlsInCreationOrder_data();
    void tabVisitsControlsInCreationOrder();
    void rateFieldTakesOnlyDigits_data();
    void rateFieldTakesOnlyDigits();
    void dateRangeStepFollowsOptionButtons_data();
    void dateRangeStepFollowsOptionButtons();
    void programmaticChangeRaisesNoEvent_data();
    void programmaticChangeRaisesNoEvent();
    void userChangesToReferenceListRaiseChanged();
    void enteringAndLeavingHourlyRateRaisesFocusEvents();
    void closeRequestKeepsWindowOpen();
};

// One row per control: its tab index, its rectangle in page coordinates, and its text, tool tip
// and hidden flag in a new window. The texts \"45\" and \"15\" are the default rate and rounding
// step that the test passes to settingsWith, so both places change together.
void TestMainWindow::controlIsBuiltAsLaidOut_data()
{
    QTest::addColumn<Control>("number");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("page");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("hidden");

    // A null QString compares equal to an empty one, so this matches a control without a tool tip.
    const QString none;
    for (int page : {0, 1}) {
        const ui::TimerControls& t = ui::timerControls(page);
        // Returns the new row by reference so that the values can be streamed into it. Pages count
        // from 0 and captions from 1: page 0 with \"Start\" gives the row \"Timer 1 Start\".
        const auto row = [page](const char* what) -> QTestData& {
            return QTest::addRow("Timer %d %s", page + 1, what);
        };
        // Start, Stop and Clear share the place at x 130, and Pause and Save the one at x 220.
        // Just Start is visible in a new window, so the hidden flags are what keeps the buttons
        // from covering each other.
        row("Start") << t.start << Kind::Button << page << QRect(130, 10, 70, 30) << "Start" << none << false;
        row("Stop") << t.stop << Kind::Button << page << QRect(130, 10, 70, 30) << "Stop" << none << true;
        row("Pause") << t.pause << Kind::Button << page << QRect(220, 10, 70, 30) << "Pause" << none << true;
        row("Clear") << t.clear << Kind::Button << page << QRect(130, 10, 70, 30) << "Clear" << none << true;
        row("Save") << t.save << Kind::Button << page << QRect(220, 10, 70, 30) << "Save" << none << true;
        // The space in front of the time is part of the expected text; the accessibility rows
        // expect it as well.
        row("display") << t.display << Kind::Label << page << QRect(10, 10, 106, 30) << " 00:00:00" << none << false;
        row("reference") << t.reference << Kind::EditableList << page << QRect(62, 50, 180, 21) << "" << none << false;
        row("rate") << t.rate << Kind::DigitsField << page << QRect(278, 50, 30, 20) << "45" << none << false;
        row("notes") << t.notes << Kind::MultiLineField << page << QRect(10, 95, 297, 100) << "" << none << false;
    }

    QTest::newRow("Reports listing") << Control::ReportListing << Kind::ReadOnlyMultiLineField << 2
                                     << QRect(10, 75, 297, 125) << "" << none << false;
    QTest::newRow("Reports reference") << Control::ReportReference << Kind::List << 2 << QRect(65, 10, 175, 21) << ""
                                       << none << false;
    QTest::newRow("Reports Pdf") << Control::Pdf << Kind::Button << 2 << QRect(245, 9, 30, 23) << "Pdf"
                                 << "View report in your Pdf viewer" << false;
    QTest::newRow("Reports Csv") << Control::Csv << Kind::Button << 2 << QRect(280, 9, 30, 23) << "Csv"
                                 << "Export data in Csv (Excel) format" << false;
    // For option buttons the width is a minimum. Unreported starts at x 10 and the next option at
    // x 90, so its width may lie between 72 and 80: at 80 its right edge is 10 + 80 - 1 = 89,
    // still left of 90.
    QTest::newRow("Reports Unreported") << Control::Unreported << Kind::OptionButton << 2 << QRect(10, 35, 72, 15)
                                        << "Unreported" << none << false;
    QTest::newRow("Reports All records") << Control::AllRecords << Kind::OptionButton << 2 << QRect(90, 35, 67, 15)
                                         << "All records" << none << false;
    // Its caption is drawn as a small chart, kept for its Alt letter and assistive technology.
    QTest::newRow("Reports Summary") << Control::Summary << Kind::Button << 2 << QRect(284, 51, 26, 22) << "Summary"
                                     << "Summary: where the time went across references" << false;
    QTest::newRow("Reports Date Range") << Control::DateRange << Kind::OptionButton << 2 << QRect(170, 35, 77, 15)
                                        << "Date Range" << none << false;
    // The two labels and two pickers of the date step start hidden, because Unreported is the
    // option checked at first. dateRangeStepFollowsOptionButtons covers how they appear.
    QTest::newRow("Reports Date from label")
        << Control::DateFromLabel << Kind::Label << 2 << QRect(10, 54, 52, 15) << "Date from" << none << true;
    QTest::newRow("Reports Date from") << Control::DateFrom << Kind::DatePicker << 2 << QRect(65, 52, 82, 20) << ""
                                       << none << true;
    QTest::newRow("Reports Date to label")
        << Control::DateToLabel << Kind::Label << 2 << QRect(160, 54, 52, 15) << "Date to" << none << true;
    QTest::newRow("Reports Date to") << Control::DateTo << Kind::DatePicker << 2 << QRect(200, 52, 82, 20) << "" << none
                                     << true;

    QTest::newRow("Data reference table")
        << Control::ReferenceTable << Kind::CheckboxList << 3 << QRect(10, 28, 298, 143) << "" << none << false;
    QTest::newRow("Data Delete Ticked") << Control::DeleteTicked << Kind::Button << 3 << QRect(9, 178, 80, 24)
                                        << "Delete Ticked" << none << false;
    QTest::newRow("Data Delete All") << Control::DeleteAll << Kind::Button << 3 << QRect(99, 178, 60, 24)
                                     << "Delete All" << none << false;
    QTest::newRow("Data Before") << Control::DeleteBefore << Kind::Button << 3 << QRect(169, 178, 50, 24) << "Before"
                                 << none << false;
    QTest::newRow("Data Before date") << Control::BeforeDate << Kind::DatePicker << 3 << QRect(225, 180, 82, 20) << ""
                                      << none << false;

    QTest::newRow("Setup Restore") << Control::Restore << Kind::Button << 4 << QRect(50, 15, 70, 30) << "Restore"
                                   << "Restore references and data from previous backup file" << false;
    // Shows the default rate, as do the rate fields of both timers.
    QTest::newRow("Setup hourly rate") << Control::HourlyRate << Kind::DigitsField << 4 << QRect(250, 22, 30, 20)
                                       << "45" << none << false;
    QTest::newRow("Setup rounding") << Control::Rounding << Kind::List << 4 << QRect(182, 58, 40, 20) << "15" << none
                                    << false;
    // Beyond the specified controls, in free space.
    QTest::newRow("Reports Jobs") << Control::Jobs << Kind::Button << 2 << QRect(262, 31, 48, 21) << "Jobs"
                                  << "See and correct the jobs of this reference" << false;
    // The caption ends in the single ellipsis character, not in three full stops, and the text
    // comparison tells the two apart.
    QTest::newRow("Setup Preferences") << Control::Preferences << Kind::Button << 4 << QRect(50, 110, 110, 30)
                                       << "Preferences…" << none << false;

    QTest::newRow("About product name") << Control::ProductName << Kind::Label << 5 << QRect(100, 20, 250, 30)
                                        << "Verdalo" << none << false;
}

// Checks one row against a window that is never shown. What holds for every control comes first,
// then the switch checks what belongs to its kind.
void TestMainWindow::controlIsBuiltAsLaidOut()
{
    QFETCH(Control, number);
    QFETCH(Kind, kind);
    QFETCH(int, page);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(bool, hidden);

    const MainWindow window(settingsWith(45, 15));
    // Looked up by object name through the whole widget tree, then compared with the window's own
    // lookup, so both ways must lead to the same widget.
    QWidget* control = window.findChild<QWidget*>(ui::objectNameOf(number));
    QVERIFY(control);
    QCOMPARE(window.widget(number), control);
    QCOMPARE(pageOf(window, control), page);
    if (qobject_cast<QRadioButton*>(control)) {
        // An option may widen to show its whole caption, but never into the next one.
        QCOMPARE(control->pos(), geometry.topLeft());
        QCOMPARE(control->height(), geometry.height());
        QVERIFY(control->width() >= geometry.width());
        // The position test drops the option itself and those to its left. For Date Range, the
        // rightmost, neither candidate remains, so no limit on its right edge is checked.
        for (Control next : {Control::AllRecords, Control::DateRange}) {
            if (window.widget(next)->x() > control->x())
                QVERIFY(control->geometry().right() < window.widget(next)->x());
        }
    } else {
        QCOMPARE(control->geometry(), geometry);
    }
    QCOMPARE(window.text(number), text);
    QCOMPARE(control->toolTip(), toolTip);
    // isHidden() reports whether the control itself is hidden. isVisible() would be false for
    // every control here, because the window is not shown.
    QCOMPARE(control->isHidden(), hidden);

    switch (kind) {
    case Kind::Button:
        QVERIFY(qobject_cast<QPushButton*>(control));
        break;
    case Kind::Label:
        QVERIFY(qobject_cast<QLabel*>(control));
        break;
    case Kind::EditableList:
    case Kind::List: {
        auto* list = qobject_cast<QComboBox*>(control);
        QVERIFY(list);
        // Both list kinds are combo boxes; being able to type into them is the difference.
        QCOMPARE(list->isEditable(), kind == Kind::EditableList);
        break;
    }
    case Kind::DigitsField: {
        auto* field = qobject_cast<QLineEdit*>(control);
        QVERIFY(field);
        QVERIFY(field->validator());
        // validate() takes the text and the position by non-const reference, so literals cannot be
        // passed directly.
        QString digits = QStringLiteral("0123456789");
        QString letter = QStringLiteral("1a");
        int position = 0;
        // All ten digits at once, leading zero included, must be acceptable, which rules out a
        // validator that limits the value to a small range.
        QCOMPARE(field->validator()->validate(digits, position), QValidator::Acceptable);
        // Invalid, not Intermediate, is required: a line edit refuses a keystroke only when the
        // result is Invalid, and rateFieldTakesOnlyDigits relies on that refusal.
        QCOMPARE(field->validator()->validate(letter, position), QValidator::Invalid);
        break;
    }
    case Kind::MultiLineField: {
        auto* field = qobject_cast<QPlainTextEdit*>(control);
        QVERIFY(field);
        QVERIFY(!field->isReadOnly());
        QCOMPARE(field->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        break;
    }
    case Kind::ReadOnlyMultiLineField:
        // Read-only and wrapped at its width by its nature; tst_listingview checks both.
        QVERIFY(qobject_cast<ui::ListingView*>(control));
        break;
    case Kind::OptionButton: {
        auto* option = qobject_cast<QRadioButton*>(control);
        QVERIFY(option);
        // Auto-exclusive radio buttons under one parent uncheck each other, so choosing one option
        // clears the others without further code.
        QVERIFY(option->autoExclusive());
        // Exactly one option starts checked, which agrees with the hidden date controls in the
        // rows above.
        QCOMPARE(option->isChecked(), number == Control::Unreported);
        break;
    }
    case Kind::DatePicker: {
        auto* picker = qobject_cast<QDateEdit*>(control);
        QVERIFY(picker);
        QVERIFY(picker->calendarPopup());
        QCOMPARE(picker->date(), QDate::currentDate());
        break;
    }
    case Kind::CheckboxList:
        QVERIFY(qobject_cast<QTreeView*>(control));
        break;
    }
}

// Expects the accessible name set on the widget itself. An empty name is correct where Qt falls
// back on the widget's own text, as it does for buttons and labels.
void TestMainWindow::screenReaderNameIsCaptionBeside_data()
{
    QTest::addColumn<Control>("number");
    QTest::addColumn<QString>("name");

    QTest::newRow("Timer 1 reference") << Control::Reference1 << "Reference";
    QTest::newRow("Timer 1 rate") << Control::Rate1 << "Rate $";
    QTest::newRow("Timer 1 notes") << Control::Notes1 << "Notes";
    QTest::newRow("Timer 2 reference") << Control::Reference2 << "Reference";
    QTest::newRow("Timer 2 rate") << Control::Rate2 << "Rate $";
    QTest::newRow("Timer 2 notes") << Control::Notes2 << "Notes";
    QTest::newRow("Reports reference") << Control::ReportReference << "Reference";
    QTest::newRow("Reports listing") << Control::ReportListing << "Report";
    QTest::newRow("Setup hourly rate") << Control::HourlyRate << "Hourly Rate $";
    QTest::newRow("Setup rounding") << Control::Rounding << "Round time up to nearest";
    // A label's name would hide its text: the displays must read out their time.
    QTest::newRow("Timer 1 display") << Control::Display1 << "";
    QTest::newRow("Timer 2 display") << Control::Display2 << "";
    // Left empty on purpose: Qt announces the caption of a push button when no name is set, and
    // the next test expects \"Start\" to be read out that way.
    QTest::newRow("Timer 1 Start") << Control::Start1 << "";
}

// Reads the widget property only; screenReaderReadsNameAndDescription checks what the
// accessibility interface makes of it.
void TestMainWindow::screenReaderNameIsCaptionBeside()
{
    QFETCH(Control, number);
    QFETCH(QString, name);

    const MainWindow window(settingsWith(45, 15));
    QCOMPARE(window.widget(number)->accessibleName(), name);
}

// Expected role, name, description and value as the accessibility interface reports them. The
// descriptions \"Timer 1\" and \"Timer 2\" tell apart controls that have the same name on both
// timer pages.
void TestMainWindow::screenReaderReadsNameAndDescription_data()
{
    QTest::addColumn<Control>("number");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("value"); // null: not looked at

    // A null string marks a value that is not compared. An empty value that must be checked is
    // written as \"\", which is empty but not null, so isNull() keeps the two cases apart.
    const QString any;
    for (int page : {0, 1}) {
        const ui::TimerControls& t = ui::timerControls(page);
        const QString timer = QStringLiteral("Timer %1").arg(page + 1);
        const auto row = [page](const char* what) -> QTestData& {
            return QTest::addRow("Timer %d %s", page + 1, what);
        };
        // All five buttons are listed although four of them start hidden: name and description
        // must be right before a button ever appears.
        row("Start") << t.start << QAccessible::Button << "Start" << timer << any;
        row("Stop") << t.stop << QAccessible::Button << "Stop" << timer << any;
        row("Pause") << t.pause << QAccessible::Button << "Pause" << timer << any;
        row("Clear") << t.clear << QAccessible::Button << "Clear" << timer << any;
        row("Save") << t.save << QAccessible::Button << "Save" << timer << any;
        // A label reads out its text: the display its time.
        row("display") << t.display << QAccessible::StaticText << " 00:00:00" << timer << any;
        // A list is named by its caption; what was typed or chosen is its value.
        row("reference") << t.reference << QAccessible::ComboBox << "Reference" << timer << (page == 0 ? "Bolt" : "");
        row("rate") << t.rate << QAccessible::EditableText << "Rate $" << timer << "45";
        row("notes") << t.notes << QAccessible::EditableText << "Notes" << timer << "";
    }
    const QString none = QStringLiteral("");
    // Takes its value from the test, which chooses index 0 of the names Acme and Bolt.
    QTest::newRow("Reports reference, a client chosen")
        << Control::ReportReference << QAccessible::ComboBox << "Reference" << none << "Acme";
    QTest::newRow("Reports listing") << Control::ReportListing << QAccessible::EditableText << "Report" << none << "";
    QTest::newRow("Reports Pdf") << Control::Pdf << QAccessible::Button << "Pdf"
                                 << "View report in your Pdf viewer" << any;
    // Qt gives a date edit the spin box role because QDateEdit derives from QAbstractSpinBox.
    QTest::newRow("Reports Date from") << Control::DateFrom << QAccessible::SpinBox << "Date from" << none << any;
    QTest::newRow("Reports Date to") << Control::DateTo << QAccessible::SpinBox << "Date to" << none << any;
    QTest::newRow("Data list") << Control::ReferenceTable << QAccessible::Tree << "Tick to delete reference" << none
                               << any;
    QTest::newRow("Data Delete Ticked") << Control::DeleteTicked << QAccessible::Button << "Delete Ticked" << none
                                        << any;
    // The picker has no caption of its own and is named after the button to its left.
    QTest::newRow("Data Before date") << Control::BeforeDate << QAccessible::SpinBox << "Before" << none << any;
    QTest::newRow("Setup hourly rate") << Control::HourlyRate << QAccessible::EditableText << "Hourly Rate $" << none
                                       << "45";
    QTest::newRow("Setup rounding") << Control::Rounding << QAccessible::ComboBox << "Round time up to nearest" << none
                                    << "15";
}

// What a screen reader announces, read through Qt's accessibility interface: every list by its caption
// (never by the client or number it shows), each timer page's controls with their timer beside an
// unchanged name.
void TestMainWindow::screenReaderReadsNameAndDescription()
{
    QFETCH(Control, number);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, value);

    MainWindow window(settingsWith(45, 15));
    // The names must be there before an index is chosen, since index 0 means nothing in an empty
    // list.
    window.referenceNames().setNames({QStringLiteral("Acme"), QStringLiteral("Bolt")});
    window.control<QComboBox>(Control::ReportReference)->setCurrentIndex(0);
    // Typed text instead of a chosen entry, so the value of an editable list is shown to follow
    // its edit field.
    window.control<QComboBox>(Control::Reference1)->setEditText(QStringLiteral("Bolt"));
    // Nothing is chosen on Timer 2, so one set-up covers a typed, a chosen and an empty list:
    // \"Bolt\", \"Acme\" and \"\".
    window.control<QComboBox>(Control::Reference2)->setCurrentIndex(-1);
    // The interface is owned by Qt's accessibility cache and must not be deleted here.
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(window.widget(number));
    QVERIFY(control);
    QCOMPARE(control->role(), role);
    QCOMPARE(control->text(QAccessible::Name), name);
    QCOMPARE(control->text(QAccessible::Description), description);
    if (!value.isNull())
        QCOMPARE(control->text(QAccessible::Value), value);
    // Combo boxes get extra checks, because changing how a list is announced must not cost it its
    // pop-up.
    if (role == QAccessible::ComboBox) {
        // Still a list that opens: its pop-up as a child, and the action that shows it.
        QVERIFY(control->childCount() >= 1);
        QCOMPARE(control->child(0)->object(), window.control<QComboBox>(number)->view());
        QVERIFY(control->actionInterface());
        QVERIFY(control->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    }
}

// The Data list's cells are the name and the rate; the row id the deletion reads stays in the rows.
void TestMainWindow::screenReaderReadsNoRowIdInTheDataList()
{
    // The row ids 7 and 3 are unlike any name, rate or row index, so an id that slips into the
    // announced cells shows up at once.
    MainWindow window(settingsWith(45, 15));
    window.dataPage().table().setRows({{QStringLiteral("Acme"), QStringLiteral("45"), 7, false},
                                       {QStringLiteral("Bolt"), QStringLiteral("30"), 3, false}});
    window.selectPage(ui::Page::Data);
    QVERIFY(showAndActivate(window));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window.widget(Control::ReferenceTable));
    QVERIFY(list);
    QAccessibleTableInterface* table = list->tableInterface();
    QVERIFY(table);
    // Two columns although ui::ReferenceTable has three: the view is given a model without the row
    // id.
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(table->rowCount(), 2);
    QStringList read;
    // The children come as the header cells followed by the cells row by row: 2 headers and 2 rows
    // of 2 cells make the 6 strings expected below.
    for (int i = 0; i < list->childCount(); ++i)
        read << list->child(i)->text(QAccessible::Name);
    QCOMPARE(read, (QStringList{"Reference", "Rate", "Acme", "45", "Bolt", "30"}));
    // The id is still in the table behind the view, reached through rows() and through its own
    // column. Row 1 holds Bolt with id 3.
    QCOMPARE(window.dataPage().table().rows().at(0).rowId, 7);
    QCOMPARE(window.dataPage().table().index(1, ui::ReferenceTable::RowIdColumn).data().toString(),
             QStringLiteral("3"));
}

// Filled while its page is hidden, the Data list lays out nothing until shown; shown, it has caught up: it
// scrolls to its last row.
void TestMainWindow::dataListFilledWhileHiddenScrollsOnceShown()
{
    MainWindow window(settingsWith(45, 15));
    QVERIFY(showAndActivate(window));
    std::vector<ui::ReferenceRow> rows;
    // The number is padded to three digits: i = 7 gives \"Client 007\" with row id 8, and the last
    // row is \"Client 199\" with id 200.
    for (int i = 0; i < 200; ++i)
        rows.push_back({QStringLiteral("Client %1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("45"), i + 1, false});
    // Filled after the window is shown but before the Data page is selected; this order creates
    // the case under test. The vector is handed over and not used afterwards.
    window.dataPage().table().setRows(std::move(rows));
    // The list's own timers run while it is hidden.
    QTest::qWait(50);
    window.selectPage(ui::Page::Data);
    auto* list = window.control<QTreeView>(Control::ReferenceTable);
    QTRY_VERIFY(list->isVisible());
    // A range above 0 shows that the 200 rows have been laid out and overflow the view. Without a
    // layout there would be nothing to scroll.
    QVERIFY(list->verticalScrollBar()->maximum() > 0);
    list->scrollToBottom();
    // Rows count from 0, so 199 is the last of 200. visualRect gives viewport coordinates, or a
    // null rectangle for an item that is not laid out, and contains() answers false for that, so a
    // missing row cannot pass.
    const QRect last = list->visualRect(list->model()->index(199, 0));
    QVERIFY(list->viewport()->rect().contains(last));
}

// Pairs controls of the Reports, Data and About pages with three ways of getting a page to make
// its controls. Hidden controls are included, since they must be made as well.
void TestMainWindow::pageMadeWhenNeededHasItsControlsAsLaidOut_data()
{
    QTest::addColumn<Control>("number");
    QTest::addColumn<QString>("how");

    // The test tells the ways apart by how these texts begin: \"its tab\" and \"the window\" each
    // have a branch, and any other text means asking for the control. Rewording them means
    // changing the startsWith checks too.
    const QString chosen = QStringLiteral("its tab chosen before the window is shown");
    const QString asked = QStringLiteral("asked for by number");
    const QString painted = QStringLiteral("the window painted");
    QTest::newRow("Reports Pdf, tab chosen") << Control::Pdf << chosen;
    QTest::newRow("Reports date from (hidden), tab chosen") << Control::DateFrom << chosen;
    QTest::newRow("Data list, tab chosen") << Control::ReferenceTable << chosen;
    QTest::newRow("About link, tab chosen") << Control::WebLink << chosen;
    QTest::newRow("Reports date to, asked for") << Control::DateTo << asked;
    QTest::newRow("Data before date, asked for") << Control::BeforeDate << asked;
    QTest::newRow("About product name, asked for") << Control::ProductName << asked;
    QTest::newRow("Reports Csv, painted") << Control::Csv << painted;
    QTest::newRow("Data Delete All, painted") << Control::DeleteAll << painted;
    QTest::newRow("About product name, painted") << Control::ProductName << painted;
}

// A page that makes its controls later has them as a page built at once does: in their places, with their
// texts and names, shown or hidden alike.
void TestMainWindow::pageMadeWhenNeededHasItsControlsAsLaidOut()
{
    QFETCH(Control, number);
    QFETCH(QString, how);

    // The yardstick: a window whose pages make their controls in the constructor. It is never
    // shown.
    const MainWindow atOnce(settingsWith(45, 15));
    QWidget* expected = atOnce.widget(number);
    QVERIFY(expected);
    const int page = pageOf(atOnce, expected);
    QVERIFY(page >= 0);

    MainWindow window(settingsWith(45, 15), nullptr, ui::PageControls::WhenNeeded);
    auto* tabs = window.control<QTabWidget>(Control::TabPanel);
    auto* deferred = dynamic_cast<ui::DeferredPage*>(tabs->widget(page));
    QVERIFY(deferred);
    QVERIFY(!deferred->controlsBuilt());
    // Searches with findChild because window.widget() would itself make the page's controls, which
    // is what the rows \"asked for by number\" depend on.
    QVERIFY(!window.findChild<QWidget*>(ui::objectNameOf(number)));
    if (how.startsWith(QLatin1String("its tab"))) {
        tabs->setCurrentIndex(page);
        window.show();
        // Checked straight after show(), before any waiting: a page that is already chosen must
        // have its controls when the window appears.
        QVERIFY(deferred->controlsBuilt());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    } else if (how.startsWith(QLatin1String("the window"))) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Nothing here selects the page or asks for it. It is made some time after the window is
        // painted, so the check is repeated until it holds or times out.
        QTRY_VERIFY(deferred->controlsBuilt());
    }
    // For the rows \"asked for by number\" this call is what makes the controls; for the others
    // they exist already.
    QWidget* made = window.widget(number);
    QVERIFY(made);
    QVERIFY(deferred->controlsBuilt());
    QCOMPARE(pageOf(window, made), page);
    QCOMPARE(made->metaObject()->className(), expected->metaObject()->className());
    QCOMPARE(made->geometry(), expected->geometry());
    QCOMPARE(window.text(number), atOnce.text(number));
    QCOMPARE(made->accessibleName(), expected->accessibleName());
    QCOMPARE(made->toolTip(), expected->toolTip());
    // isVisibleTo() tells whether a control would show if its page did, so the unshown yardstick
    // window can be compared with a shown one.
    QCOMPARE(made->isVisibleTo(deferred), expected->isVisibleTo(expected->parentWidget()));
    // A control can really be visible only on the current page. That is the case for the rows that
    // choose the tab; the other rows stay on another page and skip this.
    if (tabs->currentIndex() == page)
        QCOMPARE(made->isVisible(), expected->isVisibleTo(expected->parentWidget()));
}

// What the window gives a page before it has made its controls (the names, the Data list's rows, the
// product name's face) is there once they are made; the Reports list starts with nothing chosen.
void TestMainWindow::pageMadeLaterShowsWhatItWasGivenBefore()
{
    // Supplies the expected font. The call to applyTimerFont() reaches a product name that already
    // exists here, while in the second window it comes before the label is made.
    MainWindow atOnce(settingsWith(45, 15));
    atOnce.applyTimerFont();
    MainWindow window(settingsWith(45, 15), nullptr, ui::PageControls::WhenNeeded);
    window.referenceNames().setNames({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    window.dataPage().table().setRows({{QStringLiteral("Alpha"), QStringLiteral("45"), 1, false},
                                       {QStringLiteral("Beta"), QStringLiteral("50"), 2, false}});
    window.applyTimerFont();
    // Handing over names, rows and font must not build the pages as a side effect; otherwise the
    // rest of the test would prove nothing.
    QVERIFY(!window.reportsPage().controlsBuilt());
    QVERIFY(!window.dataPage().controlsBuilt());
    QVERIFY(!window.aboutPage().controlsBuilt());

    window.buildAllPages();
    auto* reports = window.control<QComboBox>(Control::ReportReference);
    QCOMPARE(reports->count(), 2);
    QCOMPARE(reports->itemText(1), QStringLiteral("Beta"));
    // A QComboBox that receives a filled model can select its first entry by itself. With two
    // names present, -1 shows that the late list was put back to no choice.
    QCOMPARE(reports->currentIndex(), -1);
    QCOMPARE(window.text(Control::ReportReference), QString());
    auto* list = window.control<QTreeView>(Control::ReferenceTable);
    QCOMPARE(list->model()->rowCount(), 2);
    QCOMPARE(list->model()->index(1, 0).data().toString(), QStringLiteral("Beta"));
    const QFont expected = atOnce.aboutPage().productName()->font();
    const QFont given = window.aboutPage().productName()->font();
    QCOMPARE(given.family(), expected.family());
    QCOMPARE(given.pointSize(), expected.pointSize());
    // Compared with a literal, so the test does not pass merely because both windows lack the bold
    // face.
    QCOMPARE(given.bold(), true);
}

// A fixed size means that minimum, maximum and current size agree. The window and the tab panel
// have numbers as object names, like the controls.
void TestMainWindow::windowHasFixedClientAreaAndSixTabs()
{
    const MainWindow window(settingsWith(45, 15));
    QCOMPARE(window.objectName(), QStringLiteral("143"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Verdalo"));
    QCOMPARE(window.minimumSize(), QSize(340, 250));
    QCOMPARE(window.maximumSize(), QSize(340, 250));
    QCOMPARE(window.size(), QSize(340, 250));
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));

    auto* tabs = window.control<QTabWidget>(Control::TabPanel);
    QVERIFY(tabs);
    QCOMPARE(tabs->objectName(), QStringLiteral("144"));
    QCOMPARE(tabs->parentWidget(), &window);
    // The panel covers x 8 to 332 and y 8 to 242, inside the client area of 340 by 250.
    QCOMPARE(tabs->geometry(), QRect(8, 8, 325, 235));
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    // The order matters beyond the captions: the page numbers 0 to 5 in the layout rows are
    // positions in this list.
    QCOMPARE(captions, QStringList({"Timer 1", "Timer 2", "Reports", "Data", "Setup", "About"}));
}

// The icon is allowed to arrive after the window is shown, hence the repeated check. The sizes
// must match in number and in order, from 16 up to 256 pixels.
void TestMainWindow::windowHasItsIconOnceShown()
{
    MainWindow window(settingsWith(45, 15));
    QVERIFY(showAndActivate(window));
    QTRY_VERIFY(!window.windowIcon().isNull());
    QCOMPARE(window.windowIcon().availableSizes(),
             (QList<QSize>{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
}

// Sets the table that holds the rows against the model the view shows, then checks the look of the
// empty list.
void TestMainWindow::referenceTableHasHiddenRowIdColumn()
{
    MainWindow window(settingsWith(45, 15));
    auto* table = window.control<QTreeView>(Control::ReferenceTable);
    QVERIFY(table);
    window.selectPage(ui::Page::Data);
    QVERIFY(showAndActivate(window));
    // The rows hold the row id; the view shows the two columns before it.
    const ui::ReferenceTable& rows = window.dataPage().table();
    QCOMPARE(rows.columnCount(), 3);
    // The id column has no caption, as it is not meant to be read.
    QCOMPARE(rows.headerData(2, Qt::Horizontal).toString(), QString());
    const QAbstractItemModel* model = table->model();
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Reference"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Rate"));
    // Even asking directly for the third column through the view's model yields an invalid index,
    // so the id is absent there and not just hidden by the header.
    QVERIFY(!model->index(0, 2).isValid());
    // The two columns take 240 + 35 = 275 of the list's 298 pixels.
    QCOMPARE(table->columnWidth(0), 240);
    QCOMPARE(table->columnWidth(1), 35);
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(model->rowCount(), 0);
}

// Uses 120 where other tests use 45, so a rate fixed in a page instead of taken from the settings
// would be noticed.
void TestMainWindow::rateFieldsShowDefaultRate()
{
    const MainWindow window(settingsWith(120, 10));
    for (Control field : {Control::Rate1, Control::Rate2, Control::HourlyRate})
        QCOMPARE(window.text(field), QStringLiteral("120"));
}

// Steps found in the list are shown as they are. The step 20 is not among the entries, so the list
// shows nothing; it does not move to a neighbour such as 15 or 30.
void TestMainWindow::roundingListShowsStoredStep_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("shown");

    QTest::newRow("no rounding") << 0 << "0";
    QTest::newRow("quarter hour") << 15 << "15";
    QTest::newRow("hour") << 60 << "60";
    QTest::newRow("step not in the list") << 20 << "";
}

// The full list of entries is checked for every row, so an unlisted step must not add an entry of
// its own.
void TestMainWindow::roundingListShowsStoredStep()
{
    QFETCH(int, step);
    QFETCH(QString, shown);

    const MainWindow window(settingsWith(45, step));
    auto* list = window.control<QComboBox>(Control::Rounding);
    QVERIFY(list);
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    QCOMPARE(items, QStringList({"0", "1", "5", "6", "10", "15", "30", "60"}));
    QCOMPARE(window.text(Control::Rounding), shown);
}

// Expected focus stops per page, from the tab bar until the focus is back on it. A new control
// belongs here at the place where its page puts it into the Tab order.
void TestMainWindow::tabVisitsControlsInCreationOrder_data()
{
    QTest::addColumn<ui::Page>("page");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QList<int>>("order");

    // Hidden buttons are skipped, and the three option buttons share one stop.
    QTest::newRow("Timer 1") << ui::Page::Timer1 << Qt::Key_Tab
                             << numbers({Control::Start1, Control::Reference1, Control::Rate1, Control::Notes1});
    // The same four stops in reverse, which shows that Shift+Tab retraces the way of Tab.
    QTest::newRow("Timer 1 backwards") << ui::Page::Timer1 << Qt::Key_Backtab
                                       << numbers(
                                              {Control::Notes1, Control::Rate1, Control::Reference1, Control::Start1});
    QTest::newRow("Timer 2") << ui::Page::Timer2 << Qt::Key_Tab
                             << numbers({Control::Start2, Control::Reference2, Control::Rate2, Control::Notes2});
    // Unreported stands for the option group because it is the checked one. The date pickers are
    // missing because they are hidden until Date Range is chosen.
    QTest::newRow("Reports") << ui::Page::Reports << Qt::Key_Tab
                             << numbers({Control::ReportListing, Control::ReportReference, Control::Pdf, Control::Csv,
                                         Control::Unreported, Control::Jobs, Control::Summary});
    QTest::newRow("Data") << ui::Page::Data << Qt::Key_Tab
                          << numbers({Control::ReferenceTable, Control::DeleteTicked, Control::DeleteAll,
                                      Control::DeleteBefore, Control::BeforeDate});
    QTest::newRow("Setup") << ui::Page::Setup << Qt::Key_Tab
                           << numbers({Control::Restore, Control::HourlyRate, Control::Rounding, Control::Preferences});
}

void TestMainWindow::tabVisitsControlsInCreationOrder()
{
    QFETCH(ui::Page, page);
    QFETCH(Qt::Key, key);
    QFETCH(QList<int>, order);

    // Alike whether the pages made their controls with the window or when needed.
    for (const ui::PageControls when : {ui::PageControls::Now, ui::PageControls::WhenNeeded}) {
        // The expected order is the same in both modes, so controls made later must not end up at
        // a different place in the Tab chain.
        MainWindow window(settingsWith(45, 15), nullptr, when);
        window.selectPage(page);
        QVERIFY(showAndActivate(window));
        QCOMPARE(tabWalk(window, key), order);
    }
}

void TestMainWindow::rateFieldTakesOnlyDigits_data()
{
    QTest::addColumn<Control>("field");

    QTest::newRow("Timer 1 rate") << Control::Rate1;
    QTest::newRow("Timer 2 rate") << Control::Rate2;
    QTest::newRow("Setup hourly rate") << Control::HourlyRate;
}

// Tries both ways of entering text, typing and pasting, against the validator of the field.
void TestMainWindow::rateFieldTakesOnlyDigits()
{
    QFETCH(Control, field);

    MainWindow window(settingsWith(45, 15));
    auto* edit = window.control<QLineEdit>(field);
    QVERIFY(edit);
    // The field starts with \"45\" from the settings; without clearing it the typed digits would
    // give \"4545\".
    edit->clear();
    // The letter is refused on its own and the digits around it are kept: 4, then a is dropped,
    // then 5.
    QTest::keyClicks(edit, QStringLiteral("4a5"));
    QCOMPARE(edit->text(), QStringLiteral("45"));

    // A paste is judged as a whole. \"457x\" is not valid, so nothing is inserted, not even the 7.
    // The system clipboard is overwritten here.
    QApplication::clipboard()->setText(QStringLiteral("7x"));
    QTest::keySequence(edit, QKeySequence::Paste);
    QCOMPARE(edit->text(), QStringLiteral("45"));

    // The counterpart: a paste of digits goes in at the cursor, after 45. It shows that the
    // unchanged text above came from the refusal and not from a paste that never arrived.
    QApplication::clipboard()->setText(QStringLiteral("0"));
    QTest::keySequence(edit, QKeySequence::Paste);
    QCOMPARE(edit->text(), QStringLiteral("450"));
}

// Each row is a sequence of clicks and whether the date controls show at the end. Rows start with
// Date Range, because the controls are hidden to begin with and hiding them must be a real change.
void TestMainWindow::dateRangeStepFollowsOptionButtons_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<bool>("shown");

    QTest::newRow("Date Range shows") << numbers({Control::DateRange}) << true;
    QTest::newRow("Unreported hides") << numbers({Control::DateRange, Control::Unreported}) << false;
    QTest::newRow("All records hides") << numbers({Control::DateRange, Control::AllRecords}) << false;
    // Delete Ticked lies on another page, so this row also leaves the Reports page. What the date
    // controls show must depend on the options alone.
    QTest::newRow("other control keeps shown") << numbers({Control::DateRange, Control::DeleteTicked}) << true;
    QTest::newRow("other control keeps hidden")
        << numbers({Control::DateRange, Control::AllRecords, Control::DeleteTicked}) << false;
}

// Runs the window inside a whole ui::Program, so the clicks pass through the program's own
// handling as well as the page's.
void TestMainWindow::dateRangeStepFollowsOptionButtons()
{
    QFETCH(QList<int>, clicks);
    QFETCH(bool, shown);

    // Settings, database and dialogs are declared before the program and are therefore destroyed
    // after it.
    store::Settings settings = settingsWith(45, 15);
    store::Database db;
    FakeDialogs dialogs;
    // Any question put to the user is answered with no, so a click on Delete Ticked cannot go on
    // to delete.
    dialogs.answerYes = false;
    ui::Program program(
        settings, ui::readReferencesAside(db), dialogs, [] { return qint64(0); }, [] { return qint64(0); });
    MainWindow& window = program.window();
    QVERIFY(showAndActivate(window));

    for (int number : clicks) {
        QWidget* button = window.widget(Control(number));
        // The clicks may lie on different pages, so the page of the button is selected first; a
        // button on a page that is not shown cannot be clicked.
        window.selectPage(ui::Page(pageOf(window, button)));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The four date controls change together. isHidden() looks at their own flag, so the result
    // holds even when the last click has left the Data page in front.
    for (Control c : {Control::DateFromLabel, Control::DateFrom, Control::DateToLabel, Control::DateTo})
        QCOMPARE(window.widget(c)->isHidden(), !shown);
    // Nothing is ticked in this test, so the click on Delete Ticked must not bring up a dialog
    // either.
    QCOMPARE(dialogs.shown, QStringList());
}

// Each row carries a change made by code. Such changes must not look like user input, or filling a
// page would set off the actions meant for the user's own edits.
void TestMainWindow::programmaticChangeRaisesNoEvent_data()
{
    QTest::addColumn<Action>("change");

    // The actions below copy this helper, because they run after this function has returned.
    const auto list = [](MainWindow& w, Control c) { return w.control<QComboBox>(c); };
    QTest::newRow("reference list set text")
        << Action([list](MainWindow& w) { list(w, Control::Reference1)->setEditText(QStringLiteral("Acme")); });
    // The reference lists change as a refill changes them: through their shared list of names.
    QTest::newRow("reference list add item and choose") << Action([list](MainWindow& w) {
        // Sets two names and picks index 1, Bolt, so both the refill and the choice have to stay
        // silent.
        w.referenceNames().setNames({QStringLiteral("Acme"), QStringLiteral("Bolt")});
        list(w, Control::Reference1)->setCurrentIndex(1);
    });
    // A name is set first so that the second call has something to remove.
    QTest::newRow("reference list clear") << Action([](MainWindow& w) {
        w.referenceNames().setNames({QStringLiteral("Acme")});
        w.referenceNames().setNames({});
    });
    QTest::newRow("hourly rate set text")
        << Action([](MainWindow& w) { w.control<QLineEdit>(Control::HourlyRate)->setText(QStringLiteral("70")); });
    QTest::newRow("rate set text") << Action(
        [](MainWindow& w) { w.control<QLineEdit>(Control::Rate1)->setText(QStringLiteral("70")); });
    // Checking Date Range also unchecks Unreported, so one call changes two buttons, and still no
    // report may be requested.
    QTest::newRow("option button set checked")
        << Action([](MainWindow& w) { w.control<QRadioButton>(Control::DateRange)->setChecked(true); });
    QTest::newRow("select page") << Action([](MainWindow& w) { w.selectPage(ui::Page::Setup); });
}

void TestMainWindow::programmaticChangeRaisesNoEvent()
{
    QFETCH(Action, change);

    MainWindow window(settingsWith(45, 15));
    // Every signal a page gives for what the user did.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    // A QSignalSpy cannot be copied, so the vector owns the spies through pointers. The generic
    // lambda accepts any page type with a signal that belongs to it.
    const auto spy = [&spies](auto* page, auto signal) { spies.push_back(std::make_unique<QSignalSpy>(page, signal)); };
    for (int index = 0; index < 2; ++index) {
        ui::TimerPage* timer = &window.timerPage(index);
        // A braced list in a loop needs one element type, so signals can share it only if they
        // have the same page class and signature. A new user signal has to be added to one of
        // these groups to be watched.
        for (auto signal : {&ui::TimerPage::startPressed, &ui::TimerPage::stopPressed, &ui::TimerPage::pausePressed,
                            &ui::TimerPage::clearPressed, &ui::TimerPage::savePressed, &ui::TimerPage::referenceEdited})
            spy(timer, signal);
    }
    spy(&window.reportsPage(), &ui::ReportsPage::reportRequested);
    for (auto signal :
         {&ui::DataPage::deleteTickedPressed, &ui::DataPage::deleteAllPressed, &ui::DataPage::deleteBeforePressed})
        spy(&window.dataPage(), signal);
    spy(&window.setupPage(), &ui::SetupPage::restorePressed);
    spy(&window.setupPage(), &ui::SetupPage::hourlyRateEdited);
    spy(&window.aboutPage(), &ui::AboutPage::linkActivated);
    // Runs after all spies are connected, so whatever the change raises is counted.
    change(window);
    for (const auto& events : spies)
        QCOMPARE(events->count(), 0);
}

// The opposite of the test before: typing and choosing by key must be reported, and by the timer
// whose list was used.
void TestMainWindow::userChangesToReferenceListRaiseChanged()
{
    MainWindow window(settingsWith(45, 15));
    window.selectPage(ui::Page::Timer1);
    QVERIFY(showAndActivate(window));
    auto* list = window.control<QComboBox>(Control::Reference1);
    window.referenceNames().setNames({QStringLiteral("Acme"), QStringLiteral("Bolt")});
    // The names, the empty text and the focus are set before the spies exist, so the counts below
    // start from the keys alone.
    list->setEditText(QString());
    list->setFocus(Qt::TabFocusReason);
    QSignalSpy events(&window.timerPage(0), &ui::TimerPage::referenceEdited);
    // Both timers share the list of names, so this spy makes sure that an edit on Timer 1 is not
    // reported by Timer 2 as well.
    QSignalSpy otherTimer(&window.timerPage(1), &ui::TimerPage::referenceEdited);

    // The letters go to the inner edit field and the Down key to the list itself, which then
    // chooses an entry.
    QTest::keyClicks(list->lineEdit(), QStringLiteral("ab"));
    QTest::keyClick(list, Qt::Key_Down);

    // One signal for each of the two letters and one for the entry chosen with Down make 3.
    QCOMPARE(events.count(), 3);
    QCOMPARE(otherTimer.count(), 0);
}

// The signal hourlyRateEdited comes when the focus enters the field and again when it leaves,
// without a change of the text.
void TestMainWindow::enteringAndLeavingHourlyRateRaisesFocusEvents()
{
    MainWindow window(settingsWith(45, 15));
    window.selectPage(ui::Page::Setup);
    QVERIFY(showAndActivate(window));
    // Restore is the stop before the hourly rate in the Tab order, so one Tab reaches the field.
    // The spy is made after this, so that moving here is not counted.
    window.widget(Control::Restore)->setFocus(Qt::TabFocusReason);
    QSignalSpy events(&window.setupPage(), &ui::SetupPage::hourlyRateEdited);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.widget(Control::HourlyRate));
    QCOMPARE(events.count(), 1); // the focus came
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(events.count(), 2); // and went
}

void TestMainWindow::closeRequestKeepsWindowOpen()
{
    MainWindow window(settingsWith(45, 15));
    // The native window must exist before the close below, as windowHandle() is null until then.
    QVERIFY(showAndActivate(window));
    QSignalSpy requests(&window, &MainWindow::closeRequested);

    // The platform's close goes through the window handle, as the title bar's close button does.
    window.windowHandle()->close();

    // The window passes the request on once and stays open; closing it is left to whoever receives
    // the signal.
    QCOMPARE(requests.count(), 1);
    QVERIFY(window.isVisible());
}

// The About page's link: reached with Tab, pressed with Enter or Space, readable on a dark palette, and
// a pressable link to assistive technology; the logo has a name, the window is a frame.
void TestMainWindow::linkWorksForKeyboardAndAssistiveTechnology()
{
    store::Settings settings = settingsWith(45, 15);
    MainWindow window(settings);
    QVERIFY(showAndActivate(window));
    window.selectPage(ui::Page::About);
    // The page is selected before this, since a widget on a page that is not shown cannot take the
    // focus.
    auto* link = window.control<ui::Hyperlink>(Control::WebLink);
    QVERIFY(link);
    QSignalSpy pressed(link, &ui::Hyperlink::clicked);
    QCOMPARE(link->focusPolicy(), Qt::StrongFocus);
    link->setFocus(Qt::TabFocusReason);
    QTest::keyClick(link, Qt::Key_Return);
    QTest::keyClick(link, Qt::Key_Space);
    // One press for Return and one for Space. The spy keeps counting, so the accessible press
    // further down brings it to 3.
    QCOMPARE(pressed.size(), 2);

    // A dark palette's colours, readable on its page as they are, are the link's.
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::Button, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Link, QColor(120, 170, 255));
    // The link receives these colours by inheriting the palette of the window, not by being given
    // them.
    window.setPalette(dark);
    // The link still has the focus from the key presses. Without it the text takes the WindowText
    // colour, with it the Link colour, so both states are set up in turn.
    link->clearFocus();
    QCOMPARE(link->textColour(), QColor(Qt::white));
    link->setFocus(Qt::TabFocusReason);
    QCOMPARE(link->textColour(), QColor(120, 170, 255));

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(link);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Link);
    // The name is the visible text, so what is announced cannot drift away from what is shown.
    QCOMPARE(accessible->text(QAccessible::Name), link->text());
    QAccessibleActionInterface* actions = accessible->actionInterface();
    QVERIFY(actions);
    // Goes through the same clicked signal as keys do, which is why the count rises from 2 to 3.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(pressed.size(), 3);

    // The logo is drawn when its page is first painted.
    window.selectPage(ui::Page::About);
    (void)window.grab();
    // grab() above renders the window at once, so the picture is in its label without waiting for
    // a paint event.
    QStringList named;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull())
            named << label->accessibleName();
    }
    // Labels without a picture are skipped, so this also requires that exactly one label in the
    // window holds one. A second picture would need an accessible name and an entry here.
    QCOMPARE(named, QStringList{"Verdalo logo"});
    QCOMPARE(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Window);
}

// Assistive technology's Toggle (and the keyboard's arrows) choose an option without a click.
void TestMainWindow::dateRangeFollowsAToggleWithoutAClick()
{
    store::Settings settings = settingsWith(45, 15);
    MainWindow window(settings);
    QVERIFY(showAndActivate(window));
    window.selectPage(ui::Page::Reports);
    // QVERIFY returns from the function it stands in, so the lambda returns nothing. After a
    // failure in here the test is marked as failed but goes on with the next statement.
    const auto toggle = [&window](Control option) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(window.widget(option));
        QVERIFY(button && button->actionInterface());
        button->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    // No mouse event is involved, so a page that listened just for clicks would leave the date
    // controls hidden.
    toggle(Control::DateRange);
    for (Control c : {Control::DateFromLabel, Control::DateFrom, Control::DateToLabel, Control::DateTo})
        QVERIFY(!window.widget(c)->isHidden());
    // Choosing All records unchecks Date Range through the exclusive group. The controls must
    // follow that too, although Date Range itself was not touched.
    toggle(Control::AllRecords);
    for (Control c : {Control::DateFromLabel, Control::DateFrom, Control::DateToLabel, Control::DateTo})
        QVERIFY(window.widget(c)->isHidden());
}

// Supplies main() with a QApplication and runs the slots. The include after it brings in the
// meta-object code, which is needed because the Q_OBJECT class is defined in a source file instead
// of a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
