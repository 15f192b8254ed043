/*
 * Checks the two halves of link support in a text display: marking links in new text, and reacting
 * to the word under the mouse. Marking is judged by underline and colour, reaction by pointer
 * shape, tooltip and the address handed to the shell. The mouse tests never run the highlighter,
 * so they show that a click depends on the text and not on the marks. Positions count a line break
 * as CR and LF, as Text() does, and are converted before they are used on the document. A recorder
 * replaces the shell opener, so nothing is really launched.
 */
#include "lobby/links.h"
#include "tests/support/testutil.h"

#include "platform/colors.h"
#include "platform/richtextbox.h"
#include "platform/shell.h"
#include "tests/support/richtextprobe.h"
#include "tests/support/tooltipprobe.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using platform::RichTextBox;

using testutil::formatAt;

namespace {

// Both signs are required, so underlined text in another colour does not count. The colour is
// turned into BGR order first, as kLinkColour is compared in that form.
bool isLink(const RichTextBox &box, int pos)
{
    const QTextCharFormat f = formatAt(box, pos);
    return f.fontUnderline() && platform::ToBGR(f.foreground().color()) == kLinkColour;
}

// Counted positions of the display that are marked as links, as the words
// they make up.
QStringList markedWords(const RichTextBox &box)
{
    const QString text = box.Text();
    QStringList words;
    QString word;
    for (int i = 0; i < text.size(); ++i) {
        // CR and LF count as unmarked whatever their format, so a word always ends at the line
        // break.
        const bool marked = text.at(i) != u'\r' && text.at(i) != u'\n' && isLink(box, i);
        if (marked)
            word += text.at(i);
        // The second condition closes a word that runs to the very end of the text, such as the
        // final http: below, which has no unmarked character after it.
        if ((!marked || i + 1 == text.size()) && !word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    return words;
}

// Moves to the end and sets white before inserting, because the selection colour applies to the
// text that is put in next.
void append(RichTextBox &box, const QString &text)
{
    box.setSelStart(box.Length());
    box.setSelColor(0xFFFFFF);
    box.setSelText(text);
}

// Records what the shell would open.
struct ShellRecorder {
    // The opener keeps this object's address, so a recorder must not be copied and has to put the
    // previous opener back when it goes.
    ShellRecorder()
    {
        previous = platform::setShellOpener([this](const QUrl &url) {
            opened << url.toString();
            // Answers as a successful opening would.
            return true;
        });
    }
    ~ShellRecorder() { platform::setShellOpener(previous); }
    QStringList opened;
    std::function<bool(const QUrl &)> previous;
};

}  // namespace

TEST(HighlightLinks, MarksTheLinksOfTheNewLineOnly)
{
    RichTextBox box;
    append(box, "old http://old.example stays plain\r\n");
    // Taken before the new text is added; the link in the old line lies in front of it and must
    // stay plain.
    const int start = box.Length();
    // Mixes the cases: a prefix in capitals, a comma that does not end a link, the same address
    // twice, ftp: which is no prefix while ftp. is one, and a bare http: at the very end.
    append(box,
           "see HTTP://a.example/x and www.b.example,ok\r\n"
           "mailto:me@c.example ftp.d.example http://a.example/x ftp:no http:");
    HighlightNewLine(&box, start);
    EXPECT_EQ(markedWords(box), QStringList({"HTTP://a.example/x", "www.b.example,ok", "mailto:me@c.example",
                                             "ftp.d.example", "http://a.example/x", "http:"}));
    EXPECT_FALSE(isLink(box, box.Text().indexOf("http://old")));
    // What is written next is not a link.
    append(box, " after");
    EXPECT_FALSE(isLink(box, box.Length() - 1));
    EXPECT_EQ(box.Text().right(6), " after");

    // Nothing to find past the end, an empty display, no display.
    HighlightLinks(&box, QStringLiteral("www."), box.Length());
    // These calls only have to return: an empty display has no text to search, and a null one has
    // to be tolerated.
    RichTextBox empty;
    HighlightLinks(&empty, QStringLiteral("http:"), 0);
    HighlightLinks(nullptr, QStringLiteral("http:"), 0);
    EXPECT_EQ(empty.Length(), 0);
}

TEST(HighlightLinks, ALinkEndsBeforeTheLineBreakNotAfterIt)
{
    RichTextBox box;
    append(box, "x www.e.example\r\nnext line\r\n");
    HighlightLinks(&box, QStringLiteral("www."), 0);
    // Since markedWords skips CR and LF, a mark running on past the break would show up as a
    // second word taken from the next line.
    EXPECT_EQ(markedWords(box), QStringList({"www.e.example"}));
}

// Sends mouse events straight to the viewport, so the handling has finished when sendEvent returns
// and no real pointer is needed.
class LinkClicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        box.resize(700, 300);
        box.setReadOnly(true);
        append(box,
               "hi visit http://a.example/p now\r\n"
               "HTTP://CAPS.example ftp.files.example file:///etc/passwd http:/etc/passwd\r\n"
               "mail bob@mail.example or mailto:amy@b.example or www.c.example");
        box.show();
        AttachLinkHandling(&box);
        AttachLinkHandling(&box);  // twice: still one open per click
    }
    void TearDown() override { box.hide(); }

