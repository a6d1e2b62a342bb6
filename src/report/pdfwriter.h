#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

namespace report {

/// The file-level part of a PDF 1.3 document of A4 portrait pages, written as it goes: each page's content
/// is handed over to be compressed and written out when the next page starts, so memory does not grow with
/// the pages. The file appears at its name only on commit(), whole; until then the old file there is
/// untouched. Pages are packed on threads of the writer's own (libdeflate, level 1), a few behind the one
/// being drawn, and written in their order. The
/// standard Helvetica and Helvetica-Bold faces are used in WinAnsi encoding, not embedded. The document
/// opens at page 1 fitted to its width, pages in one column. Coordinates are in points from the bottom-left
/// corner; every operation after a failure is harmless and commit() then returns false.
class PdfWriter {
public:
    enum class Font { Helvetica, HelveticaBold };

    /// Starts the document in a temporary file beside fileName (a symbolic link there is replaced, never
    /// written through); created is the creation date recorded in it, with its offset from UTC. The pages
    /// are packed on packingThreads threads, or on packingThreadsByCores() when it is 0.
    PdfWriter(const QString& fileName, const QDateTime& created, int packingThreads = 0);
    /// As many threads as there are cores, at most four; one on a machine of one core.
    static int packingThreadsByCores();
    /// Throws the temporary file away unless commit() put it in place.
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    /// Whether the file could be opened and every write so far went through.
    bool isValid() const;
    /// Finishes the page before, if any, and starts a new one with the given line width in points.
    void beginPage(float lineWidth);
    /// The number of pages begun.
    int pageCount() const;

    /// Path construction and stroking on the current page (points).
    void moveTo(float x, float y);
    void lineTo(float x, float y);
    void stroke();

    /// A text object on the current page: setFont() selects the face and size (points) inside it, and the
    /// state lasts to the end of the page; showText() writes WinAnsi bytes starting at (x, y).
    void beginText();
    void setFont(Font font, float sizePoints);
    void moveTextPos(float x, float y);
    void showText(const char* bytes, qsizetype length);
    void endText();

    /// Operators formatted elsewhere, put on the current page as they are: the benchmarks replay a report's
    /// pages through it, to time the writer alone. A font is still selected with setFont(), which names it in
    /// the page's resources.
    void appendOperators(const char* bytes, qsizetype length);

    /// Finishes the last page, writes the page tree, the catalog and the cross-reference table, and renames
    /// the file into place. False, with the old file left as it was, when any of it could not be written.
    [[nodiscard]] bool commit();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace report
