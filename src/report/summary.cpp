#include "report/summary.h"

#include "report/reportrun.h"
#include "store/database.h"
#include "store/datetext.h"
#include "store/saturating.h"
#include "store/trace.h"
#include "store/wholenumber.h"
#include "timing/references.h"
#include "timing/rounding.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace report {

namespace {
// A reference's sums while the jobs are read.
struct Sums {
    std::vector<qint64> bucketMs;
    qint64 unreportedMs = 0;
    QString author;
};

} // namespace

std::optional<Summary> summarize(store::Database& db, const SummaryRequest& request)
{
    Summary summary;
    summary.buckets = bucketsOf(request.period, request.bucketKind, request.firstDayOfWeek);
    if (summary.buckets.empty())
        return summary;
    const std::size_t bucketCount = summary.buckets.size();
    summary.bucketMs.assign(bucketCount, 0);
    summary.bucketAmounts.assign(bucketCount, 0);

    // A job belongs to the last bucket whose first stored date is not above its own: the stored date is
    // compared as text, as the report's BETWEEN compares it, so any text the period takes finds its bucket.
    QStringList starts;
    starts.reserve(qsizetype(bucketCount));
    for (const Bucket& bucket : summary.buckets)
        starts << store::storedDateOf(bucket.first);

    // By person, a reference's sums are one for each author, in the order first met.
    summary.byPerson = request.byPerson && db.isShared();
    QHash<qint64, std::vector<std::size_t>> indexOf;
    std::vector<Sums> sums;
    {
        // "checked IS NOT 1" is left to SQLite, so a job counts as unreported exactly when an Unreported
        // report would take it.
        const QString sql = db.sqlFor(
            QStringLiteral(
                "SELECT refid, datetime, duration, checked IS NOT 1 FROM jobs WHERE datetime BETWEEN ? AND ?;"),
            summary.byPerson
                ? QStringLiteral("SELECT refid, datetime, duration, checked IS DISTINCT FROM 1, author FROM "
                                 "jobs WHERE datetime BETWEEN ? AND ?;")
                : QStringLiteral("SELECT refid, datetime, duration, checked IS DISTINCT FROM 1 FROM jobs "
                                 "WHERE datetime BETWEEN ? AND ?;"));
        const QVariantList values{starts.front(), store::storedDateOf(request.period.to)};
        if (store::traceEnabled())
            store::trace(db.expandedSql(sql, values));
        store::Query jobs(db, sql, values);
        QString storedDate;
        while (jobs.next()) {
            // A reference's id is an integer in the INT column; anything else matches no reference.
            if (!jobs.isInteger(0))
                continue;
            const qint64 referenceId = jobs.int64(0);
            const QString author = summary.byPerson ? jobs.text(4) : QString();
            std::vector<std::size_t>& ofReference = indexOf[referenceId];
            auto at = std::find_if(ofReference.begin(), ofReference.end(),
                                   [&](std::size_t index) { return sums[index].author == author; });
            if (at == ofReference.end()) {
                ofReference.push_back(sums.size());
                at = ofReference.end() - 1;
                sums.push_back({std::vector<qint64>(bucketCount, 0), 0, author});
            }
            Sums& reference = sums[*at];
            storedDate = jobs.text(1);
            const auto after = std::upper_bound(starts.cbegin(), starts.cend(), storedDate);
            const std::size_t bucket = std::size_t(std::max<qsizetype>(after - starts.cbegin() - 1, 0));
            const qint64 roundedMs =
                timing::roundDuration(std::max<qint64>(storedDuration(jobs, 2), 0), request.roundingStep);
            reference.bucketMs[bucket] = store::saturatingAdd(reference.bucketMs[bucket], roundedMs);
            if (jobs.int64(3) != 0)
                reference.unreportedMs = store::saturatingAdd(reference.unreportedMs, roundedMs);
        }
        if (!jobs.isValid() || jobs.failed()) {
            db.traceLastError();
            return std::nullopt;
        }
    }

    // Read after the jobs: a reference deleted meanwhile takes its jobs with it, and one added meanwhile
    // has none of the jobs read.
    // In the lists' order, by the lists' own reading.
    const std::optional<std::vector<timing::Reference>> references = timing::listReferences(db);
    if (!references) {
        db.traceLastError();
        return std::nullopt;
    }
    for (const timing::Reference& listed : *references) {
        const qint64 referenceId = listed.rowId;
        const auto at = indexOf.constFind(referenceId);
        if (at == indexOf.constEnd())
            continue;
        std::vector<std::size_t> ofReference = *at;
        // A second row of the same id (a damaged file) takes nothing twice.
        indexOf.erase(at);
        std::sort(ofReference.begin(), ofReference.end(),
                  [&](std::size_t a, std::size_t b) { return sums[a].author < sums[b].author; });
        for (const std::size_t index : ofReference) {
            Sums& reference = sums[index];
            SummaryRow row;
            row.author = reference.author;
            row.referenceId = referenceId;
            row.name = listed.name;
            // As a report takes the rate: the reference's own when above 0.
            const int ownRate = store::wholeNumber32(listed.rate);
            row.rate = ownRate > 0 ? ownRate : request.defaultRate;
            row.bucketAmounts.resize(bucketCount);
            for (std::size_t i = 0; i < bucketCount; ++i) {
                row.totalMs = store::saturatingAdd(row.totalMs, reference.bucketMs[i]);
                row.bucketAmounts[i] = amountFor(reference.bucketMs[i], row.rate);
                summary.bucketMs[i] = store::saturatingAdd(summary.bucketMs[i], reference.bucketMs[i]);
                summary.bucketAmounts[i] = store::saturatingAdd(summary.bucketAmounts[i], row.bucketAmounts[i]);
            }
            row.bucketMs = std::move(reference.bucketMs);
            row.amount = amountFor(row.totalMs, row.rate);
            row.unreportedMs = reference.unreportedMs;
            row.unreportedAmount = amountFor(row.unreportedMs, row.rate);
            summary.totalMs = store::saturatingAdd(summary.totalMs, row.totalMs);
            summary.amount = store::saturatingAdd(summary.amount, row.amount);
            summary.unreportedMs = store::saturatingAdd(summary.unreportedMs, row.unreportedMs);
            summary.unreportedAmount = store::saturatingAdd(summary.unreportedAmount, row.unreportedAmount);
            summary.rows.push_back(std::move(row));
        }
    }
    return summary;
}

QString rowLabel(const SummaryRow& row, bool byPerson)
{
    return byPerson ? row.name + QStringLiteral(" (") + row.author + u')' : row.name;
}

} // namespace report
