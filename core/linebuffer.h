#pragma once
// The received bytes of one connection, cut into lines at CR. Pure: it knows
// nothing of sockets or windows.
//
// Bytes are appended as they arrive; complete lines are taken from a read
// offset, and the taken part is dropped once per arrival (compact), so a burst
// costs time in proportion to its length. Each byte is searched for CR once:
// the end of the last complete line is remembered when the bytes arrive.
//
// A line longer than the limit is dropped whole, the part already buffered and
// the rest up to its CR, so no sender can make the buffer grow without bound.
#include <QByteArray>
#include <QByteArrayView>

#include <utility>

class LineBuffer {
public:
    // Far above any line the server sends: the longest it builds are the
    // 49-field challenge line and the lobby's text lines (chat, notices, the
    // message of the day), a few hundred bytes to a few kilobytes.
    static constexpr qsizetype kDefaultMaxLine = 64 * 1024;

    explicit LineBuffer(qsizetype maxLine = kDefaultMaxLine) : m_maxLine(maxLine) {}

    // Adds the bytes of one arrival.
    void append(QByteArrayView bytes);
    // The next complete line without its CR, or false when none is complete
    // or when an over-long line was just dropped (hasLine() then tells whether
    // more lines wait behind it). The view stays valid until the next append,
    // compact or clear.
    bool takeLine(QByteArrayView *line);
    // Forgets the lines taken so far; call once per arrival.
    void compact();
    // Forgets every byte, taken or not, and any line being dropped.
    void clear();

    // Bytes held that are not yet taken as lines.
    qsizetype pending() const { return m_bytes.size() - m_read; }
    // True when a complete line waits to be taken.
    bool hasLine() const { return m_read < m_unfinished; }
    // Lines dropped for their length since the last call.
    int takeDropped() { return std::exchange(m_dropped, 0); }
    qsizetype maxLine() const { return m_maxLine; }

private:
    QByteArray m_bytes;
    qsizetype m_read = 0;          // start of the first line not yet taken
    qsizetype m_unfinished = 0;    // start of the line whose CR has not arrived
    bool m_discarding = false;     // dropping an over-long line up to its CR
    int m_dropped = 0;
    qsizetype m_maxLine;
};
