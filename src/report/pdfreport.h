#pragma once

#include "report/pdfdocument.h"
#include "report/reportrun.h"

#include <functional>
#include <memory>

namespace report {

/// Writes the report to report.pdf in the current directory (the data folder) and opens it in the
/// PDF viewer. Its amounts carry currency, as pdfCurrencyText() writes it ("$" unless the user set another);
/// its pages are compressed on packingThreads threads, or by the cores there are when it is 0.
class PdfReport : public ReportOutput {
public:
    using OpenFile = std::function<void(const QString& path)>;

    explicit PdfReport(OpenFile open, QString fileName = QStringLiteral("report.pdf"),
                       const QString& currency = QStringLiteral("$"), int packingThreads = 0);

    Step begin(const ReportHeader& header) override;
    Step rowStart() override { return Step::Go; }
    void row(const ReportJob& job) override;
    bool finish(const ReportTotals& totals) override;
    void finishEmpty() override;
    QString fileName() const override { return m_fileName; }

private:
    OpenFile m_open;
    QString m_fileName;
    QString m_currency;
    int m_packingThreads;
    std::unique_ptr<PdfDocument> m_doc;
    // The time cell's text, kept, so that a row costs no allocation.
    QString m_time;
};

} // namespace report
