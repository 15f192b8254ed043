#pragma once
// Reading back what a chat display shows: the format and the colour of the
// character at a position counted the display's way (CR LF as two).
#include "platform/colors.h"
#include "platform/richtextbox.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace testutil {

inline QTextCharFormat formatAt(const platform::RichTextBox &box, int countedPos)
{
    // A cursor's char format is that of the character before it.
    QTextCursor c(box.document());
    c.setPosition(box.toDocPos(countedPos) + 1);
    return c.charFormat();
}

// The colour as &HBBGGRR.
inline long colourAt(const platform::RichTextBox &box, int countedPos)
{
    return platform::ToBGR(formatAt(box, countedPos).foreground().color());
}

}  // namespace testutil
