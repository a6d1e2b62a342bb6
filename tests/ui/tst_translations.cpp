/*
 * Checks that the program and Qt's own dialogs speak the same language, and that the translation
 * files are complete. The first two tests call ui::installTranslations and then read captions back
 * from a window, from Qt's Cancel button and from a question with a count in it. The last test
 * runs lupdate on a copy of a .ts file and parses the result for faults. Installed translations
 * belong to the whole process, so what one test installs stays in force until the next call
 * replaces it.
 */
#include "ui/desktop/dialogs.h"
#include "ui/desktop/idlewatch.h"
#include "ui/desktop/translations.h"
#include "windowfixture.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>

namespace {
// Button captions can carry an ampersand for the keyboard shortcut, so "&Ja" and "Ja" compare
// alike once it is removed.
QString withoutMnemonic(QString text)
{
    return text.remove(u'&');
}

// What Qt's own dialogs call Cancel under the installed translations.
QString cancelText()
{
    // A new box for each call, because a button takes its caption from the translations in force
    // when it is made.
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return withoutMnemonic(box.button(QDialogButtonBox::Cancel)->text());
}

// Each %1, %2 ... (and a count's %n) of a message, sorted, as many times as it occurs.
QStringList placeholders(const QString& text)
{
    QStringList found;
    // The digits are matched greedily, so %10 is one placeholder and not %1 followed by a 0.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("%(\\d+|n)")).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    // Sorted because a translation may change the order: "%2 of %1" and "%1 of %2" both give %1,
    // %2. Duplicates stay, so dropping one of two %1 still shows.
    found.sort();
    return found;
}

// The text of the <translation> the reader stands at, or each of its plural forms.
QStringList textsOfTranslation(QXmlStreamReader& xml)
{
    // The reader must stand at the start of <translation>; it is left at the matching end, where
    // the caller's loop goes on. White space between plural forms also lands in text, but is
    // dropped as soon as there is a form. An empty element gives a list of one empty string, so
    // the caller still has something to report.
    QString text;
    QStringList forms;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::Characters)
            text += xml.text();
        else if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("numerusform"))
            forms << xml.readElementText();
        else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("translation"))
            break;
    }
    return forms.isEmpty() ? QStringList{text} : forms;
}

// The faults of a .ts file: a message not translated, or one that lost a placeholder or a line break.
QStringList faultsOf(const QString& tsPath, int* messages)
{
    // Reads the file as a stream and remembers the last context name and source text seen, since
    // both come before the translation they belong to. The result is empty when no fault was
    // found.
    QFile file(tsPath);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read ") + tsPath};
    QStringList faults;
    QXmlStreamReader xml(&file);
    QString context, source;
    *messages = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            ++*messages;
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QStringList translations = textsOfTranslation(xml);
            const QString where = context + QStringLiteral(": \"") + source + u'"';
            // A finished message has no type attribute; lupdate marks a new one "unfinished". The
            // text checks are then skipped, so such a message gives a single fault.
            if (!type.isEmpty()) {
                faults << where + QStringLiteral(" is ") + type;
                continue;
            }
            // Plural forms are compared with the source one by one, so a singular form that spells
            // out "one" in place of %n is reported too. Each form gives at most one fault, the
            // first that applies.
            for (const QString& translation : translations) {
                if (translation.trimmed().isEmpty())
                    faults << where + QStringLiteral(" has no translation");
                else if (placeholders(translation) != placeholders(source))
                    faults << where + QStringLiteral(" does not keep its placeholders");
                else if (translation.count(u'\n') != source.count(u'\n'))
                    faults << where + QStringLiteral(" does not keep its line breaks");
            }
        }
    }
    // Malformed XML also ends the loop above, and without this a file broken off halfway would
    // pass for a shorter one without faults.
    if (xml.hasError())
        faults << tsPath + QStringLiteral(": ") + xml.errorString();
    return faults;
}
} // namespace

