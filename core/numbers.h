#pragma once
// Numbers read from protocol fields, INI values and captions: the leading
// number of a text, as the old Val read it, and whole numbers that never
// overflow, however large or odd the text.
#include <QString>
#include <QtGlobal>

// The number at the start of text: blanks, tabs and line feeds are skipped
// anywhere in it; an optional sign, digits, one decimal point and an exponent
// (E or D) are read up to the first character that cannot continue the
// number. "&H" and "&O" prefixes read hexadecimal and octal whole numbers.
// Empty or non-numeric text reads as 0. Never infinite or NaN: a number too
// large for a double reads as the largest double of its sign.
double Val(const QString &text);

// The whole number nearest to value (halves to the even neighbour, as the old
// conversions rounded), clamped to the range of the result type; NaN is 0.
qint64 CLngSafe(double value);
int CIntSafe(double value);

// Shorthands for the common Val-then-whole-number reads of a field.
inline qint64 ValLng(const QString &text) { return CLngSafe(Val(text)); }
inline int ValInt(const QString &text) { return CIntSafe(Val(text)); }

// Sums and products of numbers the server sends (GP, experience, counts,
// scores): they stop at the largest (smallest) 64-bit value instead of
// wrapping, however large the amounts.
qint64 SatAdd(qint64 a, qint64 b);
qint64 SatSub(qint64 a, qint64 b);
qint64 SatMul(qint64 a, qint64 b);

// A figure the client works out itself (a trade's GP after a change, the SP
// left after an exchange), as plain decimal text: no exponent, no thousands
// separator, a fraction only when there is one, "0" for minus zero. A value
// beyond a double's range is written as the largest of its sign.
QString NumberText(double value);
