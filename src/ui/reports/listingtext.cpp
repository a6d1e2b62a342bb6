/*
 * Keeps a growing text in memory mapped straight from the kernel and hands back pieces of it as
 * UTF-16. Appending records where a line starts in bytes and in UTF-16 units, under the same index
 * in both lists, then writes its bytes. Reading goes the other way: a binary search over the unit
 * starts finds the line, and comparing its byte count with its unit count picks the decoding.
 */
#include "ui/reports/listingtext.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace ui {

namespace {
// The first mapping: a few pages, so a short listing holds little; each growth then doubles it, which
// costs only addresses until the pages are written.
constexpr std::size_t firstMapping = std::size_t(64) << 10;

std::size_t pageSize()
{
    static const std::size_t size = std::size_t(sysconf(_SC_PAGESIZE));
    return size;
}

bool fitsLatin1(QStringView text)
{
    // Any unit beyond Latin-1 leaves a high bit set, so one test after the loop is enough: 0xE9
    // and 0x20AC combine to 0x20ED, which does not fit.
    char16_t all = 0;
    for (const QChar c : text)
        all |= c.unicode();
    return all < 0x100;
}
} // namespace

void MappedBuffer::growFor(std::size_t more)
{
    const std::size_t page = pageSize();
    std::size_t wanted = std::max({m_size + more, m_capacity * 2, firstMapping});
    // Rounded up to whole pages: with pages of 4096, 70000 becomes 73728.
    wanted = (wanted + page - 1) / page * page;
    // The mapping may move, so pointers taken from room() or data() before a growth are stale
    // after it.
    void* grown = m_data ? mremap(m_data, m_capacity, wanted, MREMAP_MAYMOVE)
                         : mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (grown == MAP_FAILED)
        qBadAlloc();
    m_data = static_cast<char*>(grown);
    m_capacity = wanted;
}

void MappedBuffer::release()
{
    if (m_data)
        munmap(m_data, m_capacity);
    m_data = nullptr;
    m_size = m_capacity = 0;
}

void RisingOffsets::append(qint64 value)
{
    // Tested before the low half is written, while size() is still the new value's index. One
    // entry stands for one step of the high half.
    if (size() > 0 && (value >> 32) != (m_last >> 32))
        m_steps.push_back(size());
    m_last = value;
    *reinterpret_cast<std::uint32_t*>(m_low.room(sizeof(std::uint32_t))) = std::uint32_t(value);
    m_low.commit(sizeof(std::uint32_t));
}

qsizetype RisingOffsets::lastAtMost(qint64 value) const
{
    const qsizetype count = size();
    if (count == 0)
        return 0;
    const auto high = qsizetype(value >> 32);
    if (high > qsizetype(m_steps.size()))
        return count - 1;
    const auto* low = reinterpret_cast<const std::uint32_t*>(m_low.data());
    const qsizetype begin = high > 0 ? m_steps[size_t(high - 1)] : 0;
    const qsizetype end = high < qsizetype(m_steps.size()) ? m_steps[size_t(high)] : count;
    // Within one high half the low halves rise, so they can be searched alone. For starts 0, 5, 9
    // and value 7 the search stops at index 2 and the answer is 1. With nothing small enough in
    // this run, the answer is the last index of the run before.
    const auto* after = std::upper_bound(low + begin, low + end, std::uint32_t(value));
    return std::max<qsizetype>(0, qsizetype(after - low) - 1);
}

void RisingOffsets::clear()
{
    m_low.release();
    // Swapping with an empty vector frees the storage, which clear() would keep.
    std::vector<qsizetype>().swap(m_steps);
    m_last = 0;
}

void ListingText::appendLine(QStringView line)
{
    // Counted before the start is recorded: "ab" and "c" start at 0 and 3.
    if (lineCount() > 0)
        ++m_size; // the line break before it
    m_byteStarts.append(qint64(m_bytes.size()));
    m_unitStarts.append(m_size);
    m_size += line.size();
    // Straight into the buffer, in UTF-8 first: an ASCII line (most of them) is then written in one pass,
    // and its bytes are its Latin-1 too. A line beyond ASCII that fits Latin-1 is written over in Latin-1,
    // fewer bytes and quicker to read back; scanning every line for that first took longer than this.
    QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // This worst case for UTF-8 also covers the Latin-1 rewrite below, which needs no more room.
    char* to = m_bytes.room(std::size_t(utf8.requiredSpace(line.size())));
    char* end = utf8.appendToBuffer(to, line);
    if (end - to != line.size() && fitsLatin1(line)) {
        QStringEncoder latin1(QStringConverter::Latin1, QStringConverter::Flag::Stateless);
        end = latin1.appendToBuffer(to, line);
    }
    m_bytes.commit(std::size_t(end - to));
}

void ListingText::clear()
{
    m_bytes.release();
    m_byteStarts.clear();
    m_unitStarts.clear();
    m_size = 0;
}

void ListingText::appendPart(QString& out, qsizetype line, qsizetype from, qsizetype to) const
{
    const qint64 start = byteStart(line);
    const qint64 bytes = byteEnd(line) - start;
    const qsizetype units = lineEnd(line) - lineStart(line);
    const char* data = m_bytes.data() + start;
    if (bytes == units) {
        out += QLatin1String(data + from, to - from);
    } else if (from == 0 && to == units) {
        const qsizetype before = out.size();
        out.resize(before + units);
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QChar* end = decoder.appendToBuffer(out.data() + before, QByteArrayView(data, bytes));
        out.truncate(end - out.constData());
    } else {
        // UTF-8 bytes can't be indexed by UTF-16 unit, so the line is decoded whole and then cut.
        out += QStringView(QString::fromUtf8(data, bytes)).mid(from, to - from);
    }
}

QString ListingText::line(qsizetype line) const
{
    if (line < 0 || line >= lineCount())
        return {};
    const qint64 start = byteStart(line);
    const qint64 bytes = byteEnd(line) - start;
    const char* data = m_bytes.data() + start;
    if (bytes == lineEnd(line) - lineStart(line))
        return QString::fromLatin1(data, bytes);
    return QString::fromUtf8(data, bytes);
}

QString ListingText::textBetween(qsizetype from, qsizetype to) const
{
    from = std::clamp<qsizetype>(from, 0, m_size);
    // A range given backwards becomes empty.
    to = std::clamp<qsizetype>(to, from, m_size);
    QString out;
    if (from == to)
        return out;
    out.reserve(to - from);
    // For "ab" and "cd", the range 1 to 4 takes "b", then the break and "c".
    for (qsizetype line = lineOf(from); line < lineCount() && lineStart(line) < to; ++line) {
        const qsizetype start = lineStart(line);
        if (start > from)
            out += u'\n';
        appendPart(out, line, std::max(from, start) - start, std::min(to, lineEnd(line)) - start);
    }
    // A range that ends just past a line break takes it.
    const qsizetype last = to - 1;
    if (lineEnd(lineOf(last)) == last)
        out += u'\n';
    return out;
}

QChar ListingText::at(qsizetype offset) const
{
    if (offset < 0 || offset >= m_size)
        return {};
    const qsizetype line = lineOf(offset);
    const qsizetype inLine = offset - lineStart(line);
    // The break is not stored, so it must be answered before the bytes are read.
    if (offset == lineEnd(line))
        return u'\n';
    const qint64 start = byteStart(line);
    if (byteEnd(line) - start == lineEnd(line) - lineStart(line))
        return QLatin1Char(m_bytes.data()[start + inLine]);
    return this->line(line).at(inLine);
}

} // namespace ui
