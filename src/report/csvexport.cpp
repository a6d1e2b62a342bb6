#include "report/csvexport.h"

#include "store/trace.h"

#include <utility>

namespace report {

namespace {
const QByteArray lineEnd = QByteArrayLiteral("\r\n");
}

QString quotedField(const QString& text)
{
    QString field;
    field.reserve(text.size() + 2);
    field += u'"';
    // Copied in whole pieces between the quotes to double, as most fields hold none.
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(u'"'); at >= 0; at = text.indexOf(u'"', from)) {
        field += QStringView(text).mid(from, at - from + 1);
        field += u'"';
        from = at + 1;
    }
    field += QStringView(text).mid(from);
    field += u'"';
    return field;
}

QByteArray csvHeaderLine()
{
    return QByteArrayLiteral("\"Reference\",\"Date\",\"Minutes\",\"Rate\",\"Description\"") + lineEnd;
}

QByteArray csvLine(const ReportHeader& header, const ReportJob& job)
{
    QString line;
    line.reserve(header.referenceName.size() + job.description.size() + 40);
    line += quotedField(header.referenceName);
    line += u',';
    line += quotedField(job.displayDate);
    line += u',';
    line += QString::number(job.roundedMs / 60000);
    line += u',';
    line += quotedField(QString::number(header.rate));
    line += u',';
    line += quotedField(QString(job.description).replace(u'\n', QStringLiteral(", ")));
    return line.toLocal8Bit() + lineEnd;
}

CsvExport::CsvExport(QString& rememberedPath, QString documentsFolder, ChooseFile choose, OpenFile open)
    : m_rememberedPath(rememberedPath), m_documentsFolder(std::move(documentsFolder)), m_choose(std::move(choose)),
      m_open(std::move(open))
{
}

Step CsvExport::begin(const ReportHeader& header)
{
    m_header = header;
    return Step::Go;
}

Step CsvExport::rowStart()
{
    if (!m_path.isEmpty())
        return Step::Go;
    QString folder = m_documentsFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    const QString proposed = m_rememberedPath.isEmpty() ? folder + QStringLiteral("Verdalo.csv") : m_rememberedPath;
    m_path = m_choose(proposed);
    if (!m_path.isEmpty())
        m_rememberedPath = m_path;
    store::trace(m_rememberedPath);
    if (m_path.isEmpty())
        return Step::Stop;

    QFile::remove(m_path);
    m_file.setFileName(m_path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Step::Failed;
    m_writeFailed = m_file.write(csvHeaderLine()) < 0;
    return Step::Go;
}

void CsvExport::row(const ReportJob& job)
{
    if (m_file.write(csvLine(m_header, job)) < 0)
        m_writeFailed = true;
}

bool CsvExport::finish(const ReportTotals&)
{
    const bool flushed = m_file.flush();
    m_file.close();
    if (m_writeFailed || !flushed || m_file.error() != QFileDevice::NoError)
        return false;
    m_open(m_path);
    return true;
}

} // namespace report
