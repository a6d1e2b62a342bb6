/*
 * Lays out the Setup page at fixed places and turns what the user does there into signals; it
 * changes no settings itself. The settings are read once, in the constructor, to fill the fields;
 * after that, whoever listens reads the fields back through the page's accessors. Currency and
 * shared database are shown on request and can be set again at any time.
 */
#include "ui/setup/setuppage.h"

#include "store/settings.h"
#include "ui/shared/control.h"
#include "ui/shared/money.h"
#include "ui/shared/pagebuilder.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

namespace {
// Kept as text because the list shows these strings and the stored step is looked up among them by
// its decimal form.
const QStringList roundingSteps = {QStringLiteral("0"),  QStringLiteral("1"),  QStringLiteral("5"),
                                   QStringLiteral("6"),  QStringLiteral("10"), QStringLiteral("15"),
                                   QStringLiteral("30"), QStringLiteral("60")};
}

SetupPage::SetupPage(const store::Settings& settings, QWidget* parent) : QWidget(parent)
{
    auto* restore = placeControl(this, Control::Restore, {50, 15, 70, 30}, new QPushButton(tr("&Restore")));
    restore->setToolTip(tr("Restore references and data from previous backup file"));
    connect(restore, &QPushButton::clicked, this, &SetupPage::restorePressed);

    m_hourlyRateCaption = placeCaption(this, {180, 25, 70, 15}, tr("Hourly Rate $"));
    // Another currency's caption keeps to the room the dollar's takes.
    m_hourlyRateCaptionRoom = m_hourlyRateCaption->width();
    m_hourlyRate = placeControl(this, Control::HourlyRate, {250, 22, 30, 20},
                                digitsOnlyField(QString::number(settings.defaultRate), tr("Hourly Rate $")));
    // textEdited comes only from the user's typing, so setting the text from code does not raise
    // the signal.
    connect(m_hourlyRate, &QLineEdit::textEdited, this, &SetupPage::hourlyRateEdited);
    m_hourlyRate->installEventFilter(this);

    placeCaption(this, {48, 60, 120, 15}, tr("Round time up to nearest"));
    m_rounding = placeControl(this, Control::Rounding, {182, 58, 40, 20}, new QComboBox);
    m_rounding->addItems(roundingSteps);
    // A step of 15 is found at index 5; a step of 7 gives -1, which clears the choice and makes
    // the list's current text empty.
    m_rounding->setCurrentIndex(int(roundingSteps.indexOf(QString::number(settings.roundingStep))));
    m_rounding->setAccessibleName(tr("Round time up to nearest"));
    placeCaption(this, {225, 60, 60, 15}, tr("minutes"));
    placeCaption(this, {80, 75, 100, 15}, tr("(0 is no rounding)"));

    // In the free space below the page's other controls, last in the tab order, aligned with Restore.
    auto* preferences =
        placeControl(this, Control::Preferences, {50, 110, 110, 30}, new QPushButton(tr("&Preferences…")));
    connect(preferences, &QPushButton::clicked, this, &SetupPage::preferencesPressed);

    m_sharedDatabase = placeControl(this, Control::SharedDatabase, {50, 150, 235, 30}, new QLabel);
    // A connection is shown letter for letter, never read as markup.
    m_sharedDatabase->setTextFormat(Qt::PlainText);
    m_sharedDatabase->setWordWrap(true);
    m_sharedDatabase->hide();
}

void SetupPage::showSharedDatabase(const QString& shownName)
{
    m_sharedDatabase->setVisible(!shownName.isEmpty());
    if (shownName.isEmpty())
        return;
    // A URI is one long word: shortened in its middle, so its start (the user) and end (the database) show.
    const QString name =
        m_sharedDatabase->fontMetrics().elidedText(shownName, Qt::ElideMiddle, m_sharedDatabase->width());
    m_sharedDatabase->setText(tr("Shared database:") + u'\n' + name);
    m_sharedDatabase->setToolTip(shownName);
}

void SetupPage::setCurrency(const QString& symbol)
{
    // Starts from the dollar caption each time, not from the one now shown, so a second change of
    // currency still finds the dollar to replace.
    showMoneyCaption(*m_hourlyRateCaption, tr("Hourly Rate $"), symbol, m_hourlyRateCaptionRoom);
    m_hourlyRate->setAccessibleName(moneyCaption(tr("Hourly Rate $"), symbol));
}

bool SetupPage::eventFilter(QObject* watched, QEvent* event)
{
    // Focus counts as an edit, so listeners take the rate again even when its text did not change.
    // The event is passed on, not consumed, since the field needs it for its own cursor and
    // selection.
    if (watched == m_hourlyRate && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        Q_EMIT hourlyRateEdited();
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
