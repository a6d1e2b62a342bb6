#include "ui/desktop/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

namespace {
// Built into the program from translations/*.ts, so a build tree runs translated as the package does.
const QString ownFolder = QStringLiteral(":/verdalo/translations");
const QString installedName = QStringLiteral("verdalo-translation");

bool isEnglish(const QString& language)
{
    return language == u'C' || language == QLatin1String("POSIX") || language == QLatin1String("en") ||
           language.startsWith(QLatin1String("en-")) || language.startsWith(QLatin1String("en_"));
}

void install(QTranslator* translator)
{
    translator->setObjectName(installedName);
    QCoreApplication::installTranslator(translator);
}
} // namespace

QString installTranslations(const QStringList& uiLanguages)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return {};
    for (QTranslator* earlier : application->findChildren<QTranslator*>(installedName, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(earlier);
        delete earlier;
    }
    // The source text is English for a count of many; the English forms for one come from here. Installed
    // first, so that the language installed next answers before it.
    auto* englishPlurals = new QTranslator(application);
    if (englishPlurals->load(QStringLiteral("verdalo_en"), ownFolder))
        install(englishPlurals);
    else
        delete englishPlurals;
    for (const QString& entry : uiLanguages) {
        if (isEnglish(entry))
            return {};
        // "de-DE" finds verdalo_de_DE.qm, else verdalo_de.qm.
        const QString language = QString(entry).replace(u'-', u'_');
        auto* own = new QTranslator(application);
        if (!own->load(QStringLiteral("verdalo_") + language, ownFolder)) {
            delete own;
            continue;
        }
        install(own);
        auto* qt = new QTranslator(application);
        if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            install(qt);
        else
            delete qt;
        return language;
    }
    return {};
}

} // namespace ui
