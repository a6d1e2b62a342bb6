#pragma once

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {

class ListingView;

enum class ReportKind { Pdf, Csv };

/// The Reports page: the reference to report on, which of its jobs (unreported, all, or a date range
/// whose fields show only while it is chosen), Pdf and Csv, the listing of the last report, Jobs, which
/// opens the Jobs window, and Summary, which opens the Summary window.
class ReportsPage : public QWidget {
    Q_OBJECT
public:
    explicit ReportsPage(const QString& dateFormat, QWidget* parent = nullptr);

    ListingView* listing() const { return m_listing; }
    QComboBox* reference() const { return m_reference; }
    QRadioButton* unreported() const { return m_unreported; }
    QRadioButton* allRecords() const { return m_allRecords; }
    QRadioButton* dateRange() const { return m_dateRange; }
    QDateEdit* dateFrom() const { return m_dateFrom; }
    QDateEdit* dateTo() const { return m_dateTo; }

Q_SIGNALS:
    void reportRequested(ui::ReportKind kind);
    /// Jobs: the Jobs window for the chosen reference.
    void jobsRequested();
    /// Summary: the Summary window across references.
    void summaryRequested();

private:
    ListingView* m_listing;
    QComboBox* m_reference;
    QRadioButton* m_unreported;
    QRadioButton* m_allRecords;
    QRadioButton* m_dateRange;
    QDateEdit* m_dateFrom;
    QDateEdit* m_dateTo;
};

} // namespace ui