    // A point inside the character at a counted position.
    QPoint pointAt(int pos) const
    {
        // The document counts a line break as one position, Text() as two: the second line starts
        // at 33 here but at 32 in the document.
        QTextCursor c(box.document());
        c.setPosition(box.toDocPos(pos));
        const QRect r = box.cursorRect(c);
        // The cursor rectangle marks the character's left edge; two pixels to the right lies
        // inside it.
        return QPoint(r.x() + 2, r.center().y());
    }
    // Uses the first occurrence of the word. A word that is not in the text gives -1, and so
    // silently points near the start.
    QPoint pointOn(const QString &word, int offset = 1) const { return pointAt(box.Text().indexOf(word) + offset); }

    void moveTo(const QPoint &p)
    {
        QMouseEvent move(QEvent::MouseMove, p, box.viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &move);
    }
    void click(const QPoint &p)
    {
        // A real click is preceded by a move, and the pointer shape and tooltip are checked after
        // click() as well.
        moveTo(p);
        const QPointF global = box.viewport()->mapToGlobal(p);
        QMouseEvent press(QEvent::MouseButtonPress, p, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &press);
        // The held buttons are those after the event, so a release reports none although the left
        // button caused it.
        QMouseEvent release(QEvent::MouseButtonRelease, p, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &release);
    }

    RichTextBox box;
    ShellRecorder shell;
};

TEST_F(LinkClicks, TheWordUnderThePointerDecidesPointerTooltipAndClick)
{
    struct Row {
        QString word;       // the word pointed at
        bool hand;
        QString tip;        // "" for none
        QString opened;     // "" when a click opens nothing
    };
    const Row rows[] = {
        {"http://a.example/p", true, "Click here to navigate at http://a.example/p", "http://a.example/p"},
        {"www.c.example", true, "Click here to navigate at www.c.example", "http://www.c.example"},
        {"mailto:amy@b.example", true, "Click here to send mail to amy@b.example", "mailto:amy@b.example"},
        {"bob@mail.example", true, "Click here to send mail to bob@mail.example", "mailto:bob@mail.example"},
        // Marked links perhaps, but no prefix of the exact case: nothing.
        {"HTTP://CAPS.example", false, "", ""},
        {"ftp.files.example", false, "", ""},
        {"file:///etc/passwd", false, "", ""},
        {"visit", false, "", ""},
        // A web prefix the shell's allow-list refuses.
        {"http:/etc/passwd", true, "Click here to navigate at http:/etc/passwd", ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.word.toStdString());
        shell.opened.clear();
        // The pointer on the last character of the word too.
        const QPoint last = pointOn(r.word, static_cast<int>(r.word.size()) - 1);
        EXPECT_EQ(WordUnderMouse(&box, last.x(), last.y()), r.word);
        // Cleared for each row, so that a hand or tip left by the row before cannot pass for this
        // one's.
        box.setToolTip(QString());
        box.setHandPointer(false);
        click(pointOn(r.word));
        EXPECT_EQ(box.handPointer(), r.hand);
        EXPECT_EQ(testutil::ShownToolTip(&box), r.tip);
        EXPECT_EQ(shell.opened, r.opened.isEmpty() ? QStringList() : QStringList{r.opened});
    }
}

TEST_F(LinkClicks, BlanksAndLineBreaksClearTheWordAndThePointer)
{
    // Starts from a link on purpose: the hand and the tip have to be there before their removal
    // can be seen.
    click(pointOn("http://a.example/p"));
    ASSERT_TRUE(box.handPointer());
    ASSERT_EQ(shell.opened.size(), 1);

    // The blank before "now": no word, default pointer, no tip; a click opens
    // nothing.
    shell.opened.clear();
    // Offset 0 points at the blank itself; the default of 1 would hit the n of the word.
    click(pointOn(" now", 0));
    EXPECT_FALSE(box.handPointer());
    EXPECT_EQ(box.toolTip(), "");
    EXPECT_TRUE(shell.opened.isEmpty());

    // The line break itself (its CR and its LF).
    const int cr = box.Text().indexOf("\r\n");
    EXPECT_EQ(WordUnderMouse(&box, pointAt(cr).x(), pointAt(cr).y()), "");
    // The text's first character answers nothing and leaves the pointer.
    box.setHandPointer(true);
    const QPoint first = pointAt(0);
    EXPECT_EQ(WordUnderMouse(&box, first.x(), first.y()), "");
    EXPECT_TRUE(box.handPointer());
}
