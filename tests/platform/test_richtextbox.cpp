#include "platform/richtextbox.h"
#include "tests/support/testutil.h"

#include "platform/colors.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "tests/support/richtextprobe.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

using platform::RichTextBox;

using testutil::formatAt;

namespace {

// The document position that a counted position stands for, worked out from
// the counted text itself: every "\r\n" before it is one character of the
// document, and a position between CR and LF is the break.
int expectedDocPos(const QString &counted, int pos)
{
    int doc = 0;
    for (int i = 0; i < pos; ++i) {
        if (counted.at(i) == QLatin1Char('\r') && i + 1 < counted.size() && counted.at(i + 1) == QLatin1Char('\n')) {
            if (i + 1 == pos)
                return doc;  // between CR and LF
            ++i;
        }
        ++doc;
    }
    return doc;
}

void append(RichTextBox &box, const QString &piece, long color = 0, bool bold = false)
{
    box.setSelStart(box.Length());
    box.setSelColor(color);
    box.setSelBold(bold);
    box.setSelText(piece);
}

struct Exposed : RichTextBox {
    using RichTextBox::insertFromMimeData;
};

}  // namespace

TEST(RichTextBox, LineBreaksCountTwiceAndPositionsConvertBothWays)
{
    RichTextBox box;
    EXPECT_EQ(box.Length(), 0);
    EXPECT_EQ(box.Text(), "");
    // Every kind of break written becomes one CR LF; empty lines and a break
    // at the very end count too.
    box.setSelText("ab\r\ncd\nef\rg\r\n\r\nh\u00a0i\r\n");
    const QString expected = "ab\r\ncd\r\nef\r\ng\r\n\r\nh\u00a0i\r\n";
    EXPECT_EQ(box.Text(), expected);
    ASSERT_EQ(box.Length(), expected.size());
    EXPECT_EQ(box.SelStart(), box.Length()) << "the caret ends after the inserted text";

    for (int pos = 0; pos <= box.Length(); ++pos) {
        const int doc = box.toDocPos(pos);
        EXPECT_EQ(doc, expectedDocPos(expected, pos)) << "pos " << pos;
        const bool insideBreak = pos > 0 && expected.at(pos - 1) == QLatin1Char('\r');
        if (!insideBreak) {
            EXPECT_EQ(box.fromDocPos(doc), pos) << "pos " << pos;
        }
        box.setSelStart(pos);
        EXPECT_EQ(box.SelStart(), insideBreak ? pos - 1 : pos);
        EXPECT_EQ(box.SelLength(), 0);
    }
    // Out of range positions are held to the text.
    EXPECT_EQ(box.toDocPos(-5), 0);
    EXPECT_EQ(box.toDocPos(box.Length() + 10), box.document()->characterCount() - 1);

    // Characters the document would take for structure stay single characters.
    box.setText(QString("x") + QChar(0x2028) + "y" + QChar(0xFFFC) + "z");
    EXPECT_EQ(box.Text(), "x\r\ny?z");
    EXPECT_EQ(box.Length(), 6);
}

TEST(RichTextBox, TextIsAlwaysPlain)
{
    RichTextBox box;
    box.setText("<b>bold?</b> &amp; <img src=x>");
    EXPECT_EQ(box.Text(), "<b>bold?</b> &amp; <img src=x>");
    box.setSelStart(box.Length());
    box.setSelText("<i>\r\n</i>");
    EXPECT_EQ(box.Text(), "<b>bold?</b> &amp; <img src=x><i>\r\n</i>");
    EXPECT_FALSE(formatAt(box, 1).fontWeight() == QFont::Bold);

    // Pasting (or dropping) inserts only the plain text of what is offered.
    Exposed editor;
    QMimeData mime;
    mime.setHtml("<b>rich</b>");
    mime.setText("<b>rich</b>\nline");
    editor.insertFromMimeData(&mime);
    EXPECT_EQ(editor.Text(), "<b>rich</b>\r\nline");
    EXPECT_NE(formatAt(editor, 3).fontWeight(), QFont::Bold);

    editor.setReadOnly(true);
    editor.insertFromMimeData(&mime);
    EXPECT_EQ(editor.Text(), "<b>rich</b>\r\nline") << "a read-only display takes no paste";
}

