#pragma once
// Little-endian fields, as the RIFF and icon formats store them, and the
// big-endian ones of MIDI files, appended to a file being written.
#include <QByteArray>
#include <QtGlobal>

namespace makeassets {

inline void put16(QByteArray &out, quint16 v)
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

inline void put32(QByteArray &out, quint32 v)
{
    put16(out, quint16(v & 0xffff));
    put16(out, quint16(v >> 16));
}

inline void put32be(QByteArray &out, quint32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((v >> shift) & 0xff));
}

}  // namespace makeassets
