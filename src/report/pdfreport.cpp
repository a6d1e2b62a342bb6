#include "report/pdfreport.h"

#include "report/currency.h"
#include "store/datetext.h"

#include <utility>

namespace report {

using Edge = PdfDocument::Edge;
using Then = PdfDocument::Then;

namespace {
constexpr double fontSize = 16;
constexpr double dateWidth = 30;
constexpr double timeWidth = 30;
constexpr double descriptionWidth = 142;
constexpr double rowHeight = 8;
constexpr double titleHeight = 15;
constexpr double rowGap = 2;

// "@ $85 per hour = $170": the currency takes the dollar's place, and nothing else changes.
QString amountLine(const QString& currency, const ReportTotals& totals)
{
    return QStringLiteral("@ ") + currency + QString::number(totals.rate) + QStringLiteral(" per hour = ") + currency +
           QString::number(totals.amount);
}
} // namespace

PdfReport::PdfReport(OpenFile open, QString fileName, const QString& currency, int packingThreads)
    : m_open(std::move(open)), m_fileName(std::move(fileName)), m_currency(pdfCurrencyText(currency)),
      m_packingThreads(packingThreads)
{
}

Step PdfReport::begin(const ReportHeader& header)
{
    // The document is written as it goes, into a temporary file beside report.pdf: a place that cannot be
    // written is found out here, before any work, and the old report stays as it is.
    m_doc = std::make_unique<PdfDocument>(m_fileName, m_packingThreads);
    if (!m_doc->isValid())
        return Step::Failed;
    PdfDocument& doc = *m_doc;
    doc.addPage();
    doc.setFont(PdfDocument::Style::Bold, fontSize);
    doc.cell(descriptionWidth, titleHeight, QStringLiteral("Timer Report"), {}, Then::NextLine,
             PdfDocument::Align::Centre);
    doc.cell(descriptionWidth, titleHeight, QStringLiteral("Reference : ") + header.referenceName, {}, Then::NextLine);
    doc.setFont(PdfDocument::Style::Regular, fontSize);
    doc.cell(dateWidth, rowHeight, QStringLiteral("Date"), Edge::Bottom);
    doc.cell(timeWidth, rowHeight, QStringLiteral("hh:mm:ss"), Edge::Bottom);
    doc.cell(descriptionWidth, rowHeight, QStringLiteral("Description"), Edge::Bottom, Then::NextLine);
    return Step::Go;
}

void PdfReport::row(const ReportJob& job)
{
    PdfDocument& doc = *m_doc;
    doc.cell(dateWidth, rowHeight, job.displayDate);
    m_time.truncate(0);
    store::appendDurationText(m_time, job.roundedMs);
    doc.cell(timeWidth, rowHeight, m_time);
    doc.multiCell(descriptionWidth, rowHeight, job.description);
    // Empty: it exists to start a new page when the next row would not fit.
    doc.cell(descriptionWidth, rowHeight, QString());
    doc.lineBreak(rowGap);
}

bool PdfReport::finish(const ReportTotals& totals)
{
    PdfDocument& doc = *m_doc;
    doc.cell(dateWidth, rowHeight, QStringLiteral("Total"), Edge::Top);
    doc.cell(timeWidth, rowHeight, store::durationText(totals.totalMs), Edge::Top);
    doc.cell(descriptionWidth, rowHeight, amountLine(m_currency, totals), Edge::Top, Then::NextLine);
    if (!doc.save())
        return false;
    m_open(m_fileName);
    return true;
}

void PdfReport::finishEmpty()
{
    (void)m_doc->save();
}

} // namespace report
