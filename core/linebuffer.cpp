#include "core/linebuffer.h"

#include <utility>

namespace {
constexpr char CR = '\r';
}

void LineBuffer::append(QByteArrayView bytes)
{
    if (m_discarding) {
        // The rest of an over-long line: nothing of it is kept.
        const qsizetype cr = bytes.indexOf(CR);
        if (cr < 0)
            return;
        bytes = bytes.sliced(cr + 1);
        m_discarding = false;
    }
    if (bytes.isEmpty())
        return;
    const qsizetype lastCr = bytes.lastIndexOf(CR);
    // The bytes after the last CR (all of them when there is none) continue
    // the unfinished line.
    const qsizetype tail = bytes.size() - (lastCr + 1);
    const qsizetype unfinished = lastCr >= 0 ? tail : m_bytes.size() - m_unfinished + tail;
    if (unfinished > m_maxLine) {
        // Past the limit without a CR: what is buffered of the line and the
        // bytes up to its CR are dropped, and nothing of it is copied.
        if (lastCr < 0)
            m_bytes.truncate(m_unfinished);
        bytes.chop(tail);
        m_discarding = true;
        ++m_dropped;
    }
    if (lastCr >= 0)
        m_unfinished = m_bytes.size() + lastCr + 1;
    m_bytes.append(bytes);
}

bool LineBuffer::takeLine(QByteArrayView *line)
{
    while (m_read < m_unfinished) {
        // Every line before m_unfinished has its CR.
        const qsizetype cr = m_bytes.indexOf(CR, m_read);
        const qsizetype start = std::exchange(m_read, cr + 1);
        if (cr - start > m_maxLine) {
            // A whole over-long line in one arrival. Stop here, so that its
            // notice can be written before the lines that followed it.
            ++m_dropped;
            return false;
        }
        *line = QByteArrayView(m_bytes.constData() + start, cr - start);
        return true;
    }
    return false;
}

void LineBuffer::compact()
{
    if (m_read == 0)
        return;
    m_bytes.remove(0, m_read);
    m_unfinished -= m_read;
    m_read = 0;
}

void LineBuffer::clear()
{
    m_bytes.clear();
    m_read = 0;
    m_unfinished = 0;
    m_discarding = false;
    m_dropped = 0;
}
