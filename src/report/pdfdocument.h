#pragma once

#include <QFlags>
#include <QString>

#include <memory>

namespace report {

/// A PDF document written as a sequence of cells on A4 portrait pages, measured in millimetres from the
/// top-left corner: margins of 10 mm, text inset 1 mm into its cell, an automatic page break where a cell
/// would end below 277 mm, borders 0.2 mm wide, black text and lines, the standard Helvetica faces in
/// WinAnsi encoding (not embedded). Each page is written to the file as soon as the next one starts, so
/// memory does not grow with the pages, and there is no limit to their number. Every operation on a document
/// that failed is harmless; save() then returns false.
class PdfDocument {
public:
    enum class Style { Regular, Bold };
    enum class Align { Left, Centre };
    /// The edges of a cell to draw.
    enum class Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };
    using Edges = QFlags<Edge>;
    /// Where the position goes after a cell: on to its right, or to the left margin below it.
    enum class Then { Right, NextLine };

    /// A new document without a page yet, to be saved as fileName; it opens at page 1 fitted to its width,
    /// pages in one column. It is written to a temporary file beside fileName, which is left untouched until
    /// save(); the document is not valid when that file cannot be made. The pages are compressed on
    /// packingThreads threads, or by the cores there are when it is 0 (PdfWriter::packingThreadsByCores()).
    explicit PdfDocument(const QString& fileName, int packingThreads = 0);
    ~PdfDocument();
    /// A moved-from document may only be assigned to or destroyed.
    PdfDocument(PdfDocument&&) noexcept;
    PdfDocument& operator=(PdfDocument&&) noexcept;
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    /// Whether the document's file was created and every write to it has gone through so far.
    bool isValid() const;
    /// Starts a new page with the position at the top-left margins (10, 10); font and colours carry over.
    void addPage();
    /// The face and size in points (16 pt = 5.64 mm) of the text from now on, across page breaks.
    void setFont(Style style, double sizePoints);
    /// Writes text on one line in a cell of w x h mm at the current position, first starting a new page at
    /// the same x when the cell would end below the break line (a page is added if there is none). A
    /// trailing line feed and then a trailing carriage return are dropped; the text is not clipped.
    void cell(double w, double h, const QString& text, Edges edges = {}, Then then = Then::Right,
              Align align = Align::Left);
    /// Writes text in cells of w x h mm one below the other at the current x, split at line feeds and
    /// wrapped at spaces to fit w less the insets (an over-wide word is broken); an empty text gives one
    /// empty line. Afterwards the position is at the left margin below the last line.
    void multiCell(double w, double h, const QString& text);
    /// Moves to the left margin, h mm lower; never starts a page.
    void lineBreak(double h);
    /// Completes the document and puts it in place as the file it was made for, creating or replacing that
    /// only once all of it is written. False, with the old file as it was, when any of it could not be
    /// written or the document has failed before. Nothing may be added afterwards.
    [[nodiscard]] bool save();

    /// The current position in mm from the page's left and top edges.
    double x() const;
    double y() const;
    /// The number of pages so far.
    int pageCount() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PdfDocument::Edges)

} // namespace report
