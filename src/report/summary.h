#pragma once

#include "report/periods.h"
#include "store/forward.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace report {

struct SummaryRequest {
    Period period;
    BucketKind bucketKind = BucketKind::Day;
    Qt::DayOfWeek firstDayOfWeek = Qt::Monday;
    int defaultRate = 0;   ///< used for a reference without a rate of its own, as a report does
    int roundingStep = 0;  ///< minutes; each job is rounded up to it, as a report rounds it
    bool byPerson = false; ///< on a shared database: a row for each person who saved jobs of a reference
};

/// One reference that has jobs in the period. Times are rounded ms, money whole currency units rounded
/// down. The amount of a total is reckoned on the total's time, as a report reckons it, so it is not the
/// sum of the buckets' amounts.
struct SummaryRow {
    qint64 referenceId = 0;
    QString name;
    QString author;                    ///< who saved these jobs, when summed by person; else empty
    qint64 rate = 0;                   ///< the reference's own rate, else the default one
    std::vector<qint64> bucketMs;      ///< one per bucket
    std::vector<qint64> bucketAmounts; ///< amountFor each bucket's time
    qint64 totalMs = 0;                ///< the sum of the rounded times: what a date-range report totals
    qint64 amount = 0;                 ///< amountFor(totalMs, rate): the amount a date-range report gives
    qint64 unreportedMs = 0;           ///< the part of totalMs not yet reported
    qint64 unreportedAmount = 0;       ///< amountFor(unreportedMs, rate)
};

/// How a row is named where one name stands for it (the chart, the tables, the PDF): the reference's name, and
/// by person the person's after it in brackets, "Acme (alice)".
QString rowLabel(const SummaryRow& row, bool byPerson);

struct Summary {
    std::vector<Bucket> buckets;
    /// Ordered as the reference lists order them (by the upper-case name); by person, a reference's rows
    /// follow one another, ordered by the person's name.
    std::vector<SummaryRow> rows;
    bool byPerson = false; ///< the rows are a reference's and a person's
    /// Across the rows: times summed; money summed from each row's own amounts, since rates differ.
    std::vector<qint64> bucketMs;
    std::vector<qint64> bucketAmounts;
    qint64 totalMs = 0;
    qint64 amount = 0;
    qint64 unreportedMs = 0;
    qint64 unreportedAmount = 0;
};

/// The summary of request's period: one scan of the period's jobs, summed per reference and bucket in
/// memory that grows with the references and buckets, not the jobs. Jobs whose reference is gone (a refid
/// of 0, text, or a deleted row) are left out, as no report can reach them. Traces the query; nothing
/// when the jobs or references cannot be read to their end (the database's last error says why, and the
/// cause is traced).
[[nodiscard]] std::optional<Summary> summarize(store::Database& db, const SummaryRequest& request);

} // namespace report