TEST(RichTextBox, AppendedPiecesKeepTheirOwnFormatting)
{
    RichTextBox box;
    box.setSelFontName("Arial");
    box.setSelFontSize(12);
    append(box, "<", 0xFF);                  // red
    append(box, "tag", 0xFFFFFF, true);      // white, bold
    append(box, "> ", 0xFF);
    box.setSelUnderline(true);
    append(box, "link", 0xFF8080);           // R 128, G 128, B 255
    box.setSelUnderline(false);
    box.setSelFontName("Courier New");
    box.setSelFontSize(9);
    append(box, " tail\r\n", 0xFF0000);      // blue
    ASSERT_EQ(box.Text(), "<tag> link tail\r\n");

    struct Row {
        int pos;
        QColor color;
        bool bold;
        bool underline;
        QString font;
        double size;
    };
    const Row rows[] = {
        {0, QColor(255, 0, 0), false, false, "Arial", 12},
        {1, QColor(255, 255, 255), true, false, "Arial", 12},
        {3, QColor(255, 255, 255), true, false, "Arial", 12},
        {4, QColor(255, 0, 0), false, false, "Arial", 12},
        {6, QColor(128, 128, 255), false, true, "Arial", 12},
        {9, QColor(128, 128, 255), false, true, "Arial", 12},
        {10, QColor(0, 0, 255), false, false, "Courier New", 9},
        {14, QColor(0, 0, 255), false, false, "Courier New", 9},
    };
    for (const Row &r : rows) {
        const QTextCharFormat f = formatAt(box, r.pos);
        EXPECT_EQ(f.foreground().color(), r.color) << "pos " << r.pos;
        EXPECT_EQ(f.fontWeight() == QFont::Bold, r.bold) << "pos " << r.pos;
        EXPECT_EQ(f.fontUnderline(), r.underline) << "pos " << r.pos;
        EXPECT_TRUE(f.fontFamilies().toStringList().contains(platform::FontFamily(r.font))) << "pos " << r.pos;
        EXPECT_DOUBLE_EQ(f.fontPointSize(), r.size) << "pos " << r.pos;
    }

    // A user who never chose a chat font: the line is still written, in the
    // display's own font.
    RichTextBox plain;
    plain.setSelFontName("");
    plain.setSelFontSize(0);
    append(plain, "hello", 0xFFFF);
    EXPECT_EQ(plain.Text(), "hello");
    EXPECT_EQ(formatAt(plain, 0).foreground().color(), QColor(255, 255, 0));
    EXPECT_FALSE(formatAt(plain, 0).hasProperty(QTextFormat::FontPointSize));
}

TEST(RichTextBox, FormattingASelectionChangesOnlyThatRange)
{
    // The way links are marked: select the word, colour and underline it,
    // then put the caret after its first character.
    RichTextBox box;
    append(box, "see www.example.com now\r\nnext", 0xFFFFFF);
    box.setSelStart(4);
    box.setSelLength(15);
    EXPECT_EQ(box.SelText(), "www.example.com");
    box.setSelColor(0xFF8080);
    box.setSelUnderline(true);
    box.setSelStart(5);
    EXPECT_EQ(box.SelLength(), 0);

    EXPECT_EQ(formatAt(box, 3).foreground().color(), QColor(255, 255, 255));
    EXPECT_FALSE(formatAt(box, 3).fontUnderline());
    for (int pos : {4, 10, 18}) {
        EXPECT_EQ(formatAt(box, pos).foreground().color(), QColor(128, 128, 255)) << pos;
        EXPECT_TRUE(formatAt(box, pos).fontUnderline()) << pos;
    }
    EXPECT_EQ(formatAt(box, 19).foreground().color(), QColor(255, 255, 255));
    EXPECT_FALSE(formatAt(box, 19).fontUnderline());
}

