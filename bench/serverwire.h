#pragma once
// Server lines as they come off the wire, for the benchmarks of the receive
// path: each line scrambled with the receive shift and ended by CR, a burst
// handed over in arrivals of the socket's size.
#include <QByteArray>

class frmCon;

// The shift the settings give by default: the wires here are scrambled with
// it, so a program must check ShiftIsDefault() before it measures.
constexpr int kReceiveShift = 7;
constexpr qsizetype kArrival = 4096;  // bytes per data arrival

bool ShiftIsDefault();

// Appends line to wire as the server sends it.
void AppendScrambled(QByteArray &wire, QByteArray line);

// Hands wire to the connection as the socket would, kArrival bytes at a time.
void ReceiveInArrivals(frmCon &con, const QByteArray &wire);

// The bare side's receive loop: the same arrivals buffered, cut at CR from an
// offset and shifted back, each line handed to take. Returns the lines taken.
template <typename Take>
long long BareCutAndShift(const QByteArray &wire, Take &&take)
{
    QByteArray buffer;
    qsizetype offset = 0;
    long long taken = 0;
    for (qsizetype at = 0; at < wire.size(); at += kArrival) {
        buffer.append(wire.mid(at, kArrival));
        for (;;) {
            const qsizetype cr = buffer.indexOf('\r', offset);
            if (cr < 0)
                break;
            QByteArray line(buffer.constData() + offset, cr - offset);
            for (char &c : line)
                c = static_cast<char>((static_cast<unsigned char>(c) + 256 - kReceiveShift) & 0xFF);
            take(line);
            offset = cr + 1;
            ++taken;
        }
        buffer.remove(0, offset);
        offset = 0;
    }
    return taken;
}
