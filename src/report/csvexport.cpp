#include "report/csvexport.h"

#include "store/backup.h"
#include "store/filewrite.h"
#include "store/trace.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

namespace report {

namespace {
const QByteArray lineEnd = QByteArrayLiteral("\r\n");

// Rows are gathered into writes of about this size: few system calls, and memory that stays flat.
constexpr qsizetype writeChunk = 256 * 1024;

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

// A quoted field in the system's 8-bit form, line feeds first written as ", " where asked.
QByteArray quotedBytes(const QString& text, bool lineFeedsAsCommas)
{
    return quotedField(lineFeedsAsCommas ? QString(text).replace(u'\n', QStringLiteral(", ")) : text).toLocal8Bit();
}

// Appends quotedBytes(text, lineFeedsAsCommas) to out. A text all in ASCII, as nearly every one is, is
// the same in every 8-bit form, so it is copied straight, its quotes doubled and line feeds replaced in place;
// any other text takes the general conversion.
void appendQuoted(QByteArray& out, const QString& text, bool lineFeedsAsCommas)
{
    const char16_t* const chars = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    // Loops without early exits, which the compiler turns into wide ones.
    char16_t all = 0;
    qsizetype specials = 0;
    for (qsizetype i = 0; i < size; ++i) {
        all |= chars[i];
        specials += chars[i] == u'"' || (lineFeedsAsCommas && chars[i] == u'\n');
    }
    if (all >= 0x80) {
        out += quotedBytes(text, lineFeedsAsCommas);
        return;
    }
    const qsizetype start = out.size();
    out.resize(start + size + specials + 2);
    char* at = out.data() + start;
    *at++ = '"';
    if (specials == 0) {
        for (qsizetype i = 0; i < size; ++i)
            at[i] = static_cast<char>(chars[i]);
        at += size;
    } else {
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = chars[i];
            if (c == u'"') {
                *at++ = '"';
                *at++ = '"';
            } else if (c == u'\n' && lineFeedsAsCommas) {
                *at++ = ',';
                *at++ = ' ';
            } else {
                *at++ = static_cast<char>(c);
            }
        }
    }
    *at = '"';
}

void appendDecimal(QByteArray& out, qint64 value)
{
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
    out.append(digits, written.ptr - digits);
}

// The header line of every export.
QByteArray csvHeaderLine()
{
    return QByteArrayLiteral("\"Reference\",\"Date\",\"Minutes\",\"Rate\",\"Description\"") + lineEnd;
}

} // namespace

CsvLines::CsvLines(const ReportHeader& header) : m_afterMinutes(QByteArrayLiteral(","))
{
    appendQuoted(m_lineStart, header.referenceName, false);
    m_lineStart += ',';
    appendQuoted(m_afterMinutes, QString::number(header.rate), false);
    m_afterMinutes += ',';
}

void CsvLines::append(QByteArray& out, const ReportJob& job) const
{
    out += m_lineStart;
    appendQuoted(out, job.displayDate, false);
    out += ',';
    appendDecimal(out, job.roundedMs / 60000);
    out += m_afterMinutes;
    appendQuoted(out, job.description, true);
    out += lineEnd;
}

QByteArray csvLine(const ReportHeader& header, const ReportJob& job)
{
    QByteArray line;
    CsvLines(header).append(line, job);
    return line;
}

CsvExport::CsvExport(QString& rememberedPath, QString documentsFolder, ChooseFile choose, OpenFile open,
                     QStringList protectedFiles)
    : m_rememberedPath(rememberedPath), m_documentsFolder(std::move(documentsFolder)), m_choose(std::move(choose)),
      m_open(std::move(open)), m_protectedFiles(std::move(protectedFiles))
{
}

Step CsvExport::begin(const ReportHeader& header)
{
    m_lines.emplace(header);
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
    m_pending = csvHeaderLine();
    m_pending.reserve(writeChunk + 4096); // a line or two beyond a write, so appending rarely grows it
    return Step::Go;
}

void CsvExport::row(const ReportJob& job)
{
    m_lines->append(m_pending, job);
    if (m_pending.size() >= writeChunk)
        writePending();
}

void CsvExport::writePending()
{
    if (m_file.write(m_pending) != m_pending.size())
        m_writeFailed = true;
    m_pending.resize(0);
}

bool CsvExport::finish(const ReportTotals&)
{
    // Written beside the chosen file and renamed over it only when whole: a full disk leaves the earlier
    // export as it was.
    writePending();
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
