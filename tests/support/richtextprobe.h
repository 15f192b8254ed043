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

#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextFragment>

namespace testutil {

// What a display shows, to compare two ways of writing the same lines: each
// run of text with its colour, weight, underline and font, one string a run;
// the caret and selection; and where the display is scrolled to.
struct DisplayState {
    QStringList runs;
    int selStart = 0;
    int selLength = 0;
    int scroll = 0;
    int scrollMaximum = 0;
};

inline DisplayState displayState(const platform::RichTextBox &box)
{
    DisplayState s;
    for (QTextBlock b = box.document()->firstBlock(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat c = f.charFormat();
            s.runs << QStringLiteral("%1|%2|%3|%4|%5|%6")
                          .arg(f.text(), c.foreground().color().name())
                          .arg(c.fontWeight())
                          .arg(c.fontUnderline())
                          .arg(c.fontFamilies().toStringList().join(u','))
                          .arg(c.fontPointSize());
        }
        s.runs << QStringLiteral("<break>");
    }
    s.selStart = box.SelStart();
    s.selLength = box.SelLength();
    s.scroll = box.verticalScrollBar()->value();
    s.scrollMaximum = box.verticalScrollBar()->maximum();
    return s;
}

// Every part equal, each reported on its own.
#define EXPECT_SAME_DISPLAY(a, b)                                       \
    do {                                                                \
        EXPECT_EQ((a).runs, (b).runs);                                  \
        EXPECT_EQ((a).selStart, (b).selStart);                          \
        EXPECT_EQ((a).selLength, (b).selLength);                        \
        EXPECT_EQ((a).scroll, (b).scroll);                              \
        EXPECT_EQ((a).scrollMaximum, (b).scrollMaximum);                \
    } while (0)

}  // namespace testutil
