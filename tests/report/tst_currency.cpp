/*
 * Checks how a currency symbol gets into the PDF, whose WinAnsi fonts lack many of them. One table
 * feeds one test, which asks four functions about the same symbol: whether the fonts show it, its
 * ISO code, the text written and whether it can be written at all. Their answers have to agree
 * with one another.
 */
#include "report/currency.h"

#include <QTest>

class TestCurrency : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void asThePdfWritesIt_data();
    void asThePdfWritesIt();
};

void TestCurrency::asThePdfWritesIt_data()
{
    // An empty code means that no single ISO code is given for the symbol, because several
    // currencies share it or because it is not known. Such a symbol can be written only if the
    // fonts show it.
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<bool>("shown"); // by the PDF's WinAnsi fonts as it is
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("written");
    QTest::newRow("dollar") << "$" << true << ""
                            << "$";
    // Being shown wins over having a code: € is written as itself, not as EUR.
    QTest::newRow("euro: in the code page's extras") << "€" << true << "EUR"
                                                     << "€";
    QTest::newRow("pound: Latin-1") << "£" << true << "GBP"
                                    << "£";
    QTest::newRow("yen, shared with the yuan") << "¥" << true << ""
                                               << "¥";
    QTest::newRow("florin: in the extras") << "ƒ" << true << ""
                                           << "ƒ";
    QTest::newRow("rupee") << "₹" << false << "INR"
                           << "INR";
    QTest::newRow("rouble") << "₽" << false << "RUB"
                            << "RUB";
    QTest::newRow("won") << "₩" << false << "KRW"
                         << "KRW";
    QTest::newRow("shekel") << "₪" << false << "ILS"
                            << "ILS";
    QTest::newRow("lira") << "₺" << false << "TRY"
                          << "TRY";
    QTest::newRow("hryvnia") << "₴" << false << "UAH"
                             << "UAH";
    QTest::newRow("peso") << "₱" << false << "PHP"
                          << "PHP";
    QTest::newRow("dong") << "₫" << false << "VND"
                          << "VND";
    QTest::newRow("naira") << "₦" << false << "NGN"
                           << "NGN";
    QTest::newRow("baht") << "฿" << false << "THB"
                          << "THB";
    QTest::newRow("zloty: ł is no WinAnsi letter") << "zł" << false << "PLN"
                                                   << "PLN";
    // One letter outside the fonts is enough: K could be shown, č can't, so the whole symbol gives
    // way to CZK.
    QTest::newRow("koruna: nor is č") << "Kč" << false << "CZK"
                                      << "CZK";
    QTest::newRow("lev in Cyrillic") << "лв" << false << "BGN"
                                     << "BGN";
    QTest::newRow("kroner, shared") << "kr" << true << ""
                                    << "kr";
    QTest::newRow("francs, a code already") << "CHF" << true << "CHF"
                                            << "CHF";
    // Neither way is open, so the general currency sign ¤ takes its place.
    QTest::newRow("a sign neither shown nor known") << "₿" << false << ""
                                                    << "¤";
    // 0x7F lies within ASCII but is a control character, so a check for ASCII alone would let it
    // through.
    QTest::newRow("a control character") << "\x7f" << false << ""
                                         << "¤";
}

// The PDF writes a symbol as it is when its fonts show it, else as its ISO code, else as ¤: never as
// letters of another currency, and never as "?".
void TestCurrency::asThePdfWritesIt()
{
    QFETCH(QString, symbol);
    QFETCH(bool, shown);
    QFETCH(QString, code);
    QFETCH(QString, written);
    QCOMPARE(report::winAnsiShows(symbol), shown);
    QCOMPARE(report::isoCodeOf(symbol), code);
    QCOMPARE(report::pdfCurrencyText(symbol), written);
    // The sign ¤ in the table stands for "can't be written". The rupee isn't shown but comes out
    // as INR, so it counts as writable; ₿ ends as ¤ and does not.
    QCOMPARE(report::pdfCanWrite(symbol), written != QStringLiteral("¤"));
}

QTEST_GUILESS_MAIN(TestCurrency)
#include "tst_currency.moc"