TEST(RichTextBox, SelectionAcrossLinesAndReplacement)
{
    RichTextBox box;
    box.setText("first line\r\nsecond line\r\nthird");
    box.setSelStart(6);
    box.setSelLength(12);
    EXPECT_EQ(box.SelStart(), 6);
    EXPECT_EQ(box.SelLength(), 12);
    EXPECT_EQ(box.SelText(), "line\r\nsecond");

    // Trimming the oldest line as the chat writers do: select up to and
    // including the first CR LF and put one blank in its place.
    const int crlf = box.Find("\r\n");
    ASSERT_EQ(crlf, 10);
    box.setSelStart(0);
    box.setSelLength(crlf + 2);
    box.setSelText(" ");
    EXPECT_EQ(box.Text(), " second line\r\nthird");
    EXPECT_EQ(box.SelStart(), 1);
    EXPECT_EQ(box.SelLength(), 0);

    // A selection longer than the text stops at its end; an empty SelText
    // deletes the selection.
    box.setSelStart(8);
    box.setSelLength(1000);
    EXPECT_EQ(box.SelText(), "line\r\nthird");
    box.setSelText("");
    EXPECT_EQ(box.Text(), " second ");

    box.setText("");
    EXPECT_EQ(box.Length(), 0);
    EXPECT_EQ(box.SelStart(), 0);
}

TEST(RichTextBox, FindMatchesPlainSearchOfTheCountedText)
{
    RichTextBox box;
    box.setText("Hello http://A.b\r\nWWW.site.org www.x\r\n\r\nmail@host mailto:me\r\nend http:");
    const QString text = box.Text();
    const QString needles[] = {"http:", "HTTP:", "www.", "\r\n", "\r\n\r\n", "b\r\nw", "\n", "org www", "end http:",
                               "z", "http:x"};
    for (const QString &needle : needles) {
        for (int start = 0; start <= text.size() + 1; ++start) {
            const int want = start >= text.size() ? -1 : static_cast<int>(text.indexOf(needle, start, Qt::CaseInsensitive));
            ASSERT_EQ(box.Find(needle, start), want) << "needle " << needle.toStdString() << " start " << start;
        }
    }
    EXPECT_EQ(box.Find("", 0), -1);
    EXPECT_EQ(box.Find("hello", -3), 0);
}

