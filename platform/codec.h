#pragma once
// Windows-1252, the single-byte code page of the wire and of every file.
// Our own table: the five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the code points of the same value, so every byte
// 0 to 255 survives a round trip.
#include <QByteArray>
#include <QString>

#include <array>

namespace platform {

QString fromCp1252(const QByteArray &bytes);
// The character of every byte (decoders that fold another step into the same
// table start from this one).
const std::array<char16_t, 256> &cp1252Table();
// Encodes text; a character the code page cannot hold becomes '?' and *ok is
// set to false (true when every character was encoded).
QByteArray toCp1252(const QString &text, bool *ok = nullptr);
// True when every character of text can be written in Windows-1252.
bool isCp1252(const QString &text);
bool isCp1252(QChar c);

}  // namespace platform