// Qt Test runs the slots in the order declared and cleanupTestCase last. The empty list given
// there is not the same as no argument: with no argument the environment decides, with an empty
// list the captions are English, as the row "none" expects.
class TestTranslations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsInTheUsersLanguage();
    void languageChosen_data();
    void languageChosen();
    void everyStringIsTranslated_data();
    void everyStringIsTranslated();
    void cleanupTestCase() { ui::installTranslations({}); }
};

// Run with LANG=de_DE.UTF-8: the start the program makes, with nothing but the environment to go by.
void TestTranslations::startsInTheUsersLanguage()
{
    // Comes before the fixture makes its window, since a caption is translated at the moment it is
    // set.
    QCOMPARE(ui::installTranslations(), QStringLiteral("de_DE"));
    Fixture f;
    auto* tabs = f.window->control<QTabWidget>(Control::TabPanel);
    QCOMPARE(tabs->tabText(2), QStringLiteral("Berichte"));
    QCOMPARE(f.text(Control::Save1), QStringLiteral("Speichern"));
    QCOMPARE(cancelText(), QStringLiteral("Abbrechen"));

    // A question the program asks, with Qt's own buttons in the same language.
    ui::StandardDialogs dialogs;
    dialogs.setOwner(f.window);
    QStringList buttons;
    // askYesNo blocks in an event loop of its own, so the answer has to be queued before the call.
    // The lambda runs inside that loop, while the box is the active modal widget and the captured
    // list is still alive.
    QTimer::singleShot(0, [&buttons] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton* button : box->buttons())
            buttons << withoutMnemonic(button->text());
        box->button(QMessageBox::No)->click();
    });
    QVERIFY(!dialogs.askYesNo(QStringLiteral("Verdalo"), QStringLiteral("?"), ui::DefaultAnswer::No));
    // The order of a message box's buttons depends on the platform, so they are compared sorted.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Ja", "Nein"}));
}

void TestTranslations::languageChosen_data()
{
    QTest::addColumn<QStringList>("languages"); // the user's, most wanted first
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("reports"); // the Reports tab's caption
    QTest::addColumn<QString>("cancel");  // Qt's Cancel button
    QTest::addColumn<QString>("oneMinute");
    QTest::addColumn<QString>("minutes"); // 23 of them
    // The two English texts differ in more than the number: "it" for 1 minute, "them" for 23. They
    // show whether the right plural form was picked.
    const QString english1 = QStringLiteral("You were away 1 minute. Keep it on Timer 1, or take it off?");
    const QString english23 = QStringLiteral("You were away 23 minutes. Keep them on Timer 1, or take them off?");
    const QString german1 =
        QStringLiteral("Sie waren 1 Minute abwesend. Diese Minute auf Timer 1 behalten oder abziehen?");
    const QString german23 =
        QStringLiteral("Sie waren 23 Minuten abwesend. Diese Minuten auf Timer 1 behalten oder abziehen?");
    // The escapes are a typographic apostrophe and the no-break space French puts before a
    // question mark; plain characters in their place would not compare equal.
    const QString french1 = QStringLiteral("1 minute d\u2019absence. La garder sur Timer 1 ou la retirer\u00a0?");
    const QString french23 = QStringLiteral("23 minutes d\u2019absence. Les garder sur Timer 1 ou les retirer\u00a0?");
    QTest::newRow("German") << QStringList{"de-DE"} << "de_DE"
                            << "Berichte"
                            << "Abbrechen" << german1 << german23;
    // The name returned keeps the territory asked for, while the texts are the same as for plain
    // French.
    QTest::newRow("French, Canada") << QStringList{"fr-CA"} << "fr_CA"
                                    << "Rapports"
                                    << "Annuler" << french1 << french23;
    QTest::newRow("French") << QStringList{"fr"} << "fr"
                            << "Rapports"
                            << "Annuler" << french1 << french23;
    // English reports an empty name, yet the singular and plural wording must still come out
    // right.
    QTest::newRow("English") << QStringList{"en-GB", "en"} << ""
                             << "Reports"
                             << "Cancel" << english1 << english23;
    QTest::newRow("C") << QStringList{"C"} << ""
                       << "Reports"
                       << "Cancel" << english1 << english23;
    // Qt has Spanish buttons, but a window of English captions with Spanish buttons would be a mix.
    QTest::newRow("Spanish: no translation of ours") << QStringList{"es-ES"} << ""
                                                     << "Reports"
                                                     << "Cancel" << english1 << english23;
    // A language without a translation is passed over, so the search goes on from Spanish to
    // German.
    QTest::newRow("Spanish, then German") << QStringList{"es-ES", "de"} << "de"
                                          << "Berichte"
                                          << "Abbrechen" << german1 << german23;
    // English ends the search although no name is returned for it; otherwise this user would get
    // German, the second choice.
    QTest::newRow("English before German") << QStringList{"en-US", "de-DE"} << ""
                                           << "Reports"
                                           << "Cancel" << english1 << english23;
    QTest::newRow("none") << QStringList{} << ""
                          << "Reports"
                          << "Cancel" << english1 << english23;
}

