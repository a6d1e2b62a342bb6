/*
 * Takes PDF files apart so that tests can check them, by two routes. Poppler gives the words,
 * fonts, page sizes and a grey picture of a page, with lengths turned into millimetres; the
 * external qpdf program gives the objects and decoded page contents as JSON, and a structural
 * check. The words from readPdf can go on to pdfLines, and the contents from pdfPageContents to
 * pageContentsDigest. Pages are numbered from one for callers and from zero for Poppler. Failure
 * to load a file or to run qpdf shows as an empty or false result, so callers have to look at it
 * before relying on the rest.
 */
#include "pdftext.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <poppler-document.h>
#include <poppler-font.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// An inch is 25.4 mm or 72 points.
constexpr double MmPerPoint = 25.4 / 72.0;
constexpr double PixelsPerMm = 10.0;
// The share of the font size that lies below the baseline, applied whatever font a word is set in.
constexpr double HelveticaDescent = 0.207;

QString fromUstring(const poppler::ustring& text)
{
    // The byte array carries no terminating zero, so its length has to be passed along.
    const poppler::byte_array utf8 = text.to_utf8();
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QRectF inMm(const poppler::rectf& box)
{
    return {box.x() * MmPerPoint, box.y() * MmPerPoint, box.width() * MmPerPoint, box.height() * MmPerPoint};
}

std::unique_ptr<poppler::document> load(const QString& fileName)
{
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_file(QFile::encodeName(fileName).toStdString()));
    // A file that wants a password still loads, but locked; it is treated like one that could not
    // be loaded.
    if (document != nullptr && document->is_locked())
        document.reset();
    return document;
}

} // namespace

// An empty readPages means the whole document. Otherwise fonts, sizes and words come from the
// listed pages only, while contents.pages still counts them all. The sizes are appended in
// document order, so with pages 2 and 5 listed, page 5 has the second entry.
PdfContents readPdf(const QString& fileName, const QList<int>& readPages)
{
    PdfContents contents;
    const std::unique_ptr<poppler::document> document = load(fileName);
    if (document == nullptr)
        return contents;
    contents.loaded = true;
    document->get_pdf_version(&contents.pdfMajor, &contents.pdfMinor);
    contents.oneColumnLayout = document->page_layout() == poppler::document::one_column;
    for (const std::string& key : document->info_keys())
        contents.infoKeys.append(QString::fromStdString(key));
    contents.creationDate = fromUstring(document->info_key("CreationDate"));
    // Keeps one entry for each combination of name, type and embedding, since the same font can
    // turn up on several pages.
    const auto addFonts = [&contents](const std::vector<poppler::font_info>& fonts) {
        for (const poppler::font_info& font : fonts) {
            const PdfFont read{QString::fromStdString(font.name()), font.type() == poppler::font_info::type1,
                               font.is_embedded()};
            const bool known = std::any_of(contents.fonts.begin(), contents.fonts.end(), [&read](const PdfFont& f) {
                return f.name == read.name && f.type1 == read.type1 && f.embedded == read.embedded;
            });
            if (!known)
                contents.fonts.append(read);
        }
    };
    if (readPages.isEmpty()) {
        addFonts(document->fonts());
    } else {
        // Scanning the fonts copies the file's cross-reference for every page scanned: only the pages read.
        for (const int page : readPages) {
            const std::unique_ptr<poppler::font_iterator> fonts(document->create_font_iterator(page - 1));
            // The iterator starts at the wanted page and next() yields the fonts of one page, so a
            // single call is enough.
            if (fonts != nullptr && fonts->has_next())
                addFonts(fonts->next());
        }
    }
    contents.pages = document->pages();
    for (int index = 0; index < contents.pages; ++index) {
        if (!readPages.isEmpty() && !readPages.contains(index + 1))
            continue;
        const std::unique_ptr<poppler::page> page(document->create_page(index));
        if (page == nullptr)
            continue;
        const QRectF media = inMm(page->page_rect(poppler::media_box));
        contents.pageSizes.append(media.size());
        for (const poppler::text_box& box : page->text_list(poppler::page::text_list_include_font)) {
            const QRectF area = inMm(box.bbox());
            const double size = box.get_font_size();
            // Heights grow downwards, so taking the descent from the bottom edge moves up to the
            // baseline. For 12-point text that is 0.207 * 12 * 25.4 / 72, about 0.88 mm.
            contents.words.append({index + 1, fromUstring(box.text()), area,
                                   area.bottom() - HelveticaDescent * size * MmPerPoint,
                                   QString::fromStdString(box.get_font_name()), size});
        }
    }
    return contents;
}

// Puts the words in reading order, then joins neighbours into lines. A gap of maxGapMm or more
// starts a new line even at the same height, which keeps table columns apart.
QList<PdfLine> pdfLines(const QList<PdfWord>& words, double maxGapMm)
{
    QList<PdfWord> sorted = words;
    std::stable_sort(sorted.begin(), sorted.end(), [](const PdfWord& a, const PdfWord& b) {
        if (a.page != b.page)
            return a.page < b.page;
        // Bottom edges at 50.0 and 50.1 mm count as the same height, so the left edges decide
        // between them.
        if (std::abs(a.box.bottom() - b.box.bottom()) > 0.2)
            return a.box.bottom() < b.box.bottom();
        return a.box.left() < b.box.left();
    });
    QList<PdfLine> lines;
    for (const PdfWord& word : sorted) {
        if (!lines.isEmpty()) {
            PdfLine& last = lines.last();
            // With a maxGapMm of 2 and a line that ends at 40 mm, a word at 41.5 joins it and one
            // at 42 does not. Words that overlap give a negative gap and join as well.
            if (last.page == word.page && std::abs(last.box.bottom() - word.box.bottom()) <= 0.2 &&
                word.box.left() - last.box.right() < maxGapMm) {
                last.text += QLatin1Char(' ') + word.text;
                last.box = last.box.united(word.box);
                continue;
            }
        }
        // The baseline and font of a line are those of its first word; words that join later
        // change only the text and the box.
        lines.append({word.page, word.text, word.box, word.baseline, word.font});
    }
    return lines;
}

