#include "ui/shared/pagebuilder.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

#include <algorithm>

namespace {
int widest(const QFont& font, const QStringList& lines)
{
    int w = 0;
    for (const QString& line : lines)
        w = std::max(w, QFontMetrics(font).horizontalAdvance(line));
    return w;
}

// The rule fittingFont keeps: from the full size down one at a time to the first that fits, never below 7.
QFont steppedDown(QFont font, const QStringList& lines, int room)
{
    const bool inPixels = font.pixelSize() > 0;
    for (int size = inPixels ? font.pixelSize() : font.pointSize(); size > 7 && widest(font, lines) > room;) {
        --size;
        if (inPixels)
            font.setPixelSize(size);
        else
            font.setPointSize(size);
    }
    return font;
}
} // namespace

class TestPageBuilder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fittingFontIsTheLargestThatFits_data();
    void fittingFontIsTheLargestThatFits();
    void captionReadsWithoutItsLetterMark_data();
    void captionReadsWithoutItsLetterMark();
};

void TestPageBuilder::fittingFontIsTheLargestThatFits_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("room");

    QFont timer(QStringLiteral("Quartz MS"), 18, QFont::Bold);
    timer.setStyleHint(QFont::TypeWriter);
    QFont pixels = QApplication::font();
    pixels.setPixelSize(10);
    const QStringList reading{QStringLiteral(" 00:00:00")};
    const QStringList about{QStringLiteral("For more information or to view the help documentation visit"),
                            QStringLiteral("short")};
    QTest::newRow("timer display") << timer << reading << 104;
    QTest::newRow("a hundred hours") << timer << QStringList{QStringLiteral(" 000:00:00")} << 104;
    QTest::newRow("fits at full size") << timer << reading << 1000;
    QTest::newRow("never below 7") << timer << reading << 5;
    QTest::newRow("no room") << timer << reading << 0;
    QTest::newRow("pixel sizes") << pixels << about << 300;
    QTest::newRow("pixel sizes, narrow") << pixels << about << 120;
}

void TestPageBuilder::fittingFontIsTheLargestThatFits()
{
    QFETCH(QFont, font);
    QFETCH(QStringList, lines);
    QFETCH(int, room);

    const QFont expected = steppedDown(font, lines, room);
    const QFont fitted = ui::fittingFont(font, lines, room);
    QCOMPARE(fitted.pointSize(), expected.pointSize());
    QCOMPARE(fitted.pixelSize(), expected.pixelSize());
    QCOMPARE(fitted.family(), font.family());
}

void TestPageBuilder::captionReadsWithoutItsLetterMark_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("read");

    QTest::newRow("first letter") << "&Start"
                                  << "Start";
    QTest::newRow("inside a word") << "S&top"
                                   << "Stop";
    QTest::newRow("second word") << "Delete &Ticked"
                                 << "Delete Ticked";
    QTest::newRow("an ampersand shown") << "Fish && &Chips"
                                        << "Fish & Chips";
    QTest::newRow("a mark at the end") << "Pdf&"
                                       << "Pdf";
    QTest::newRow("no mark") << "Csv"
                             << "Csv";
}

void TestPageBuilder::captionReadsWithoutItsLetterMark()
{
    QFETCH(QString, caption);
    QFETCH(QString, read);
    QCOMPARE(ui::withoutMnemonic(caption), read);
}

QTEST_MAIN(TestPageBuilder)
#include "tst_pagebuilder.moc"
