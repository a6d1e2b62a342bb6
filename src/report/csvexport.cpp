#include "report/csvexport.h"

#include "store/backup.h"
#include "store/filewrite.h"
#include "store/trace.h"

#include <algorithm>

#include <utility>

namespace report {

namespace {
const QByteArray lineEnd = QByteArrayLiteral("\r\n");

// A field as spreadsheets read it back: in double quotes, each double quote inside written twice.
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

// The header line of every export.
QByteArray csvHeaderLine()
{
    return QByteArrayLiteral("\"Reference\",\"Date\",\"Minutes\",\"Rate\",\"Description\"") + lineEnd;
}
} // namespace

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

CsvExport::CsvExport(QString& rememberedPath, QString documentsFolder, ChooseFile choose, OpenFile open,
                     QStringList protectedFiles)
    : m_rememberedPath(rememberedPath), m_documentsFolder(std::move(documentsFolder)), m_choose(std::move(choose)),
      m_open(std::move(open)), m_protectedFiles(std::move(protectedFiles))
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
    const QString proposed =
        store::isProposableFile(m_rememberedPath) ? m_rememberedPath : folder + QStringLiteral("Verdalo.csv");
    m_path = m_choose(proposed);
    if (!m_path.isEmpty())
        m_rememberedPath = m_path;
    store::trace(m_rememberedPath);
    if (m_path.isEmpty())
        return Step::Stop;

    if (isProtected(m_path))
        return Step::Failed;
    m_file.setFileName(m_path);
    if (!store::openWhole(m_file))
        return Step::Failed;
    const QByteArray header = csvHeaderLine();
    m_writeFailed = m_file.write(header) != header.size();
    return Step::Go;
}

void CsvExport::row(const ReportJob& job)
{
    const QByteArray line = csvLine(m_header, job);
    if (m_file.write(line) != line.size())
        m_writeFailed = true;
}

bool CsvExport::finish(const ReportTotals&)
{
    // Written beside the chosen file and renamed over it only when whole: a full disk leaves the earlier
    // export as it was.
    if (!store::commitWhole(m_file, !m_writeFailed))
        return false;
    m_open(m_path);
    return true;
}

bool CsvExport::isProtected(const QString& path) const
{
    // By where the name leads, so another spelling of the path or a link to the file is caught too.
    return std::any_of(m_protectedFiles.begin(), m_protectedFiles.end(),
                       [&path](const QString& own) { return store::isSameFile(path, own); });
}

} // namespace report
