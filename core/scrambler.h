#pragma once
// Every protocol line travels scrambled: each byte of the Windows-1252 text is
// shifted by a fixed amount, one amount per direction, shared with the server
// (settings.ini). The CR that ends a line on the wire is not scrambled.
#include <QByteArray>
#include <optional>

// Adds shift to every byte. A byte that would leave 0..255 makes the line
// unsendable: nullopt, and nothing of it may go out.
std::optional<QByteArray> ScrambleBytes(const QByteArray &bytes, int shift);
// Takes shift off every byte, in place, wrapping modulo 256: a server that
// scrambles with the matching shift never sends a byte below it, and any
// other byte must still come out as a byte.
void UnscrambleBytes(char *data, qsizetype length, int shift);
QByteArray UnscrambleBytes(QByteArray bytes, int shift);

// The two directions with the shifts from the settings.
std::optional<QByteArray> ScrambleLine(const QByteArray &bytes);
QByteArray UnscrambleLine(const QByteArray &bytes);
