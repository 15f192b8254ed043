/*
 * Cuts text left to right into strings the caller owns; the two wrappers hand it fresh arrays.
 */
#include "core/linesplit.h"

int DivideLineInto(QStringView text, QStringView separator, QString *out, int count)
{
    if (text.isEmpty() || count <= 0)
        return 0;
    if (separator.isEmpty()) {
        out[0] = text.toString();
        return 1;
    }
    int assigned = 0;
    qsizetype pos = 0;
    while (assigned < count) {
        const qsizetype next = text.indexOf(separator, pos);
        // The last piece runs to the end: "A,,B" at "," gives "A", "", "B" and returns 3.
        if (next < 0) {
            out[assigned++] = text.mid(pos).toString();
            break;
        }
        out[assigned++] = text.mid(pos, next - pos).toString();
        pos = next + separator.size();
    }
    return assigned;
}

Fields35 SplitFields(QStringView text, QStringView separator)
{
    // New strings start empty, so fields without a piece read as empty.
    Fields35 f;
    DivideLine(text, separator, f);
    return f;
}

Fields37 SplitFields37(QStringView text, QStringView separator)
{
    Fields37 f;
    DivideLine(text, separator, f);
    return f;
}
