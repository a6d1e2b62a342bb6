#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace ui {

/// Installs this program's translation for the first of uiLanguages (in QLocale::uiLanguages() form,
/// "de-DE" or "de") that has one, with Qt's own for that language so dialog buttons match, replacing any
/// installed before. English, or an English entry before any translated language, installs only the
/// English plural forms ("1 minute", "2 minutes"), and so does a language without a translation of ours
/// (Qt's buttons stay English then too). Returns the language installed ("de_DE"), or empty when the
/// program stays English. Needs the application object.
QString installTranslations(const QStringList& uiLanguages = QLocale::system().uiLanguages());

} // namespace ui
