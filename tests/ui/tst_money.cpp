/*
 * Checks how money amounts and rate captions show a currency symbol, in two data-driven tests. The
 * first calls the formatting function alone, once with a given locale and once through the default
 * one. The second builds a whole window, points it at a preferences file and compares captions,
 * accessible names, widths and fonts before and after the currency changes. Both change the
 * process-wide default locale, and the second also installs translations, so the cleanup between
 * rows matters to both.
 */
#include "ui/shared/money.h"

#include "store/userconfig.h"
#include "ui/desktop/idlesource.h"
#include "ui/desktop/translations.h"
#include "ui/setup/setuppage.h"
#include "ui/timer/timerpage.h"
#include "windowfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

namespace {
// A plain space in the expected texts would not compare equal to the no-break space that separates
// number and symbol.
const QString nbsp(QChar::Nbsp);

// The window, following a verdalo.conf of its own.
struct CurrencyFixture {
    // The window follows the file naming currency (nothing: no file), as it does at start.
    void follow(const QString& currency)
    {
        const QString path = f.home.base() + QStringLiteral("/verdalo.conf");
        // An empty currency writes nothing, so it stands for "no file" only while no earlier call
        // on the same fixture has written one; a later call with a symbol writes to the same path.
        if (!currency.isEmpty())
            FIXTURE_STEP(store::writeUserPreferences(path, {10, 0, currency}));
        // The factory yields no idle source, as only the currency matters here.
        f.program->followPreferences(path, []() -> std::unique_ptr<ui::IdleSource> { return nullptr; });
    }
    QLabel* rateCaption(int index) const { return f.window->timerPage(index).rateCaption(); }
    QLabel* hourlyRateCaption() const { return f.window->setupPage().hourlyRateCaption(); }
    Fixture f;
};
} // namespace

class TestMoney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs each slot with the one of the same name plus _data, and runs it once for each
    // row that one adds.
    void moneyTextWhereTheLocalePutsIt_data();
    void moneyTextWhereTheLocalePutsIt();
    void captionsTakeTheSymbol_data();
    void captionsTakeTheSymbol();
    // Runs after each row, even one that failed: a failing QCOMPARE returns from the test at once,
    // so a reset at the end of the test body would be skipped.
    void cleanup()
    {
        ui::installTranslations({});
        QLocale::setDefault(QLocale::c());
    }
};

void TestMoney::moneyTextWhereTheLocalePutsIt_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("symbol");
    // The column type must match both the streamed values and the QFETCH, hence the qint64 casts
    // in the rows.
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("English, dollar") << "en_US"
                                     << "$" << qint64(85) << "$85";
    QTest::newRow("English, euro before") << "en_US"
                                          << "€" << qint64(1250) << "€1,250";
    QTest::newRow("German, euro after") << "de_DE"
                                        << "€" << qint64(85) << QString("85" + nbsp + "€");
    // The locale, not the symbol, decides side and grouping: 1250 with a dollar is "1.250 $" here,
    // while the English row above gives "€1,250".
    QTest::newRow("German, dollar after") << "de_DE"
                                          << "$" << qint64(1250) << QString("1.250" + nbsp + "$");
    QTest::newRow("French, euro after") << "fr_FR"
                                        << "€" << qint64(85) << QString("85" + nbsp + "€");
    // A symbol of letters gets a no-break space before the number, where "$85" has none.
    QTest::newRow("English, letters before: spaced") << "en_US"
                                                     << "CHF" << qint64(85) << QString("CHF" + nbsp + "85");
    QTest::newRow("German, letters after") << "de_DE"
                                           << "zł" << qint64(85) << QString("85" + nbsp + "zł");
    QTest::newRow("English, nothing") << "en_US"
                                      << "₹" << qint64(0) << "₹0";
    // A session without a language (LANG=C) reads as English, not with the C locale's symbol after.
    QTest::newRow("no language, dollar") << "C"
                                         << "$" << qint64(1250) << "$1,250";
}

// The window's money: the symbol where the locale puts its currency, whole units.
void TestMoney::moneyTextWhereTheLocalePutsIt()
{
    QFETCH(QString, locale);
    QFETCH(QString, symbol);
    QFETCH(qint64, amount);
    QFETCH(QString, text);
    QCOMPARE(ui::moneyText(amount, symbol, QLocale(locale)), text);
    // Set only after the explicit-locale call, so that the call without a locale is the one that
    // depends on it.
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(ui::moneyText(amount, symbol), text);
}

