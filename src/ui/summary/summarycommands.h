#pragma once

#include "store/forward.h"
#include "ui/timer/timercommands.h"

#include <QObject>
#include <QString>

namespace ui {

/// The summary as a command gets it: the table, or why there is none.
struct SummaryTable {
    CommandOutcome outcome;
    QString table;
};

/// The summary for D-Bus and the command line, read as the Summary window reads it (the same settings,
/// the locale's first day of the week).
class SummaryCommands : public QObject {
    Q_OBJECT
public:
    explicit SummaryCommands(const store::Settings& settings, QObject* parent = nullptr);
    /// The database, once the program has started on it; until then every call is refused.
    void setDatabase(store::Database* db) { m_db = db; }

    /// report::summaryTable of the days from to to (stored dates, yyyymmdd, both included) in buckets of
    /// bucket: "day", "week", "month", or empty for the ones that suit the period. Refused for a date that is
    /// no real day, a period that ends before it begins, another bucket, or a failed read (with its cause).
    SummaryTable table(const QString& from, const QString& to, const QString& bucket) const;

private:
    const store::Settings& m_settings;
    store::Database* m_db = nullptr;
};

} // namespace ui