TEST(RichTextBox, RemoveRangeKeepsTheRestAndItsFormatting)
{
    RichTextBox box;
    append(box, "one\r\n", 0xFF);
    append(box, "two\r\n", 0xFF00);
    append(box, "three", 0xFF0000, true);

    box.RemoveRange(0, 5);
    EXPECT_EQ(box.Text(), "two\r\nthree");
    EXPECT_EQ(formatAt(box, 0).foreground().color(), QColor(0, 255, 0));
    EXPECT_EQ(formatAt(box, 5).foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(formatAt(box, 5).fontWeight(), QFont::Bold);

    box.RemoveRange(2, 4);  // "o\r\nt": a range across a break
    EXPECT_EQ(box.Text(), "twhree");
    box.RemoveRange(4, 100);
    EXPECT_EQ(box.Text(), "twhr");
    box.RemoveRange(10, 3);
    box.RemoveRange(1, 0);
    EXPECT_EQ(box.Text(), "twhr");
    EXPECT_EQ(box.Length(), 4);
}

TEST(RichTextBox, AppendingAndTrimmingStayLinear)
{
    // The chat writers' pattern: pieces appended at the end, the oldest line
    // cut off whenever the display is over 15000 characters. Rebuilding the
    // text, or copying it for every length or search, would show here.
    RichTextBox box;
    box.setReadOnly(true);
    testutil::CpuTimer t;
    int trims = 0;
    for (int i = 0; i < 20000; ++i) {
        if (box.Length() > 15000) {
            const int crlf = box.Find("\r\n");
            ASSERT_GE(crlf, 0);
            box.RemoveRange(0, crlf + 2);
            ++trims;
        }
        const bool endOfLine = i % 4 == 3;
        append(box, endOfLine ? QString("piece %1\r\n").arg(i) : QString("piece %1 ").arg(i), 0x10101 * (i % 200),
               i % 4 == 1);
    }
    const qint64 ms = t.elapsed();
    EXPECT_GT(trims, 1000);
    EXPECT_LE(box.Length(), 15100);
    EXPECT_EQ(box.Length(), box.Text().size());
    EXPECT_TRUE(box.Text().endsWith("piece 19999\r\n"));
    EXPECT_LT(ms, 2500 * testutil::timeScale()) << "20000 appends with trimming took " << ms << " ms";
}

TEST(RichTextBox, LengthAndPositionsStayCheapOnALongText)
{
    RichTextBox box;
    QString text;
    for (int i = 0; i < 50000; ++i)
        text += QString("line %1\r\n").arg(i);
    box.setText(text);
    const int len = box.Length();
    ASSERT_EQ(len, text.size());
    testutil::CpuTimer t;
    qint64 sum = 0;
    for (int i = 0; i < 50000; ++i) {
        sum += box.Length();
        const int pos = static_cast<int>((static_cast<qint64>(i) * 7919) % len);
        const int doc = box.toDocPos(pos);
        sum += box.fromDocPos(doc);
    }
    EXPECT_GT(sum, 0);
    // Spot checks against the text itself.
    for (int pos : {0, 11, len / 2, len - 2, len}) {
        const int doc = box.toDocPos(pos);
        EXPECT_EQ(doc, expectedDocPos(text, pos)) << pos;
    }
    EXPECT_LT(t.elapsed(), 5000 * testutil::timeScale()) << "50000 lengths and conversions took " << t.elapsed() << " ms";
}

TEST(RichTextBox, CharFromPosAnswersTheCharacterUnderThePoint)
{
    RichTextBox box;
    box.resize(500, 200);
    box.show();
    box.setText("hello world\r\nsecond line");
    QCoreApplication::processEvents();
    const QString text = box.Text();
    for (int pos = 0; pos < text.size(); ++pos) {
        if (text.at(pos) == QLatin1Char('\r') || text.at(pos) == QLatin1Char('\n'))
            continue;
        QTextCursor left(box.document());
        left.setPosition(box.toDocPos(pos));
        QTextCursor right(box.document());
        right.setPosition(box.toDocPos(pos) + 1);
        const QRect a = box.cursorRect(left);
        const QRect b = box.cursorRect(right);
        ASSERT_GT(b.x(), a.x());
        const int y = a.center().y();
        // Anywhere in the character's cell, its left or its right half.
        for (int x : {a.x() + 1, (a.x() + b.x()) / 2, b.x() - 1})
            EXPECT_EQ(box.CharFromPos(QPoint(x, y)), pos) << "pos " << pos << " x " << x;
    }
}

TEST(RichTextBox, HandPointerSwitchesTheViewportCursor)
{
    RichTextBox box;
    box.setReadOnly(true);
    EXPECT_FALSE(box.handPointer());
    box.setHandPointer(true);
    EXPECT_TRUE(box.handPointer());
    EXPECT_EQ(box.viewport()->cursor().shape(), Qt::PointingHandCursor);
    box.setHandPointer(false);
    EXPECT_EQ(box.viewport()->cursor().shape(), Qt::ArrowCursor);

    QPixmap pix(16, 16);
    pix.fill(Qt::black);
    RichTextBox::setHandCursor(QCursor(pix, 3, 1));
    box.setHandPointer(true);
    EXPECT_EQ(box.viewport()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(box.viewport()->cursor().hotSpot(), QPoint(3, 1));
    RichTextBox::setHandCursor(QCursor(Qt::PointingHandCursor));
}

TEST(RichTextBox, MouseKeyAndChangeEvents)
{
    RichTextBox box;
    box.resize(300, 200);
    box.show();
    QWidget *vp = box.viewport();

    std::vector<std::array<int, 4>> moves;
    int clicks = 0;
    int changes = 0;
    QObject::connect(&box, &RichTextBox::MouseMove, [&](int b, int s, int x, int y) { moves.push_back({b, s, x, y}); });
    QObject::connect(&box, &RichTextBox::Click, [&] { ++clicks; });
    QObject::connect(&box, &RichTextBox::Change, [&] { ++changes; });

    QMouseEvent move(QEvent::MouseMove, QPointF(12, 7), vp->mapToGlobal(QPointF(12, 7)), Qt::NoButton, Qt::NoButton,
                     Qt::ShiftModifier);
    QApplication::sendEvent(vp, &move);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], (std::array<int, 4>{0, 1, 12, 7}));

    const auto press = [&](QPointF p) {
        QMouseEvent down(QEvent::MouseButtonPress, p, vp->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(vp, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, p, vp->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(vp, &up);
    };
    press(QPointF(20, 20));
    EXPECT_EQ(clicks, 1);
    press(QPointF(-20, 20));  // released outside
    EXPECT_EQ(clicks, 1);

    // Keys: the handler sees the code, may swallow it or type another one.
    std::vector<int> seen;
    int replaceWith = -1;
    QObject::connect(&box, &RichTextBox::KeyPress, [&](int &k) {
        seen.push_back(k);
        if (replaceWith >= 0)
            k = replaceWith;
    });
    const auto type = [&](Qt::Key key, const QString &text) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&box, &e);
    };
    box.setText("");
    changes = 0;
    type(Qt::Key_A, "a");
    type(Qt::Key_unknown, QString(QChar(0x20AC)));  // the euro sign is 128 in the code page
    replaceWith = 0;
    type(Qt::Key_B, "b");
    replaceWith = 'Z';
    type(Qt::Key_C, "c");
    EXPECT_EQ(seen, (std::vector<int>{'a', 128, 'b', 'c'}));
    EXPECT_EQ(box.Text(), QString("a") + QChar(0x20AC) + "Z");
    EXPECT_EQ(changes, 3);

    changes = 0;
    box.RemoveRange(0, 1);
    EXPECT_GE(changes, 1);
}

