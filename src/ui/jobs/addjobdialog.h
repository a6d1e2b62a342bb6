#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

namespace ui {

/// Add in the Jobs window: a job's date (today to begin with), its duration in any form
/// timing::parseDuration reads, and its notes. OK keeps the dialog open with the reason at the duration
/// while it does not read.
class AddJobDialog : public QDialog {
    Q_OBJECT
public:
    AddJobDialog(const QString& reference, const QString& dateFormat, QWidget* parent = nullptr);

    QDate day() const;
    /// The duration read, in milliseconds; 0 until it reads.
    qint64 durationMs() const { return m_durationMs; }
    QString notes() const;

    QDateEdit* dateField() const { return m_date; }
    QLineEdit* durationField() const { return m_duration; }
    QPlainTextEdit* notesField() const { return m_notes; }

    void accept() override;

private:
    QDateEdit* m_date;
    QLineEdit* m_duration;
    QPlainTextEdit* m_notes;
    qint64 m_durationMs = 0;
};

} // namespace ui
