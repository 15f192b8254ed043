#pragma once
// Splitting a line into fields. Pure functions: they know nothing of sockets
// or windows.
#include <QString>
#include <QStringView>
#include <array>

// Splits text at every occurrence of separator (exact, case-sensitive) and
// assigns piece i to out[i] for i below count; later pieces are dropped. An
// output without a piece keeps what it held: callers that need absent fields
// to read as empty empty them first. An empty text gives no pieces. Two
// separators in a row give an empty piece, and so does one at the end. An
// empty separator does not split: the whole text is the one piece.
// Returns the number of outputs assigned.
int DivideLineInto(QStringView text, QStringView separator, QString *out, int count);

// The 35 fields of the receive loop and nearly every handler.
template <std::size_t N>
inline int DivideLine(QStringView text, QStringView separator, std::array<QString, N> &f)
{
    return DivideLineInto(text, separator, f.data(), static_cast<int>(N));
}
inline int DivideLine(QStringView text, QStringView separator, QString (&f)[35])
{
    return DivideLineInto(text, separator, f, 35);
}
// The 37-field form of the one long match display line.
inline int DivideLine37(QStringView text, QStringView separator, QString (&f)[37])
{
    return DivideLineInto(text, separator, f, 37);
}

using Fields35 = std::array<QString, 35>;
using Fields37 = std::array<QString, 37>;

// The fields of text split at separator, absent ones empty.
Fields35 SplitFields(QStringView text, QStringView separator = u" ");
Fields37 SplitFields37(QStringView text, QStringView separator = u" ");