TEST(RichTextBox, CutToCountKeepsTheClosingLineBreakAndWholeCharacters)
{
    const QString pair = QString::fromUtf8("\xF0\x9F\x82\xA1");  // one character, two units
    struct Row {
        QString text;
        int limit;
        QString expected;
    } rows[] = {
        {"abcdef", 6, "abcdef"},
        {"abcdef", 4, "abcd"},
        {"abcdef \r\n", 6, "abcd\r\n"},      // the break counts two and stays
        {"ab\r\ncd\r\n", 5, "ab\r\n"},       // a break inside is cut whole
        {"ab\ncd", 3, "ab"},                 // a lone LF counts two
        {"a" + pair + "b", 2, "a"},          // the pair is never split
        {"a" + pair + "b", 3, "a" + pair},
        {"\r\n\r\n\r\n", 2, "\r\n"},
        {"xyz\r\n", 1, "\r\n"},
        {"", 0, ""},
        {"abc", 0, ""},
    };
    for (const Row &r : rows)
        EXPECT_EQ(RichTextBox::CutToCount(r.text, r.limit), r.expected) << r.text.toStdString() << " / " << r.limit;

    // Many line breaks: cut without a deep recursion, and within the limit.
    const QString breaks = QString(QStringLiteral("\n")).repeated(300000);
    EXPECT_EQ(RichTextBox::CutToCount(breaks, 15000).size(), 7500);
}

TEST(RichTextBox, AnInsertNeverHoldsMoreThanItsLimit)
{
    RichTextBox box;
    box.setInsertLimit(100);
    struct Row {
        QString text;
        QString expected;
    } rows[] = {
        {QString(300000, u'w'), QString(100, u'w')},
        {QString(300000, u'w') + "\r\n", QString(98, u'w') + "\r\n"},
        {QStringLiteral("word ").repeated(60000) + "\r\n", QStringLiteral("word ").repeated(20).left(98) + "\r\n"},
        {"short\r\n", "short\r\n"},
    };
    for (const Row &r : rows) {
        box.setText(QStringLiteral("old\r\n"));
        box.setSelStart(box.Length());
        box.setSelText(r.text);
        EXPECT_EQ(box.Text(), "old\r\n" + r.expected);
        box.setText(QStringLiteral("old\r\n"));
        box.AppendPiece(r.text, 0xFF);
        EXPECT_EQ(box.Text(), "old\r\n" + r.expected);
        EXPECT_EQ(box.FitToInsert(r.text), r.expected);
    }
    box.setInsertLimit(0);
    box.setText(QString());
    box.setSelText(QString(500, u'x'));
    EXPECT_EQ(box.Length(), 500);
}

