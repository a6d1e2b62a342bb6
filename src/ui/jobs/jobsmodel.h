#pragma once

#include "report/joblisting.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <vector>

namespace ui {

class JobsOperations;

/// The table of one reference's jobs under a selection, over a JobListing: columns Date, Duration, Rounded,
/// Notes (its first line; the tooltip the whole), Reported (a check state), and on a shared database Saved by
/// (the job's author). Rows are read a page at a time as
/// they come into view and kept in a small cache; edits go through JobsOperations, and the model follows
/// its jobsChanged, whatever path made the change.
class JobsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { DateColumn, DurationColumn, RoundedColumn, NotesColumn, ReportedColumn, SavedByColumn, ColumnCount };
    /// Rows read in one statement, and pages kept.
    static constexpr int pageSize = 256;
    static constexpr int pagesKept = 8;

    explicit JobsModel(JobsOperations& operations, QObject* parent = nullptr);

    /// Lists the jobs of the reference named referenceName (row id referenceId) under selection; false with
    /// the database's last error when they could not be read (the table is empty then). The first rows are
    /// there on return; a long listing reads the rest once the view has painted them (see setView), rows
    /// inserted at the end, and says totalsChanged once complete.
    bool load(qint64 referenceId, const QString& referenceName, const report::JobSelection& selection);
    /// Whether every job is listed, so the totals are the report's.
    bool isComplete() const { return m_listing.isComplete(); }
    qint64 referenceId() const { return m_listing.referenceId(); }
    const QString& referenceName() const { return m_referenceName; }
    const report::JobListing& listing() const { return m_listing; }

    /// The view's viewport that shows the rows: the rest of a long listing is read only after it has painted
    /// the first ones (reading it holds the window thread), or at once when it is not shown; without a view,
    /// at the next turn of the event loop.
    void setView(QWidget* viewport);

    qint64 rowIdAt(int row) const;
    int rowOf(qint64 rowId) const; // -1 when not listed
    /// The job at row, read through the cache; nothing when it could not be read.
    std::optional<report::ListedJob> jobAt(int row) const;

    /// The totals a report of the same selection prints, at the reference's rate (its own, else the default).
    report::ReportTotals totals() const;
    /// Why the last setData was refused (in the user's language), for the editor to show; empty when none.
    const QString& lastRefusal() const { return m_lastRefusal; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /// Date: a QDate; Duration: the text as typed (timing::parseDuration) or milliseconds; Notes: text;
    /// Reported: a check state (or bool). False when refused or failed (lastRefusal() says why when it was
    /// the value).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

Q_SIGNALS:
    /// The totals changed, or are complete now.
    void totalsChanged();
    /// The rest of a long listing could not be read (the database's last error says why); what was read stays
    /// shown, the totals incomplete.
    void loadFailed();

private:
    void follow(const std::vector<qint64>& rowIds, const std::vector<qint64>& referenceIds);
    const std::vector<report::ListedJob>* page(qsizetype pageIndex) const;
    void keepInPage(store::Database& db, qsizetype row);
    std::optional<qint64> durationFrom(const QVariant& value);
    qint64 rate() const;
    void readMore(int generation);
    void readRestSoon();
    void readRest(int generation);
    bool eventFilter(QObject* watched, QEvent* event) override;

    JobsOperations& m_operations;
    report::JobListing m_listing;
    QString m_referenceName;
    qint64 m_ownRate = 0;
    QString m_lastRefusal;
    int m_generation = 0; ///< which load() a part being read belongs to
    QPointer<QWidget> m_viewport;
    bool m_restWaits = false; ///< the rest is to be read after the viewport's next paint
    mutable std::map<qsizetype, std::vector<report::ListedJob>> m_pages;
    mutable std::vector<qsizetype> m_pageOrder; ///< least recently used first
};

} // namespace ui
