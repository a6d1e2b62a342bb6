/*
 * Answers a request for the summary with a text table or a refusal that says why. table() checks
 * the database, the dates, their order and the bucket in turn, and the first check that fails
 * returns its message with an empty table. Only then is the database read, so setDatabase() has to
 * come first.
 */
#include "ui/summary/summarycommands.h"

#include "report/summary.h"
#include "report/summaryexport.h"
#include "store/database.h"
#include "store/settings.h"

#include <QCoreApplication>
#include <QLocale>

namespace ui {

// Keeps a reference to the settings, which must outlive this object; each call of table() reads
// the rate and rounding as they are then.
SummaryCommands::SummaryCommands(const store::Settings& settings, QObject* parent)
    : QObject(parent), m_settings(settings)
{
}

SummaryTable SummaryCommands::table(const QString& from, const QString& to, const QString& bucket) const
{
    if (!m_db)
        return {{false,
                 QCoreApplication::translate("ui::JobsCommands", "Verdalo is still starting; try again in a moment.")},
                {}};
    const auto day = [](const QString& text) {
        const QDate date = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
        // The length is checked besides the date, so only eight characters pass; "20250230" has
        // eight but is no real day and gives an invalid date too.
        return text.size() == 8 && date.isValid() ? date : QDate();
    };
    const report::Period period{day(from), day(to)};
    // Stops at the first bad date, so when both are bad the message names from.
    for (const QString& text : {from, to}) {
        if (!day(text).isValid())
            return {{false, QCoreApplication::translate("ui::JobsCommands",
                                                        "\"%1\" is no date: give a real day as eight digits, yyyymmdd.")
                                .arg(text)},
                    {}};
    }
    // Equal dates pass and make a period of one day.
    if (period.from > period.to)
        return {{false, tr("The period ends on %1, before it begins on %2.").arg(to, from)}, {}};
    // Stands only if bucket is empty. The names are compared by case, so "Day" is refused.
    report::BucketKind kind = report::defaultBucketKind(period);
    if (bucket == QLatin1String("day"))
        kind = report::BucketKind::Day;
    else if (bucket == QLatin1String("week"))
        kind = report::BucketKind::Week;
    else if (bucket == QLatin1String("month"))
        kind = report::BucketKind::Month;
    else if (!bucket.isEmpty())
        return {{false, tr("There are no buckets \"%1\"; they are day, week or month.").arg(bucket)}, {}};
    report::SummaryRequest request;
    request.period = period;
    request.bucketKind = kind;
    request.firstDayOfWeek = QLocale().firstDayOfWeek();
    request.defaultRate = m_settings.defaultRate;
    request.roundingStep = m_settings.roundingStep;
    const std::optional<report::Summary> summary = report::summarize(*m_db, request);
    if (!summary)
        return {{false, store::withCause(tr("The summary could not be read."), m_db->lastError())}, {}};
    return {{}, report::summaryTable(*summary, kind)};
}

} // namespace ui
