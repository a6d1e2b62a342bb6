#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

/// One word of a PDF page as a viewer extracts it. Boxes are in millimetres from the page's top-left corner.
struct PdfWord {
    int page = 0; ///< counted from 1
    QString text;
    QRectF box;
    /// Where the text stands, from the box and the descent of the standard Helvetica faces (0.207 em).
    double baseline = 0;
    QString font;
    double sizePoints = 0;
};

/// The words of one page that stand on one line, each close after the one before.
struct PdfLine {
    int page = 0;
    QString text; ///< the words joined by single spaces
    QRectF box;
    double baseline = 0;
    QString font; ///< of the first word
};

struct PdfFont {
    QString name;
    bool type1 = false;
    bool embedded = false;
};

/// What a reader sees of a PDF file: its pages, words, fonts and document information.
struct PdfContents {
    bool loaded = false;
    int pdfMajor = 0;
    int pdfMinor = 0;
    bool oneColumnLayout = false;
    QStringList infoKeys;
    QString creationDate; ///< as written, e.g. "D:20240315143000+01'00'"
    int pages = 0;
    QList<QSizeF> pageSizes; ///< in mm, of the pages read
    QList<PdfWord> words;    ///< page by page in reading order
    QList<PdfFont> fonts;    ///< of the pages read
};

/// Reads a PDF file with poppler; loaded is false when it cannot be read. The pages listed in readPages
/// (counted from 1) are read, or every page when it is empty: poppler takes a time per page that grows
/// with the file's objects, so a document of many pages is best looked at in samples.
PdfContents readPdf(const QString& fileName, const QList<int>& readPages = {});

/// Groups the words into lines: same page, same bottom edge within 0.2 mm, and less than maxGapMm from
/// the previous word's right edge. Lines come page by page, top to bottom, left to right.
QList<PdfLine> pdfLines(const QList<PdfWord>& words, double maxGapMm = 2.5);

/// A page rendered in grey at ten pixels per millimetre.
struct PdfRaster {
    int width = 0;
    int height = 0;
    QByteArray grey; ///< row by row, 0 black to 255 white
    /// How dark the pixel at (x, y) mm is, 0 white to 1 black; 0 outside the page.
    double darkness(double xMm, double yMm) const;
};

/// Renders one page (counted from 1) of a PDF file; empty when it cannot be read.
PdfRaster renderPdfPage(const QString& fileName, int page);

/// The objects of a PDF file as qpdf's JSON shows them ("obj:1 0 R", ..., "trailer"), each with its "value";
/// empty when qpdf cannot read the file.
QJsonObject qpdfObjects(const QString& fileName);

/// The content stream of each page, decompressed by qpdf, in the document's page order; empty when qpdf cannot
/// read the file or a page's content cannot be decoded.
QList<QByteArray> pdfPageContents(const QString& fileName);

/// The SHA-256 (in hex) of the pages' contents, each followed by a NUL byte: one value that pins the pages of a
/// document byte for byte, and their order.
QByteArray pageContentsDigest(const QList<QByteArray>& contents);

/// Runs qpdf --check on a file; true when it finds no problem. The tool's output goes into output.
bool qpdfCheck(const QString& fileName, QString* output = nullptr);
