#pragma once

#include "report/summary.h"
#include "store/forward.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QTableView;

namespace ui {

class Dialogs;
class SummaryChart;
class SummaryModel;

/// The Summary window, a window of its own: where the time went across references over a period (This
/// week ... This year, or a date range; weeks begin on the locale's first day), in buckets that follow the
/// period unless chosen (Days, Weeks, Months). A chart of the buckets above a table of the references;
/// the table is the chart's accessible equivalent. CSV… and PDF… export what it shows. A double-click on a
/// reference's cell asks for that reference's jobs over the cell's days (jobsWanted).
class SummaryWindow : public QWidget {
    Q_OBJECT
public:
    /// The choices of the period list, in its order; DateRange enables the two date fields.
    enum PeriodChoice { ThisWeek, LastWeek, ThisMonth, LastMonth, ThisYear, DateRange };

    SummaryWindow(store::Database& db, const store::Settings& settings, Dialogs& dialogs, QWidget* parent = nullptr);
    ~SummaryWindow() override;

    /// Today's date, for the named periods (tests give their own).
    void setToday(std::function<QDate()> today);
    /// The symbol money is shown with; the table and the PDF follow at once.
    void setCurrency(const QString& symbol);

    /// Chooses a period; a named one sets the date fields to its days and the buckets to the ones that suit it.
    void choosePeriod(PeriodChoice choice);
    /// Chooses a date range and its days.
    void chooseRange(const QDate& from, const QDate& to);
    void chooseBuckets(report::BucketKind kind);

    report::Period period() const;
    report::BucketKind bucketKind() const;

    /// Reads the summary again (as the window is shown, and after a change of period or buckets); a read
    /// that fails is told, and the table keeps what it showed.
    void refresh();
    /// CSV… and PDF…: asks for a file and writes the summary shown there, opened in its program.
    void exportCsv();
    void exportPdf();

    SummaryModel& model() const { return *m_model; }
    SummaryChart& chart() const { return *m_chart; }
    QTableView& table() const { return *m_table; }

Q_SIGNALS:
    /// A double-click on a reference's cell: its jobs from from to to (a bucket's days, or the period's).
    void jobsWanted(const QString& reference, const QDate& from, const QDate& to);
    /// The window was closed or hidden: its place may be kept.
    void hidden();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void periodChosen();
    QString chooseFile(const QString& name, const QString& filter);
    void openWritten(const QString& path);

    store::Database& m_db;
    const store::Settings& m_settings;
    Dialogs& m_dialogs;
    std::function<QDate()> m_today;
    QString m_currency = QStringLiteral("$");
    QComboBox* m_period;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QComboBox* m_buckets;
    QCheckBox* m_byPerson;
    SummaryModel* m_model;
    SummaryChart* m_chart;
    QTableView* m_table;
    /// While the period's own change sets the fields, which then ask for no read of their own.
    bool m_settingPeriod = false;
    bool m_justShown = false;
};

} // namespace ui
