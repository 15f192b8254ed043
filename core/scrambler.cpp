/*
 * Shifts protocol bytes by a per-direction amount read through the settings at each call; sending
 * can fail, receiving cannot.
 */
#include "core/scrambler.h"

#include "core/settings.h"

std::optional<QByteArray> ScrambleBytes(const QByteArray &bytes, int shift)
{
    QByteArray out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int code = static_cast<unsigned char>(bytes[i]) + shift;
        // With shift 5, byte 250 still fits as 255, but 251 rejects the whole line.
        if (code < 0 || code > 255)
            return std::nullopt;
        out[i] = static_cast<char>(code);
    }
    return out;
}

void UnscrambleBytes(char *data, qsizetype length, int shift)
{
    // C++ remainders keep the sign, hence the second step: -3 becomes 253.
    const unsigned int s = static_cast<unsigned int>(((shift % 256) + 256) % 256);
    for (qsizetype i = 0; i < length; ++i)
        data[i] = static_cast<char>((static_cast<unsigned char>(data[i]) + 256u - s) & 0xFFu);
}

QByteArray UnscrambleBytes(QByteArray bytes, int shift)
{
    // Non-const data() detaches, so the caller's array stays scrambled.
    UnscrambleBytes(bytes.data(), bytes.size(), shift);
    return bytes;
}

std::optional<QByteArray> ScrambleLine(const QByteArray &bytes)
{
    return ScrambleBytes(bytes, SendShift());
}

QByteArray UnscrambleLine(const QByteArray &bytes)
{
    return UnscrambleBytes(bytes, ReceiveShift());
}