TEST(RichTextBox, ReplacingTheFirstLineIsOneEditAndAHoldGivesOneChange)
{
    RichTextBox box;
    box.setText(QStringLiteral("first\r\nsecond\r\nthird"));
    int changes = 0;
    QObject::connect(&box, &RichTextBox::Change, [&] { ++changes; });
    EXPECT_EQ(box.FirstLineBreak(), 5);

    box.setSelColor(0xFF);
    box.setSelBold(true);
    box.ReplaceFirstLine(QStringLiteral(" "));
    EXPECT_EQ(box.Text(), " second\r\nthird");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(testutil::colourAt(box, 0), 0xFF);
    EXPECT_TRUE(formatAt(box, 0).fontWeight() == QFont::Bold);
    EXPECT_EQ(testutil::colourAt(box, 1), 0);

    {
        const RichTextBox::ChangeHold hold(&box);
        box.ReplaceFirstLine(QStringLiteral(" "));
        box.AppendPiece(QStringLiteral("a"), 0xFF00);
        box.AppendPiece(QStringLiteral("b\r\n"), 0xFF0000, false);
        {
            const RichTextBox::ChangeHold inner(&box);
            box.AppendText(QStringLiteral("c"));
        }
        EXPECT_EQ(changes, 1);
    }
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(box.Text(), " thirdab\r\nc");
    EXPECT_EQ(testutil::colourAt(box, 6), 0xFF00);
    EXPECT_EQ(testutil::colourAt(box, 7), 0xFF0000);
    EXPECT_EQ(box.SelColor(), 0xFF0000);
    EXPECT_FALSE(box.SelBold());

    // A hold with nothing changed gives no change; a single line has no
    // first line to replace.
    { const RichTextBox::ChangeHold hold(&box); }
    box.setText(QStringLiteral("only"));
    changes = 0;
    box.ReplaceFirstLine(QStringLiteral(" "));
    EXPECT_EQ(box.Text(), "only");
    EXPECT_EQ(box.FirstLineBreak(), -1);
    EXPECT_EQ(changes, 0);

    box.CaretToEnd();
    EXPECT_EQ(box.SelStart(), box.Length());
    EXPECT_EQ(box.SelLength(), 0);
}