void TestMoney::captionsTakeTheSymbol_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("currency"); // empty: no verdalo.conf
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("hourlyRate");
    QTest::newRow("English, no file") << "en"
                                      << ""
                                      << "Rate $"
                                      << "Hourly Rate $";
    QTest::newRow("English, dollar set") << "en"
                                         << "$"
                                         << "Rate $"
                                         << "Hourly Rate $";
    QTest::newRow("English, euro (placed before)") << "en"
                                                   << "€"
                                                   << "Rate €"
                                                   << "Hourly Rate €";
    QTest::newRow("English, francs") << "en"
                                     << "CHF"
                                     << "Rate CHF"
                                     << "Hourly Rate CHF";
    QTest::newRow("German, no file") << "de"
                                     << ""
                                     << "Satz $"
                                     << "Std.-Satz $";
    QTest::newRow("German, euro (placed after)") << "de"
                                                 << "€"
                                                 << "Satz €"
                                                 << "Std.-Satz €";
    QTest::newRow("German, zloty") << "de"
                                   << "zł"
                                   << "Satz zł"
                                   << "Std.-Satz zł";
}

// The rate captions of both Timer pages and the Setup page read with the symbol in the dollar's place, in
// the window's language, and say so to a screen reader; a longer symbol keeps to the dollar caption's room.
void TestMoney::captionsTakeTheSymbol()
{
    QFETCH(QString, language);
    QFETCH(QString, currency);
    QFETCH(QString, rate);
    QFETCH(QString, hourlyRate);
    // Language and locale come before the fixture, so that the window is built with them in place.
    ui::installTranslations({language});
    QLocale::setDefault(QLocale(language));
    CurrencyFixture c;
    // The baseline is read before any preferences are followed: text, width and font as built for
    // the dollar.
    const QString dollarRate = c.rateCaption(0)->text();
    const QString dollarHourlyRate = c.hourlyRateCaption()->text();
    const int rateRoom = c.rateCaption(0)->width();
    const int hourlyRoom = c.hourlyRateCaption()->width();
    const QFont pageFont = c.rateCaption(0)->font();

    c.follow(currency);
    QCOMPARE(c.f.program->currency(), currency.isEmpty() ? QStringLiteral("$") : currency);
    for (int index = 0; index < 2; ++index) {
        QCOMPARE(c.rateCaption(index)->text(), rate);
        QCOMPARE(c.f.window->timerPage(index).rate()->accessibleName(), rate);
        QCOMPARE(c.rateCaption(index)->width(), rateRoom);
        // The caption must fit its unchanged width, or its font must already be down to 7 points
        // or less, where an overflow is accepted.
        QVERIFY(QFontMetrics(c.rateCaption(index)->font()).horizontalAdvance(rate) <= rateRoom ||
                c.rateCaption(index)->font().pointSizeF() <= 7);
    }
    QCOMPARE(c.hourlyRateCaption()->text(), hourlyRate);
    QCOMPARE(c.f.window->setupPage().hourlyRate()->accessibleName(), hourlyRate);
    QCOMPARE(c.hourlyRateCaption()->width(), hourlyRoom);
    // In the dollar rows, with or without a file, the font must not have been touched.
    if (rate.endsWith(u'$'))
        QCOMPARE(c.rateCaption(0)->font(), pageFont);

    // Back to the dollar, the captions are as they were built.
    QSignalSpy changed(c.f.program.get(), &ui::Program::currencyChanged);
    // The spy is created after the first follow, so it counts only what this second one causes.
    c.follow(QStringLiteral("$"));
    // From "€" to "$" is one change; a row already at "$", by file or by default, must emit
    // nothing.
    QCOMPARE(changed.count(), rate.endsWith(u'$') ? 0 : 1);
    // The second Timer page is held against values taken from the first, so both must share the
    // same text, font and width.
    QCOMPARE(c.rateCaption(1)->text(), dollarRate);
    QCOMPARE(c.rateCaption(1)->font(), pageFont);
    QCOMPARE(c.rateCaption(1)->width(), rateRoom);
    QCOMPARE(c.hourlyRateCaption()->text(), dollarHourlyRate);
}

QTEST_MAIN(TestMoney)
#include "tst_money.moc"
