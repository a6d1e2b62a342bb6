#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ui {

/// Memory of its own mapping from the kernel, grown with mremap: growing copies nothing, a page is held
/// only once written, and release() gives every page back at once, however the heap stands. A listing of
/// a million lines would otherwise leave the heap's arenas holding most of it after it is cleared.
class MappedBuffer {
public:
    MappedBuffer() = default;
    ~MappedBuffer() { release(); }
    MappedBuffer(const MappedBuffer&) = delete;
    MappedBuffer& operator=(const MappedBuffer&) = delete;

    /// Room for more bytes at the end, valid until the next call; commit() then counts what was written.
    char* room(std::size_t more)
    {
        if (more > m_capacity - m_size)
            growFor(more);
        return m_data + m_size;
    }
    void commit(std::size_t written) { m_size += written; }
    const char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    void release();

private:
    void growFor(std::size_t more);

    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

/// Rising offsets in 32 bits each: the low half of each, and the indexes at which the high half steps up
/// (none below 4 GiB). Each lies less than 4 GiB past the one before it.
class RisingOffsets {
public:
    void append(qint64 value);
    qint64 at(qsizetype index) const
    {
        qint64 high = 0;
        for (const qsizetype step : m_steps) {
            if (step > index)
                break;
            ++high;
        }
        return (high << 32) | reinterpret_cast<const std::uint32_t*>(m_low.data())[index];
    }
    qsizetype size() const { return qsizetype(m_low.size() / sizeof(std::uint32_t)); }
    /// The last index whose offset is at most value; 0 when there is none.
    qsizetype lastAtMost(qint64 value) const;
    void clear();

private:
    MappedBuffer m_low;
    std::vector<qsizetype> m_steps;
    qint64 m_last = 0;
};

/// A listing's lines, held as bytes: a line whose characters all fit Latin-1 in Latin-1, any other in
/// UTF-8, one after the other in one buffer, with where each line starts in the bytes and in the text.
/// The text is read in UTF-16, each line joined to the next by "\n", and every offset counts UTF-16
/// units, as a QString of the whole text would. A line's UTF-16 is made only when it is read. Its
/// encoding needs no mark: a Latin-1 line has as many bytes as UTF-16 units, a UTF-8 line (having a
/// character beyond Latin-1) more.
class ListingText {
public:
    /// Adds one line, which holds no line break and is shorter than 2^30 UTF-16 units (as a laid-out line
    /// must be anyway); a lone surrogate in it reads back as U+FFFD.
    void appendLine(QStringView line);
    void clear();

    qsizetype lineCount() const { return m_byteStarts.size(); }
    /// The length of the whole text in UTF-16 units.
    qsizetype size() const { return m_size; }
    qsizetype lineStart(qsizetype line) const { return m_unitStarts.at(line); }
    qsizetype lineEnd(qsizetype line) const { return line + 1 < lineCount() ? lineStart(line + 1) - 1 : m_size; }
    /// The line holding offset (a line break belongs to the line it ends).
    qsizetype lineOf(qsizetype offset) const { return m_unitStarts.lastAtMost(offset); }

    QString line(qsizetype line) const;
    /// The text from offset from up to to, clamped to the text.
    QString textBetween(qsizetype from, qsizetype to) const;
    /// The whole text.
    QString text() const { return textBetween(0, m_size); }
    /// The UTF-16 unit at offset; "\n" at a line's end, and a null character outside the text.
    QChar at(qsizetype offset) const;

private:
    qint64 byteStart(qsizetype line) const { return m_byteStarts.at(line); }
    qint64 byteEnd(qsizetype line) const
    {
        return line + 1 < lineCount() ? byteStart(line + 1) : qint64(m_bytes.size());
    }
    // The part of one line from its own offset from up to to, appended to out.
    void appendPart(QString& out, qsizetype line, qsizetype from, qsizetype to) const;

    MappedBuffer m_bytes;
    RisingOffsets m_byteStarts;
    RisingOffsets m_unitStarts;
    qsizetype m_size = 0;
};

} // namespace ui