namespace {

// A line written as one of the windows writes it, into a display of about
// 3000 characters.
using LineWriter = void (*)(RichTextBox &box, int i);

QString lineText(int i)
{
    return QStringLiteral("line %1 of the flood, with words enough to wrap in a narrow display").arg(i);
}

// Pieces appended at the end, the oldest line trimmed first, the caret put at
// the end afterwards (the lobby's writers).
void appendedPieces(RichTextBox &box, int i)
{
    if (box.Length() > 3000)
        box.ReplaceFirstLine(QStringLiteral(" "));
    box.AppendPiece(QStringLiteral("<<"), 0xFF);
    box.AppendPiece(QStringLiteral("nick%1").arg(i % 7), 0xFFFFFF, i % 3 == 0);
    box.AppendPiece(QStringLiteral(">> "), 0xFF, false, i % 5 == 0);
    box.AppendPiece(lineText(i) + QStringLiteral(" \r\n"), 0xFFFFFF, false, false);
    box.CaretToEnd();
}

// Replacing the selection at the caret, put at the end first (the private
// message windows), old lines removed whole.
void selectionEdits(RichTextBox &box, int i)
{
    while (box.Length() > 3000 && box.FirstLineBreak() >= 0)
        box.ReplaceFirstLine(QString());
    box.setSelStart(box.Length());
    box.setSelColor(i % 2 ? 0xFF0000 : 0xFF00);
    box.setSelFontName(QStringLiteral("Verdana"));
    box.setSelFontSize(7);
    box.setSelText(QStringLiteral("<nick> "));
    box.setSelColor(0xFFFFFF);
    box.setSelText(lineText(i) + QStringLiteral("\r\n"));
}

// A line whose word is then marked by a cursor of its own, the caret left
// just after the mark's start (the link marking of new lines).
void markedWord(RichTextBox &box, int i)
{
    appendedPieces(box, i);
    const int at = box.Length() - 20;
    QTextCursor c(box.document());
    c.setPosition(box.toDocPos(at));
    c.setPosition(box.toDocPos(at + 4), QTextCursor::KeepAnchor);
    QTextCharFormat mark;
    mark.setFontUnderline(true);
    c.mergeCharFormat(mark);
    box.setSelStart(at + 1);
}

struct Reads {
    int selStart, selLength, length;
    QString selText;
    bool operator==(const Reads &) const = default;
};

// The lines written one by one or all inside one burst, into a shown display
// holding a selection the player made; what is read after every line, and
// what the display shows at the end.
testutil::DisplayState writeFlood(LineWriter write, bool inOneBurst, std::vector<Reads> *reads)
{
    RichTextBox box;
    box.resize(478, 326);
    box.show();
    box.setText(QStringLiteral("earlier line\r\nanother earlier line\r\n"));
    box.setSelStart(3);
    box.setSelLength(6);
    auto lines = [&] {
        for (int i = 0; i < 120; ++i) {
            write(box, i);
            reads->push_back({box.SelStart(), box.SelLength(), box.Length(), box.SelText()});
        }
    };
    if (inOneBurst) {
        const platform::Burst burst;
        lines();
    } else {
        lines();
    }
    QCoreApplication::processEvents();
    return testutil::displayState(box);
}

}  // namespace

TEST(RichTextBox, LinesWrittenInOneBurstLeaveWhatLinesWrittenOneByOneLeave)
{
    const struct {
        const char *name;
        LineWriter write;
    } cases[] = {
        {"appended pieces", appendedPieces},
        {"selection edits", selectionEdits},
        {"marked word", markedWord},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Reads> oneByOne, inBurst;
        const testutil::DisplayState expected = writeFlood(c.write, false, &oneByOne);
        const testutil::DisplayState got = writeFlood(c.write, true, &inBurst);
        EXPECT_TRUE(oneByOne == inBurst);
        EXPECT_SAME_DISPLAY(got, expected);
        // The flood went past the display's size: the view is scrolled.
        EXPECT_GT(expected.scrollMaximum, 0);
    }
}

TEST(RichTextBox, ABurstsLinesShowBeforeABoxWaitsAndAClearEmptiesAtOnce)
{
    RichTextBox box;
    box.resize(300, 100);
    box.show();
    int changes = 0;
    QObject::connect(&box, &RichTextBox::Change, [&] { ++changes; });
    const platform::Burst burst;
    for (int i = 0; i < 40; ++i) {
        box.AppendPiece(lineText(i) + QStringLiteral("\r\n"), 0xFFFFFF);
        box.CaretToEnd();
    }
    // Inside the burst the display's change waits for its end.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(box.SelStart(), box.Length());

    // A loop about to wait (a box) lets the lines show, scrolled to the end.
    QEventLoop wait;
    QTimer::singleShot(0, &wait, &QEventLoop::quit);
    wait.exec();
    EXPECT_EQ(changes, 1);
    QCoreApplication::processEvents();
    EXPECT_GT(box.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(box.viewport()->rect().contains(box.cursorRect())) << "the newest line shows";
    EXPECT_EQ(box.textCursor().position(), box.document()->characterCount() - 1);

    // Emptied inside a burst, the display is empty at once and written anew.
    box.AppendText(QStringLiteral("more\r\n"));
    box.setText(QString());
    EXPECT_EQ(box.Text(), QString());
    box.AppendText(QStringLiteral("after"));
    EXPECT_EQ(box.Text(), QStringLiteral("after"));
}