// Gives 0 for white and 1 for black, so a grey value of 51 gives 0.8. A point outside the picture
// counts as white.
double PdfRaster::darkness(double xMm, double yMm) const
{
    // Rounds down before the cast, because the cast alone rounds towards zero: -0.05 mm would land
    // in column 0 instead of falling outside.
    const int column = static_cast<int>(std::floor(xMm * PixelsPerMm));
    const int row = static_cast<int>(std::floor(yMm * PixelsPerMm));
    if (column < 0 || row < 0 || column >= width || row >= height)
        return 0.0;
    // char may be signed, in which case white, 255, would be read as -1 without the cast.
    return 1.0 - static_cast<unsigned char>(grey[row * width + column]) / 255.0;
}

PdfRaster renderPdfPage(const QString& fileName, int page)
{
    PdfRaster raster;
    const std::unique_ptr<poppler::document> document = load(fileName);
    if (document == nullptr)
        return raster;
    const std::unique_ptr<poppler::page> source(document->create_page(page - 1));
    if (source == nullptr)
        return raster;
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_gray8);
    // Ten pixels to the millimetre make 254 to the inch.
    const double dpi = PixelsPerMm * 25.4;
    const poppler::image image = renderer.render_page(source.get(), dpi, dpi);
    if (!image.is_valid())
        return raster;
    raster.width = image.width();
    raster.height = image.height();
    raster.grey.reserve(static_cast<qsizetype>(raster.width) * raster.height);
    // Rows in Poppler's image can be padded to bytes_per_row. Only the pixels are copied, because
    // darkness finds a pixel at row * width + column.
    for (int row = 0; row < raster.height; ++row)
        raster.grey.append(image.const_data() + static_cast<qsizetype>(row) * image.bytes_per_row(), raster.width);
    return raster;
}

QJsonObject qpdfObjects(const QString& fileName)
{
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--json=2"), QStringLiteral("--json-key=qpdf"), fileName});
    // The wait also fails when qpdf could not be started, so a missing program gives an empty
    // object. The limit is one minute.
    if (!qpdf.waitForFinished(60000) || qpdf.exitStatus() != QProcess::NormalExit || qpdf.exitCode() != 0)
        return {};
    // The document is {"qpdf": [header, objects]}.
    return QJsonDocument::fromJson(qpdf.readAllStandardOutput())
        .object()
        .value(QStringLiteral("qpdf"))
        .toArray()
        .at(1)
        .toObject();
}

// Gives one entry per page, its content streams decoded and joined in their order. A single stream
// that cannot be decoded empties the whole result, so a caller never gets only some of the pages.
QList<QByteArray> pdfPageContents(const QString& fileName)
{
    QProcess qpdf;
    // Both keys are needed: "pages" lists the references to each page's streams and "qpdf" holds
    // the objects they point to. Inline stream data comes as base64.
    qpdf.start(QStringLiteral("qpdf"),
               {QStringLiteral("--json=2"), QStringLiteral("--json-key=pages"), QStringLiteral("--json-key=qpdf"),
                QStringLiteral("--json-stream-data=inline"), QStringLiteral("--decode-level=generalized"), fileName});
    if (!qpdf.waitForFinished(60000) || qpdf.exitStatus() != QProcess::NormalExit || qpdf.exitCode() != 0)
        return {};
    const QJsonObject document = QJsonDocument::fromJson(qpdf.readAllStandardOutput()).object();
    const QJsonObject objects = document.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    QList<QByteArray> contents;
    for (const QJsonValue& page : document.value(QStringLiteral("pages")).toArray()) {
        QByteArray content;
        for (const QJsonValue& part : page.toObject().value(QStringLiteral("contents")).toArray()) {
            // A reference such as "7 0 R" is found under the key "obj:7 0 R".
            const QJsonObject stream = objects.value(QStringLiteral("obj:") + part.toString())
                                           .toObject()
                                           .value(QStringLiteral("stream"))
                                           .toObject();
            // qpdf leaves the filter in the dictionary of a stream it could not decode.
            if (!stream.value(QStringLiteral("dict")).toObject().value(QStringLiteral("/Filter")).isUndefined())
                return {};
            content += QByteArray::fromBase64(stream.value(QStringLiteral("data")).toString().toLatin1());
        }
        contents.append(content);
    }
    return contents;
}

QByteArray pageContentsDigest(const QList<QByteArray>& contents)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const QByteArray& content : contents) {
        digest.addData(content);
        // The zero byte after each page makes the page breaks count: "ab", "c" and "a", "bc" would
        // otherwise give the same digest. The length is given because the literal would end at its
        // zero.
        digest.addData(QByteArrayView("\0", 1));
    }
    return digest.result().toHex();
}

bool qpdfCheck(const QString& fileName, QString* output)
{
    QProcess qpdf;
    // Errors and the normal report end up in one text, in the order in which they arrive.
    qpdf.setProcessChannelMode(QProcess::MergedChannels);
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), fileName});
    const bool finished = qpdf.waitForFinished(60000);
    // Filled before the verdict, so the caller also has the text of a failed check; a null pointer
    // means that it is not wanted.
    if (output != nullptr)
        *output = QString::fromLocal8Bit(qpdf.readAll());
    return finished && qpdf.exitStatus() == QProcess::NormalExit && qpdf.exitCode() == 0;
}
