#include "store/timerini.h"

#include "store/filewrite.h"
#include "store/settings.h"
#include "store/trace.h"

#include <QFile>
#include <QStringList>

namespace store {

namespace {
QString trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(begin, end - begin).toString();
}

QString formatPosition(float value)
{
    return QString::asprintf("%f", double(value));
}

// The value of key in an ini text: keys match without regard to case, blanks and tabs around keys and
// values are ignored, ";" lines are comments, and nothing after the first "[" line is found. Empty when
// the key is missing.
QString iniValue(const QString& iniText, const QString& key)
{
    const QStringList lines = iniText.split(u'\n');
    for (const QString& raw : lines) {
        QString line = raw;
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString content = trimmedBlanks(line);
        if (content.startsWith(u'['))
            break;
        if (content.isEmpty() || content.startsWith(u';'))
            continue;
        const qsizetype eq = content.indexOf(u'=');
        if (eq < 0)
            continue;
        if (trimmedBlanks(QStringView(content).left(eq)).compare(key, Qt::CaseInsensitive) == 0)
            return trimmedBlanks(QStringView(content).mid(eq + 1));
    }
    return {};
}

// The leading decimal number of a text (blanks skipped, optional sign, digits, optional fraction); 0 when
// there is none.
double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    qsizetype end = i;
    if (end < text.size() && (text[end] == u'+' || text[end] == u'-'))
        ++end;
    const auto isDigit = [&](qsizetype at) { return at < text.size() && text[at] >= u'0' && text[at] <= u'9'; };
    while (isDigit(end))
        ++end;
    if (end < text.size() && text[end] == u'.')
        ++end;
    while (isDigit(end))
        ++end;
    bool ok = false;
    const double value = text.mid(i, end - i).toDouble(&ok);
    return ok ? value : 0.0;
}
} // namespace

void loadPreferences(const QString& path, Settings& settings)
{
    QFile file(path);
    // Opening a FIFO or a device would wait for a writer that never comes.
    if (kindOf(path) == FileKind::Other) {
        trace(path + QStringLiteral(" is not a regular file: ignored"));
        settings.windowCentred = true;
        return;
    }
    if (!openRegularForReading(file)) {
        settings.windowCentred = true;
        return;
    }
    QByteArray bytes = file.readAll();
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(bytes.mid(3));
    else
        text = QString::fromLocal8Bit(bytes);
    settings.windowCentred = false;
    settings.windowLeft = float(leadingNumber(iniValue(text, QStringLiteral("WinX"))));
    settings.windowTop = float(leadingNumber(iniValue(text, QStringLiteral("WinY"))));
    settings.backupPath = iniValue(text, QStringLiteral("Backup"));
    settings.csvPath = iniValue(text, QStringLiteral("CSVPath"));
}

QByteArray preferencesText(const Settings& settings, bool includeCsvPath)
{
    QString text;
    const auto line = [&text](const char* key, const QString& value) {
        text += QLatin1String(key) + QStringLiteral(" = ") + value + QStringLiteral("\r\n");
    };
    line("WinX", formatPosition(settings.windowLeft));
    line("WinY", formatPosition(settings.windowTop));
    line("Backup", settings.backupPath);
    if (includeCsvPath)
        line("CSVPath", settings.csvPath);
    return text.toLocal8Bit();
}

bool writePreferences(const QString& path, const Settings& settings, bool includeCsvPath, QString* why)
{
    return writeFileWhole(path, preferencesText(settings, includeCsvPath), why);
}

} // namespace store
