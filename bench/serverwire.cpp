/*
 * Builds scrambled wire bytes and feeds them to the connection in pieces.
 */
#include "bench/serverwire.h"

#include "core/frmcon.h"
#include "core/settings.h"

bool ShiftIsDefault()
{
    return ReceiveShift() == kReceiveShift;
}

void AppendScrambled(QByteArray &wire, QByteArray line)
{
    // The sum wraps within a byte: 0xFE becomes 0x05.
    for (char &c : line)
        c = static_cast<char>((static_cast<unsigned char>(c) + kReceiveShift) & 0xFF);
    wire += line;
    // Added unshifted, as BareCutAndShift looks for the CR before shifting back.
    wire += '\r';
}

void ReceiveInArrivals(frmCon &con, const QByteArray &wire)
{
    for (qsizetype at = 0; at < wire.size(); at += kArrival)
        con.receiveBytes(wire.mid(at, kArrival));
}