void TestTranslations::languageChosen()
{
    QFETCH(QStringList, languages);
    QFETCH(QString, installed);
    QFETCH(QString, reports);
    QFETCH(QString, cancel);
    QFETCH(QString, oneMinute);
    QFETCH(QString, minutes);
    // Without this, a row expecting English could pass just because nothing had been installed
    // yet.
    ui::installTranslations({QStringLiteral("de")}); // whatever came before is replaced
    QCOMPARE(ui::installTranslations(languages), installed);
    QCOMPARE(QCoreApplication::translate("ui::MainWindow", "Reports"), reports);
    QCOMPARE(cancelText(), cancel);
    const QString timer = QStringLiteral("Timer 1");
    // The time is in milliseconds: 60,000 is 1 minute, and 23 times that is 1,380,000.
    QCOMPARE(ui::timeAwayQuestion(60'000, timer), oneMinute);
    QCOMPARE(ui::timeAwayQuestion(23 * 60'000, timer), minutes);
}

void TestTranslations::everyStringIsTranslated_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("pluralsOnly");
    // A lower bound on the messages found, so that a run that picked up no sources fails instead
    // of passing with nothing to check.
    QTest::addColumn<int>("fewest"); // messages
    QTest::newRow("German") << "de" << false << 50;
    QTest::newRow("French") << "fr" << false << 50;
    QTest::newRow("English plurals") << "en" << true << 1;
}

// The .ts file brought up to date with the sources first, so a string that was never added to it counts
// as unfinished too.
void TestTranslations::everyStringIsTranslated()
{
    QFETCH(QString, language);
    QFETCH(bool, pluralsOnly);
    QFETCH(int, fewest);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString source = QStringLiteral(VERDALO_SOURCE_DIR);
    // lupdate rewrites the file it is given, so it works on a copy in a directory that is removed
    // with the test.
    const QString ts = work.filePath(QStringLiteral("verdalo_%1.ts").arg(language));
    QVERIFY(QFile::copy(source + QStringLiteral("/translations/verdalo_%1.ts").arg(language), ts));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // Messages whose source text is gone are dropped by -no-obsolete; kept, they would carry a
    // type and count as faults.
    QStringList options{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                        QStringLiteral("-no-obsolete")};
    if (pluralsOnly)
        options << QStringLiteral("-pluralonly");
    lupdate.start(QStringLiteral(VERDALO_LUPDATE),
                  options + QStringList{QStringLiteral("-I"), source + QStringLiteral("/src"),
                                        source + QStringLiteral("/src"), QStringLiteral("-ts"), ts});
    // False when lupdate could not be started or took longer than a minute; how it ended is
    // checked separately below.
    QVERIFY2(lupdate.waitForFinished(60000), qPrintable(lupdate.errorString()));
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0, lupdate.readAll().constData());
    int messages = 0;
    const QStringList faults = faultsOf(ts, &messages);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QVERIFY(messages >= fewest);
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
