#pragma once

#include "report/reportrun.h"

#include <QSaveFile>
#include <QStringList>

#include <functional>
#include <optional>

namespace report {

/// One job's line: reference, date, minutes (unquoted), rate and the notes with line feeds as ", ".
QByteArray csvLine(const ReportHeader& header, const ReportJob& job);

/// The lines of one export, with the reference and the rate put in form once for all its jobs.
class CsvLines {
public:
    explicit CsvLines(const ReportHeader& header);
    /// Appends csvLine(header, job) to out.
    void append(QByteArray& out, const ReportJob& job) const;

private:
    QByteArray m_lineStart;    ///< the quoted reference and the comma every line begins with
    QByteArray m_afterMinutes; ///< the comma, the quoted rate and the comma after each line's minutes
};

/// Writes the report as a CSV file the user chooses at the first job, and opens it with its program.
class CsvExport : public ReportOutput {
public:
    /// Asks for the file to write, proposing defaultPath; empty when cancelled.
    using ChooseFile = std::function<QString(const QString& defaultPath)>;
    using OpenFile = std::function<void(const QString& path)>;

    /// rememberedPath is the remembered CSV path: proposed first, and replaced by every path chosen.
    /// documentsFolder is where a first export is proposed. protectedFiles are files the export may never
    /// replace (the program's own data): choosing one fails the export as a file that cannot be written.
    CsvExport(QString& rememberedPath, QString documentsFolder, ChooseFile choose, OpenFile open,
              QStringList protectedFiles = {});

    Step begin(const ReportHeader& header) override;
    Step rowStart() override;
    void row(const ReportJob& job) override;
    bool finish(const ReportTotals& totals) override;
    void finishEmpty() override {}
    QString fileName() const override { return m_path; }

private:
    bool isProtected(const QString& path) const;
    void writePending();

    QString& m_rememberedPath;
    QString m_documentsFolder;
    ChooseFile m_choose;
    OpenFile m_open;
    std::optional<CsvLines> m_lines;
    QByteArray m_pending; ///< lines not yet handed to the file
    QStringList m_protectedFiles;
    QString m_path;
    QSaveFile m_file;
    bool m_writeFailed = false;
};

} // namespace report
