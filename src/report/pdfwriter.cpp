#include "report/pdfwriter.h"

#include "store/filewrite.h"

#include <QLibrary>
#include <QSaveFile>

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace report {

namespace {

constexpr float PageWidth = 595.28f;
constexpr float PageHeight = 841.89f;
constexpr float RealLimit = 32767.0f;
// A node of the page tree holds at most this many kids, so no array grows with the document.
constexpr std::size_t KidsPerNode = 64;
// Deflate's fastest level: the page content is short, repetitive text, and the time counts more than the
// last few percent of size.
constexpr int CompressionLevel = 1;
// Packing is split over this many threads at most: with four, the pages are packed faster than they are drawn.
constexpr unsigned MostPackingThreads = 4;
// Pages drawn but not yet written, for each packing thread: drawing waits when the writing falls this far
// behind. A packing thread is woken only once a few pages are waiting, not for every page.
constexpr std::size_t PagesQueuedPerThread = 16;
constexpr std::size_t PagesToWake = 8;
// The file is written in pieces of about this size.
constexpr std::size_t WriteSize = 64 * 1024;

// Object numbers fixed at the start; the catalog is written last, once the root of the page tree is known.
constexpr int CatalogObject = 1;
constexpr int InfoObject = 2;
constexpr std::array<int, 2> FontObjects = {3, 4};
constexpr std::array<const char*, 2> FontNames = {"Helvetica", "Helvetica-Bold"};

// Bytes a string writes as an octal escape: the delimiters, the backslash, everything outside printable
// ASCII, and the characters that start names, comments and other tokens.
constexpr std::array<bool, 256> escapeTable()
{
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = c < 0x20 || c > 0x7e;
    for (const char c : {'\\', '%', '#', '/', '(', ')', '<', '>', '[', ']', '{', '}'})
        table[static_cast<unsigned char>(c)] = true;
    return table;
}
constexpr std::array<bool, 256> NeedsEscape = escapeTable();

// Writes the digits of value ending just before end; gives where they start.
char* digitsBefore(char* end, quint64 value)
{
    do {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return end;
}

void appendInt(std::string& out, qint64 value)
{
    char digits[24];
    char* end = digits + sizeof digits;
    const bool negative = value < 0;
    char* p = digitsBefore(end, negative ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value));
    if (negative)
        *--p = '-';
    out.append(p, static_cast<std::size_t>(end - p));
}

// The integer part is taken with a margin of half the last decimal and the fraction is cut at five
// decimals, computed in single precision, with trailing zeros dropped: the numbers read exactly as the
// earlier writer gave them. Writes them into text (at least 24 bytes) and gives their length.
std::size_t formatReal(float value, char* text)
{
    if (!(value == value))
        value = 0;
    value = std::clamp(value, -RealLimit, RealLimit);
    const bool negative = value < 0;
    if (negative)
        value = -value;
    const qint32 whole = static_cast<qint32>(static_cast<double>(value) + 0.000005);
    qint32 fraction = static_cast<qint32>(
        static_cast<float>(static_cast<double>(value - static_cast<float>(whole)) + 0.000005) * 100000.0f);
    fraction = std::max(fraction, 0);
    char wholeDigits[12];
    char* const wholeEnd = wholeDigits + sizeof wholeDigits;
    const char* first = digitsBefore(wholeEnd, static_cast<quint64>(whole));
    char* at = text;
    if (negative)
        *at++ = '-';
    while (first != wholeEnd)
        *at++ = *first++;
    char digits[5];
    for (int i = 4; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    int kept = 5;
    while (kept > 0 && digits[kept - 1] == '0')
        --kept;
    if (kept > 0) {
        *at++ = '.';
        for (int i = 0; i < kept; ++i)
            *at++ = digits[i];
    }
    return static_cast<std::size_t>(at - text);
}

void appendReal(std::string& out, float value)
{
    char text[24];
    out.append(text, formatReal(value, text));
}

// The text of the numbers written last: the cells of a row share their baseline and a column its left
// edge, so most coordinates on a page repeat one written just before.
class RecentReals {
public:
    void append(std::string& out, float value)
    {
        quint32 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (Entry& entry : m_entries) {
            if (entry.length > 0 && entry.bits == bits) {
                out.append(entry.text, entry.length);
                return;
            }
        }
        Entry& entry = m_entries[m_next];
        m_next = (m_next + 1) % m_entries.size();
        entry.bits = bits;
        entry.length = formatReal(value, entry.text);
        out.append(entry.text, entry.length);
    }

private:
    struct Entry {
        quint32 bits = 0;
        std::size_t length = 0;
        char text[24];
    };
    std::array<Entry, 4> m_entries{};
    std::size_t m_next = 0;
};

void appendPoint(std::string& out, float x, float y, const char* op)
{
    appendReal(out, x);
    out.push_back(' ');
    appendReal(out, y);
    out.append(op);
}

// Ten digits, zero-padded, as a cross-reference entry gives an offset.
void appendOffset(std::string& out, qint64 value)
{
    char digits[10];
    for (int i = 9; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(digits, 10);
}

void appendTwoDigits(std::string& out, int value)
{
    out.push_back(static_cast<char>('0' + value / 10 % 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

void appendReference(std::string& out, int number)
{
    appendInt(out, number);
    out.append(" 0 R");
}

// libdeflate is opened when the first PDF is packed rather than linked, so the window's start does not map
// and relocate it before main. Missing, no packer is ready and the document fails as on any packing failure.
struct DeflateCalls {
    decltype(&libdeflate_alloc_compressor) alloc = nullptr;
    decltype(&libdeflate_free_compressor) free = nullptr;
    decltype(&libdeflate_zlib_compress_bound) bound = nullptr;
    decltype(&libdeflate_zlib_compress) compress = nullptr;

    bool found() const { return alloc && free && bound && compress; }
};

template <typename Function> void resolve(QLibrary& library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
}

const DeflateCalls& deflateCalls()
{
    static const DeflateCalls calls = [] {
        DeflateCalls found;
        // Never unloaded: the QLibrary going leaves the library loaded.
        QLibrary library(QStringLiteral("deflate"), 0);
        if (!library.load())
            return found;
        resolve(library, "libdeflate_alloc_compressor", found.alloc);
        resolve(library, "libdeflate_free_compressor", found.free);
        resolve(library, "libdeflate_zlib_compress_bound", found.bound);
        resolve(library, "libdeflate_zlib_compress", found.compress);
        return found;
    }();
    return calls;
}

// Compresses a page's content as a FlateDecode stream (zlib's format, by libdeflate: for these pages it takes
// half zlib's time at its fastest level, and packs them a little smaller); each packing thread has one.
class Packer {
public:
    Packer() : m_deflate(deflateCalls()), m_compressor(m_deflate.found() ? m_deflate.alloc(CompressionLevel) : nullptr)
    {
    }
    ~Packer()
    {
        if (m_compressor != nullptr)
            m_deflate.free(m_compressor);
    }
    Packer(const Packer&) = delete;
    Packer& operator=(const Packer&) = delete;

    bool isReady() const { return m_compressor != nullptr; }
    /// Gives the packed size, 0 when it failed.
    std::size_t pack(const std::string& content, std::vector<unsigned char>& packed)
    {
        const std::size_t bound = m_deflate.bound(m_compressor, content.size());
        // Grown only: a vector that shrank and grew again would clear its bytes for every page.
        if (packed.size() < bound)
            packed.resize(bound);
        return m_deflate.compress(m_compressor, content.data(), content.size(), packed.data(), packed.size());
    }

private:
    const DeflateCalls& m_deflate;
    libdeflate_compressor* m_compressor;
};

// A drawn page on its way to the file: its operators, then packed; the resource name of each face in the
// order the page first uses it (0 when it does not); its place in the document, from 0.
struct Page {
    std::string content;
    std::vector<unsigned char> packed;
    std::size_t packedSize = 0;
    std::array<int, 2> localName{};
    int localNames = 0;
    qint64 number = 0;
};

} // namespace

int PdfWriter::packingThreadsByCores()
{
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1U, MostPackingThreads));
}

// The drawing thread hands each page to the queue; whichever packing thread is free packs it. Pages are
// written in their order by one packing thread at a time: the one that packs the next page to be written
// writes it, and every page after it that is packed by then, while the others pack on.
struct PdfWriter::State {
    // Owned by the thread that holds the writing turn (writerBusy) while the threads run, and by the drawing
    // thread before and after.
    QSaveFile file;
    qint64 written = 0;
    // Where each object starts in the file, by object number; 0 while it is reserved but not written.
    std::vector<qint64> offsets{0};
    // Object numbers of every page and of the nodes of the page tree's lowest level, 64 pages each.
    std::vector<int> pages;
    std::vector<int> leaves;
    // Bytes not yet written: pages go out in writes of a good size rather than one each.
    std::string out;

    std::atomic<bool> failed = false;

    // Owned by the drawing thread.
    Page page;
    RecentReals recentX;
    RecentReals recentY;
    bool pageOpen = false;
    int pagesBegun = 0;
    std::size_t inFlightLimit = 0;

    // Shared, under the lock: pages to pack, packed pages waiting for their turn to be written (each at its
    // number modulo inFlightLimit), and emptied pages handed back for the next ones.
    std::mutex lock;
    std::condition_variable work;
    std::condition_variable room;
    std::deque<Page> queued;
    std::vector<Page> packed;
    std::vector<char> isPacked;
    std::vector<Page> spare;
    std::size_t inFlight = 0; // handed over and not yet written
    qint64 nextToWrite = 0;
    int idle = 0;
    bool writerBusy = false;
    bool closing = false;
    bool drawingWaits = false;
    std::vector<std::thread> packing;

    explicit State(const QString& fileName) : file(fileName) {}

    int reserve()
    {
        offsets.push_back(0);
        return static_cast<int>(offsets.size() - 1);
    }
    void write(const std::string& bytes)
    {
        if (failed.load(std::memory_order_relaxed))
            return;
        if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
            failed = true;
            return;
        }
        written += static_cast<qint64>(bytes.size());
    }
    void flushOut()
    {
        write(out);
        out.clear();
    }
    void beginObject(int number)
    {
        offsets[static_cast<std::size_t>(number)] = written + static_cast<qint64>(out.size());
        appendInt(out, number);
        out.append(" 0 obj\n");
    }
    void startPacking(int threads);
    void writeHead(const QDateTime& created);
    void packLoop();
    void writeTurn(std::unique_lock<std::mutex>& held);
    void writePage(const Page& done);
    void submitPage();
    void stopPacking();
    int writePageTree();
    void writeEnd(int root);
};

void PdfWriter::State::writeHead(const QDateTime& created)
{
    out = "%PDF-1.3\n%\xB7\xBE\xAD\xAA\n";
    beginObject(InfoObject);
    out.append("<<\n/CreationDate (D:");
    const QDate day = created.date();
    const QTime time = created.time();
    const int offsetMinutes = created.offsetFromUtc() / 60;
    appendTwoDigits(out, day.year() / 100);
    appendTwoDigits(out, day.year());
    for (const int part : {day.month(), day.day(), time.hour(), time.minute(), time.second()})
        appendTwoDigits(out, part);
    out.push_back(offsetMinutes < 0 ? '-' : '+');
    appendTwoDigits(out, std::abs(offsetMinutes) / 60);
    out.push_back('\'');
    appendTwoDigits(out, std::abs(offsetMinutes) % 60);
    out.append("')\n>>\nendobj\n");
    for (std::size_t face = 0; face < FontObjects.size(); ++face) {
        beginObject(FontObjects[face]);
        out.append("<<\n/Type /Font\n/BaseFont /");
        out.append(FontNames[face]);
        out.append("\n/Subtype /Type1\n/Encoding /WinAnsiEncoding\n>>\nendobj\n");
    }
}

void PdfWriter::State::startPacking(int threads)
{
    // Enough pages on their way for each thread to have some, and few enough that memory stays flat.
    inFlightLimit = PagesQueuedPerThread * static_cast<std::size_t>(threads);
    packed.resize(inFlightLimit);
    isPacked.assign(inFlightLimit, 0);
    packing.reserve(static_cast<std::size_t>(threads));
    // A thread the system will not start leaves fewer to share the pages, and none fails the document.
    try {
        for (int thread = 0; thread < threads; ++thread)
            packing.emplace_back([this] { packLoop(); });
    } catch (const std::system_error&) {
        if (packing.empty())
            failed = true;
    }
}

void PdfWriter::State::packLoop()
{
    Packer packer;
    if (!packer.isReady())
        failed = true;
    std::unique_lock<std::mutex> held(lock);
    while (true) {
        ++idle;
        work.wait(held, [this] { return closing || !queued.empty(); });
        --idle;
        if (queued.empty())
            return;
        Page done = std::move(queued.front());
        queued.pop_front();
        held.unlock();
        // After a failure (or when the document is given up) the pages only go round to be reused.
        if (!failed.load(std::memory_order_relaxed)) {
            done.packedSize = packer.pack(done.content, done.packed);
            if (done.packedSize == 0)
                failed = true;
        }
        held.lock();
        const std::size_t slot = static_cast<std::size_t>(done.number) % inFlightLimit;
        packed[slot] = std::move(done);
        isPacked[slot] = 1;
        if (!writerBusy)
            writeTurn(held);
    }
}

// Writes the packed pages that are next in order, until the next one is still being packed; called and
// left with the lock held, which is let go while a page is written.
void PdfWriter::State::writeTurn(std::unique_lock<std::mutex>& held)
{
    writerBusy = true;
    while (true) {
        const std::size_t slot = static_cast<std::size_t>(nextToWrite) % inFlightLimit;
        if (!isPacked[slot])
            break;
        Page done = std::move(packed[slot]);
        isPacked[slot] = 0;
        held.unlock();
        writePage(done);
        done.content.clear();
        held.lock();
        spare.push_back(std::move(done));
        ++nextToWrite;
        --inFlight;
        if (drawingWaits && inFlight <= inFlightLimit / 2)
            room.notify_one();
    }
    writerBusy = false;
}

void PdfWriter::State::writePage(const Page& done)
{
    if (failed.load(std::memory_order_relaxed))
        return;
    const int pageObject = reserve();
    const int contentObject = reserve();
    if (pages.size() % KidsPerNode == 0)
        leaves.push_back(reserve());
    pages.push_back(pageObject);

    beginObject(pageObject);
    out.append("<<\n/Type /Page\n/MediaBox [ 0 0 ");
    appendPoint(out, PageWidth, PageHeight, " ]\n/Contents ");
    appendReference(out, contentObject);
    out.append("\n/Resources <<\n/ProcSet [ /PDF /Text /ImageB /ImageC /ImageI ]\n");
    if (done.localNames > 0) {
        out.append("/Font <<\n");
        for (int name = 1; name <= done.localNames; ++name) {
            for (std::size_t face = 0; face < done.localName.size(); ++face) {
                if (done.localName[face] != name)
                    continue;
                out.append("/F");
                appendInt(out, name);
                out.push_back(' ');
                appendReference(out, FontObjects[face]);
                out.push_back('\n');
            }
        }
        out.append(">>\n");
    }
    out.append(">>\n/Parent ");
    appendReference(out, leaves.back());
    out.append("\n>>\nendobj\n");
    beginObject(contentObject);
    out.append("<<\n/Length ");
    appendInt(out, static_cast<qint64>(done.packedSize));
    out.append("\n/Filter /FlateDecode\n>>\nstream\r\n");
    out.append(reinterpret_cast<const char*>(done.packed.data()), done.packedSize);
    out.append("\nendstream\nendobj\n");
    if (out.size() >= WriteSize)
        flushOut();
}

void PdfWriter::State::submitPage()
{
    if (!pageOpen)
        return;
    pageOpen = false;
    // Without a file, or after a failure, there is nothing to write the page to.
    if (packing.empty() || failed.load(std::memory_order_relaxed)) {
        page.content.clear();
        page.localName = {};
        page.localNames = 0;
        return;
    }
    page.number = pagesBegun - 1;
    std::unique_lock<std::mutex> held(lock);
    // Once the writing has fallen behind, drawing waits until it has caught up half-way, so that the two
    // threads do not wake each other for every page.
    if (inFlight >= inFlightLimit) {
        drawingWaits = true;
        room.wait(held, [this] { return inFlight <= inFlightLimit / 2; });
        drawingWaits = false;
    }
    queued.push_back(std::move(page));
    ++inFlight;
    page = Page{};
    if (!spare.empty()) {
        page = std::move(spare.back());
        spare.pop_back();
        page.localName = {};
        page.localNames = 0;
    }
    // A thread is woken only once a few pages wait, not for every page: one that is awake takes the
    // next page without being told.
    if (idle > 0 && queued.size() >= PagesToWake)
        work.notify_one();
}

void PdfWriter::State::stopPacking()
{
    {
        const std::lock_guard<std::mutex> held(lock);
        closing = true;
    }
    work.notify_all();
    for (std::thread& thread : packing)
        thread.join();
    packing.clear();
}

// The tree is built from its leaves up; each level's nodes take at most 64 of the level below. Gives the
// root's object number.
int PdfWriter::State::writePageTree()
{
    struct Node {
        int object = 0;
        int parent = 0;
        qint64 count = 0;
        std::vector<int> kids;
    };
    std::vector<std::vector<Node>> levels(1);
    for (std::size_t leaf = 0; leaf < leaves.size(); ++leaf) {
        Node node;
        node.object = leaves[leaf];
        const std::size_t first = leaf * KidsPerNode;
        const std::size_t last = std::min(pages.size(), first + KidsPerNode);
        node.kids.assign(pages.begin() + static_cast<std::ptrdiff_t>(first),
                         pages.begin() + static_cast<std::ptrdiff_t>(last));
        node.count = static_cast<qint64>(last - first);
        levels[0].push_back(std::move(node));
    }
    // A document without pages still needs a (childless) root.
    if (levels[0].empty())
        levels[0].push_back(Node{reserve(), 0, 0, {}});
    while (levels.back().size() > 1) {
        std::vector<Node>& below = levels.back();
        std::vector<Node> above;
        for (std::size_t i = 0; i < below.size(); ++i) {
            if (i % KidsPerNode == 0)
                above.push_back(Node{reserve(), 0, 0, {}});
            below[i].parent = above.back().object;
            above.back().kids.push_back(below[i].object);
            above.back().count += below[i].count;
        }
        levels.push_back(std::move(above));
    }

    for (const std::vector<Node>& level : levels) {
        for (const Node& node : level) {
            out.clear();
            beginObject(node.object);
            out.append("<<\n/Type /Pages\n/Kids [ ");
            for (const int kid : node.kids) {
                appendReference(out, kid);
                out.push_back(' ');
            }
            out.append("]\n/Count ");
            appendInt(out, node.count);
            if (node.parent != 0) {
                out.append("\n/Parent ");
                appendReference(out, node.parent);
            }
            out.append("\n>>\nendobj\n");
            write(out);
        }
    }
    return levels.back().front().object;
}

void PdfWriter::State::writeEnd(int root)
{
    out.clear();
    beginObject(CatalogObject);
    out.append("<<\n/Type /Catalog\n/Pages ");
    appendReference(out, root);
    out.append("\n/PageLayout /OneColumn\n");
    if (!pages.empty()) {
        out.append("/OpenAction [ ");
        appendReference(out, pages.front());
        out.append(" /FitH ");
        appendReal(out, PageHeight);
        out.append(" ]\n");
    }
    out.append(">>\nendobj\n");

    const qint64 xref = written + static_cast<qint64>(out.size());
    out.append("xref\n0 ");
    appendInt(out, static_cast<qint64>(offsets.size()));
    out.append("\n0000000000 65535 f\r\n");
    for (std::size_t object = 1; object < offsets.size(); ++object) {
        appendOffset(out, offsets[object]);
        out.append(" 00000 n\r\n");
        // Written in pieces, so a large table is never held whole.
        if (out.size() > 65536) {
            write(out);
            out.clear();
        }
    }
    out.append("trailer\n<<\n/Root ");
    appendReference(out, CatalogObject);
    out.append("\n/Info ");
    appendReference(out, InfoObject);
    out.append("\n/Size ");
    appendInt(out, static_cast<qint64>(offsets.size()));
    out.append("\n>>\nstartxref\n");
    appendInt(out, xref);
    out.append("\n%%EOF\n");
    write(out);
}

PdfWriter::PdfWriter(const QString& fileName, const QDateTime& created, int packingThreads)
    : m_state(std::make_unique<State>(fileName))
{
    State& s = *m_state;
    // The catalog, the information dictionary and the two fonts.
    for (int object = 0; object < 4; ++object)
        s.reserve();
    if (!store::openWhole(s.file)) {
        s.failed = true;
        return;
    }
    s.writeHead(created);
    s.startPacking(packingThreads > 0 ? packingThreads : packingThreadsByCores());
}

PdfWriter::~PdfWriter()
{
    State& s = *m_state;
    // Given up: the pages still queued are only handed round, and the threads end.
    s.failed = true;
    s.stopPacking();
    // A QSaveFile that is not committed removes its temporary file.
}

bool PdfWriter::isValid() const
{
    return !m_state->failed.load(std::memory_order_relaxed);
}

void PdfWriter::beginPage(float lineWidth)
{
    State& s = *m_state;
    s.submitPage();
    s.pageOpen = true;
    ++s.pagesBegun;
    appendReal(s.page.content, lineWidth);
    s.page.content.append(" w\n");
}

int PdfWriter::pageCount() const
{
    return m_state->pagesBegun;
}

void PdfWriter::moveTo(float x, float y)
{
    appendPoint(m_state->page.content, x, y, " m\n");
}

void PdfWriter::lineTo(float x, float y)
{
    appendPoint(m_state->page.content, x, y, " l\n");
}

void PdfWriter::stroke()
{
    m_state->page.content.append("S\n");
}

void PdfWriter::beginText()
{
    m_state->page.content.append("BT\n");
}

void PdfWriter::setFont(Font font, float sizePoints)
{
    Page& page = m_state->page;
    int& name = page.localName[static_cast<std::size_t>(font)];
    if (name == 0)
        name = ++page.localNames;
    page.content.append("/F");
    appendInt(page.content, name);
    page.content.push_back(' ');
    appendReal(page.content, sizePoints);
    page.content.append(" Tf\n");
}

void PdfWriter::moveTextPos(float x, float y)
{
    State& s = *m_state;
    s.recentX.append(s.page.content, x);
    s.page.content.push_back(' ');
    s.recentY.append(s.page.content, y);
    s.page.content.append(" Td\n");
}

void PdfWriter::showText(const char* bytes, qsizetype length)
{
    std::string& out = m_state->page.content;
    out.push_back('(');
    qsizetype plain = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (!NeedsEscape[c])
            continue;
        out.append(bytes + plain, static_cast<std::size_t>(i - plain));
        const char octal[4] = {'\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
                               static_cast<char>('0' + (c & 7))};
        out.append(octal, 4);
        plain = i + 1;
    }
    out.append(bytes + plain, static_cast<std::size_t>(length - plain));
    out.append(") Tj\n");
}

void PdfWriter::endText()
{
    m_state->page.content.append("ET\n");
}

void PdfWriter::appendOperators(const char* bytes, qsizetype length)
{
    m_state->page.content.append(bytes, static_cast<std::size_t>(length));
}

bool PdfWriter::commit()
{
    State& s = *m_state;
    s.submitPage();
    s.stopPacking();
    s.flushOut();
    if (s.failed) {
        (void)store::commitWhole(s.file, false);
        return false;
    }
    const int root = s.writePageTree();
    s.writeEnd(root);
    return store::commitWhole(s.file, !s.failed);
}

} // namespace report
