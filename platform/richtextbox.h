#pragma once
// The coloured chat display, over QTextEdit, with the operations the chat
// windows use. Positions count characters from 0, and a line break counts as
// two characters (CR LF), as the old control counted them, so every length
// threshold and link position matches. Text is always inserted as plain text,
// never parsed as markup.
//
// Inside a burst of lines (platform/events.h) every edit joins one edit of the
// document, laid out once when the burst ends, and the caret's move to the end
// with its scroll waits until then too: a flood of lines costs one layout, not
// one a piece. What the display shows afterwards (text, colours, caret and
// scroll position) is what writing each line on its own would have left, and
// the positions, lengths and selection read meanwhile are the same as well.
#include <QPointer>
#include <QString>
#include <QTextCursor>
#include <QTextEdit>

namespace platform {

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget *parent = nullptr);

    // The whole text with line breaks as "\r\n", and its length counted so.
    QString Text() const;
    void setText(const QString &text);  // "" clears the display
    int Length() const;                 // cheap: no copy of the text

    int SelStart() const;
    void setSelStart(int pos);          // also sets SelLength to 0
    int SelLength() const;
    void setSelLength(int len);
    QString SelText() const;
    // Replaces the selection (inserts at the caret when nothing is selected)
    // with plain text in the formatting set by the Sel* properties below; the
    // caret ends after the inserted text. "\r\n", "\n" and "\r" are line breaks.
    void setSelText(const QString &text);

    // Appends text at the end in the formatting set by the Sel* properties
    // below, with a cursor of its own: the caret and the selection are not
    // touched (see CaretToEnd). Cut as setSelText cuts.
    void AppendText(const QString &text);
    // Appends one piece at the end in exactly this colour (and weight and
    // underline, when given), which become the Sel* formatting for what
    // follows.
    void AppendPiece(const QString &text, long bgr);
    void AppendPiece(const QString &text, long bgr, bool bold);
    void AppendPiece(const QString &text, long bgr, bool bold, bool underline);
    // Puts the caret at the end, without a selection, and brings it into view.
    void CaretToEnd();
    // The first line and its line break replaced, in one edit, by text in the
    // Sel* formatting. Nothing happens without a line break.
    void ReplaceFirstLine(const QString &text);
    // Counted position of the first line break, -1 when there is none.
    int FirstLineBreak() const;

    // A single insert (setSelText, AppendText, ReplaceFirstLine) never holds
    // more than this many characters (counted as positions are); longer text
    // is cut, keeping its closing line break.
    // Text from outside can so never make one insert larger than the display
    // keeps. 0: no limit.
    void setInsertLimit(int chars) { m_insertLimit = chars; }
    int insertLimit() const { return m_insertLimit; }
    // The text as one insert would hold it (cut to the limit, line breaks as
    // they are).
    QString FitToInsert(const QString &text) const;
    // text cut to at most limit counted characters, as above.
    static QString CutToCount(const QString &text, int limit);

    // While a hold lives, the Change signal is held back; when the last hold
    // ends, one Change follows if the text changed meanwhile. A writer that
    // makes several edits for one line so lets the change's effect run once.
    class ChangeHold {
    public:
        explicit ChangeHold(RichTextBox *box);
        ~ChangeHold();
        ChangeHold(const ChangeHold &) = delete;
        ChangeHold &operator=(const ChangeHold &) = delete;

    private:
        QPointer<RichTextBox> m_box;
    };

    // Formatting of the text to come (or of the selection).
    long SelColor() const { return m_color; }  // &HBBGGRR
    void setSelColor(long bgr);
    bool SelBold() const { return m_bold; }
    void setSelBold(bool on);
    bool SelUnderline() const { return m_underline; }
    void setSelUnderline(bool on);
    QString SelFontName() const { return m_fontName; }
    void setSelFontName(const QString &name);
    double SelFontSize() const { return m_fontSize; }
    void setSelFontSize(double points);

    // Position of the first occurrence of text at or after start, without
    // regard to letter case; -1 when there is none.
    int Find(const QString &text, int start = 0) const;
    // The character position nearest to a point in the display's pixels.
    int CharFromPos(const QPoint &p) const;
    // Removes the characters [from, from + count) (positions counted as above).
    void RemoveRange(int from, int count);

    // Pointer: the default arrow, or the custom hand pointer.
    void setHandPointer(bool hand);
    bool handPointer() const { return m_hand; }
    static void setHandCursor(const QCursor &cursor);

    // Conversions between the counted positions and the document's own.
    int toDocPos(int pos) const;
    int fromDocPos(int docPos) const;

signals:
    // x, y in pixels of the display's text area (what CharFromPos takes);
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt.
    void MouseMove(int button, int shift, int x, int y);
    void Click();
    // keyAscii may be set to 0 by a handler to swallow the key.
    void KeyPress(int &keyAscii);
    void Change();

protected:
    bool viewportEvent(QEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    QTextCharFormat currentFormat() const;
    QString forInsert(const QString &text) const;
    // Inside a burst: opens the one edit the burst's edits join.
    void joinBurstEdit();
    // Ends that edit (laid out now), then moves the caret and scrolls as the
    // burst asked.
    void endBurstEdit();
    // A caret move to the end that waits for the burst's end is made now
    // (something is about to use the caret).
    void settleCaret();
    void placeCaretAtEnd();
    void mergeSel(const QTextCharFormat &f);
    QTextCursor m_burstEdit;          // holds the open edit, when there is one
    bool m_caretToEndPending = false;  // CaretToEnd waits for the burst's end
    bool m_endShownPending = false;    // the caret went to the end meanwhile
    bool m_showCaretPending = false;   // the caret moved; it is brought into view then
    int m_insertLimit = 0;
    int m_changeHolds = 0;
    bool m_changePending = false;
    long m_color = 0;
    bool m_bold = false;
    bool m_underline = false;
    QString m_fontName;
    double m_fontSize = 8.25;
    bool m_hand = false;
};

}  // namespace platform
