#pragma once

// What the PDF benchmarks share: the report's cells as a ready list, drawn by our cell layer alone and by
// the peer, FPDF in PHP (bench/fpdf_cells.php), so both draw exactly the same document.
#include "report/pdfdocument.h"
#include "report/reportrun.h"
#include "report/winansi.h"
#include "store/database.h"
#include "store/datetext.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>

#include <cstdio>

namespace bench {

inline const QString fpdfScript = QStringLiteral(VERDALO_BENCH_DIR "/fpdf_cells.php");

// One record a line: "H" and the reference, "R" with date, time and notes for each job, "T" with the total
// time and the amount text; fields split by tabs, in WinAnsi, with backslash escapes for line ends.
inline QByteArray cellField(const QString& text)
{
    QByteArray out;
    for (const char c : report::toWinAnsi(text)) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The report's output, writing its cells to the list instead of drawing them.
class CellList : public report::ReportOutput {
public:
    explicit CellList(QFile& file) : m_file(file) {}
    report::Step begin(const report::ReportHeader& header) override
    {
        m_file.write("H\t" + cellField(header.referenceName) + '\n');
        return report::Step::Go;
    }
    report::Step rowStart() override { return report::Step::Go; }
    void row(const report::ReportJob& job) override
    {
        m_file.write("R\t" + cellField(job.displayDate) + '\t' + cellField(store::durationText(job.roundedMs)) + '\t' +
                     cellField(job.description) + '\n');
    }
    bool finish(const report::ReportTotals& totals) override
    {
        m_file.write("T\t" + cellField(store::durationText(totals.totalMs)) + '\t' +
                     cellField(QStringLiteral("@ $%1 per hour = $%2").arg(totals.rate).arg(totals.amount)) + '\n');
        return m_file.flush();
    }
    void finishEmpty() override {}
    QString fileName() const override { return m_file.fileName(); }

private:
    QFile& m_file;
};

// The cells of the all-records report of the reference, as the PDF report draws them.
inline bool writeCellList(store::Database& db, const report::ReportRequest& request, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    CellList cells(file);
    report::ReportRequest all = request;
    all.selection = report::Selection::AllRecords;
    return report::runReport(db, all, cells, [](const QString&) {}).outcome == report::ReportOutcome::Done;
}

inline QString unescaped(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char c = field[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return QString::fromLatin1(out);
}

// Our cell layer alone on the list, as the report lays it out; the time from reading the list to the file
// in place, in ms, or -1 when it fails. Latin-1 stands in for WinAnsi here: the bench notes have no
// character where the two differ.
inline double drawCellList(const QString& cellsPath, const QString& pdfPath)
{
    using report::PdfDocument;
    QElapsedTimer clock;
    clock.start();
    QFile in(cellsPath);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    PdfDocument doc(pdfPath);
    while (!in.atEnd()) {
        const QList<QByteArray> fields = in.readLine().chopped(1).split('\t');
        if (fields[0] == "H" && fields.size() == 2) {
            doc.addPage();
            doc.setFont(PdfDocument::Style::Bold, 16);
            doc.cell(142, 15, QStringLiteral("Timer Report"), {}, PdfDocument::Then::NextLine,
                     PdfDocument::Align::Centre);
            doc.cell(142, 15, QStringLiteral("Reference : ") + unescaped(fields[1]), {}, PdfDocument::Then::NextLine);
            doc.setFont(PdfDocument::Style::Regular, 16);
            doc.cell(30, 8, QStringLiteral("Date"), PdfDocument::Edge::Bottom);
            doc.cell(30, 8, QStringLiteral("hh:mm:ss"), PdfDocument::Edge::Bottom);
            doc.cell(142, 8, QStringLiteral("Description"), PdfDocument::Edge::Bottom, PdfDocument::Then::NextLine);
        } else if (fields[0] == "R" && fields.size() == 4) {
            doc.cell(30, 8, unescaped(fields[1]));
            doc.cell(30, 8, unescaped(fields[2]));
            doc.multiCell(142, 8, unescaped(fields[3]));
            doc.cell(142, 8, QString());
            doc.lineBreak(2);
        } else if (fields[0] == "T" && fields.size() == 3) {
            doc.cell(30, 8, QStringLiteral("Total"), PdfDocument::Edge::Top);
            doc.cell(30, 8, unescaped(fields[1]), PdfDocument::Edge::Top);
            doc.cell(142, 8, unescaped(fields[2]), PdfDocument::Edge::Top, PdfDocument::Then::NextLine);
        }
    }
    if (!doc.save())
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

// FPDF drawing the list: its own time from reading the list to the file written (PHP's start-up left
// out), in ms, or -1 when PHP or FPDF is missing.
inline double runFpdf(const QString& cellsPath, const QString& pdfPath)
{
    QProcess php;
    php.start(QStringLiteral("php"),
              {QStringLiteral("-d"), QStringLiteral("memory_limit=-1"), fpdfScript, cellsPath, pdfPath});
    if (!php.waitForFinished(-1) || php.exitStatus() != QProcess::NormalExit || php.exitCode() != 0) {
        std::fprintf(stderr, "FPDF failed (php-cli and php-fpdf: scripts/deps.sh --bench): %s\n",
                     php.readAllStandardError().constData());
        return -1;
    }
    const QByteArray output = php.readAllStandardOutput().trimmed();
    for (const QByteArray& field : output.split(' ')) {
        if (field.startsWith("ms="))
            return field.mid(3).toDouble();
    }
    return -1;
}

// The pages of a PDF file: one "/Type /Page" per page besides the "/Type /Pages" of the tree's nodes.
inline qsizetype pageCountOf(const QString& pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    return bytes.count("/Type /Page") - bytes.count("/Type /Pages");
}

// Runs qpdf --check on a file; true when it finds no problem.
inline bool qpdfClean(const QString& pdf)
{
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    return qpdf.waitForFinished(-1) && qpdf.exitStatus() == QProcess::NormalExit && qpdf.exitCode() == 0;
}

} // namespace bench
