#pragma once

#include "report/summary.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace report {

/// A bucket as files and the command line name it, the same in every language: the day ("2026-12-21"), a
/// week by its first day within the period ("2026-12-21"), a month as "2026-12".
QString bucketName(const Bucket& bucket, BucketKind kind);

/// A rounded time as the Reports page prints it, without its leading space: "hh:mm:ss", all the hours.
QString summaryDuration(qint64 ms);

/// The summary as CSV, with the Csv report's conventions (every text in double quotes with its quotes
/// doubled, numbers bare, CRLF line ends, no byte-order mark, the system's 8-bit form): a header line
/// "Reference","Rate", the buckets' names, "Total","Amount","Unreported","Unreported amount"; one line per
/// reference with its minutes (rounded times, whole minutes as the Csv report writes them) and amounts;
/// then a "Total" line, its rate left empty.
QByteArray summaryCsv(const Summary& summary, BucketKind kind);

/// The summary as the command line prints it: tab-separated lines ending in a line feed, a header line
/// "Reference", the buckets' names, "Total", "Amount", "Unreported", then one line per reference and a
/// "Total" line; times as summaryDuration, amounts as whole numbers.
QString summaryTable(const Summary& summary, BucketKind kind);

/// Writes the summary as a PDF at path, whole or not at all (the old file stays as it was): a title with
/// the period, the chart (bars stacked by reference, told apart by their hatching, with a key), then the
/// table with the time and the money at each reference's rate in each cell (currency as
/// pdfCurrencyText writes it). Columns that do not fit the page's width continue in a further table below;
/// a table continues on further pages with its header repeated. False when it could not be written.
[[nodiscard]] bool writeSummaryPdf(const QString& path, const Summary& summary, const Period& period, BucketKind kind,
                                   const QString& currency, const QDateTime& created = QDateTime::currentDateTime());

} // namespace report
