#pragma once

#include <QStyledItemDelegate>

namespace ui {

/// Editing a job in place in the Jobs window: the date in a date editor showing the display order, the
/// duration in a line editor that reads any form timing::parseDuration takes (a refusal shows its reason at
/// the editor, which stays open, and leaving the cell then keeps its value), the notes in a multi-line
/// editor (Enter adds a line, Ctrl+Enter or leaving the cell keeps them, Escape drops the change). The
/// model's edit role gives and takes a QDate, the milliseconds and the notes' text.
class JobsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    JobsDelegate(const QString& dateFormat, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    /// From now on an open editor's text goes nowhere: the window is going, and its model with it.
    void stopCommitting() { m_committing = false; }

    /// The reason the last duration typed was refused; empty after one that was taken.
    QString lastRefusal() const { return m_lastRefusal; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Whether the duration editor's text reads as a duration; when not, its reason is shown at it.
    bool durationReads(QWidget* editor) const;

    QString m_dateFormat;
    mutable QString m_lastRefusal;
    bool m_committing = true;
};

} // namespace ui
