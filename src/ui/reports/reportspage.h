#pragma once

#include "ui/shared/deferredpage.h"

class QAbstractItemModel;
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
class ReportsPage : public DeferredPage {
    Q_OBJECT
public:
    explicit ReportsPage(const QString& dateFormat, QWidget* parent = nullptr, PageControls when = PageControls::Now);

    ListingView* listing() const { return built(m_listing); }
    QComboBox* reference() const { return built(m_reference); }
    QRadioButton* unreported() const { return built(m_unreported); }
    QRadioButton* allRecords() const { return built(m_allRecords); }
    QRadioButton* dateRange() const { return built(m_dateRange); }
    QDateEdit* dateFrom() const { return built(m_dateFrom); }
    QDateEdit* dateTo() const { return built(m_dateTo); }
    /// The names the reference list shows, now or when it is made; it starts with none chosen.
    void setReferenceModel(QAbstractItemModel* names);

Q_SIGNALS:
    void reportRequested(ui::ReportKind kind);
    /// Jobs: the Jobs window for the chosen reference.
    void jobsRequested();
    /// Summary: the Summary window across references.
    void summaryRequested();

protected:
    void makeControls() override;

private:
    template <typename T> T* built(T* const& control) const
    {
        buildControls();
        return control;
    }

    QString m_dateFormat;
    QAbstractItemModel* m_names = nullptr;
    ListingView* m_listing = nullptr;
    QComboBox* m_reference = nullptr;
    QRadioButton* m_unreported = nullptr;
    QRadioButton* m_allRecords = nullptr;
    QRadioButton* m_dateRange = nullptr;
    QDateEdit* m_dateFrom = nullptr;
    QDateEdit* m_dateTo = nullptr;
};

} // namespace ui
