#pragma once
// Reading a number field of a server line. A handler picks the rule that
// says what it accepts; each rule states what a missing or empty field, a
// field with something else than digits and a huge number give. A missing
// field reads as the empty text (SplitFields), so it gives what an empty
// one gives. None of them ever overflows or throws.
//
// Fields that are only shown or summed, with no range to keep, read through
// Val, ValInt and ValLng (core/numbers.h), the leading-number rule without
// bounds.
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// The leading-number rule, as the program reads any number: the number at
// the start of the field (blanks skipped anywhere, "3x" is 3, "&H" and "&O"
// read hexadecimal and octal), rounded half to the even neighbour. An empty
// field and one without a leading number read 0, and so pass when 0 is in
// first..last; a huge number is clamped and so falls outside. None when the
// number lies outside first..last.
std::optional<int> LeadingNumberIn(const QString &field, int first, int last);

// The plain-digits rule: one to maxDigits ASCII digits (leading zeros
// allowed, counted), with one leading "-" only where negatives are allowed.
// An empty field, a blank, "+", a point or any other character, and a number
// longer than maxDigits are no number. maxDigits is at most 18.
enum class Negative { Refused, Allowed };
std::optional<qint64> PlainDigits(QStringView field, int maxDigits, Negative negative = Negative::Refused);
// The same, and none when it lies outside first..last.
std::optional<int> PlainDigitsIn(QStringView field, int maxDigits, int first, int last);

// The exact-number rule: the field is the number exactly as the server
// writes it, decimal with no leading zero, no blank, no "+", no point, no
// "-0". "07", " 7", "+7" and "7.0" are no number; neither is an empty field.
// None when it lies outside first..last.
std::optional<int> ExactNumberIn(QStringView field, int first, int last);
