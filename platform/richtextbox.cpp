#include "platform/richtextbox.h"

#include "platform/codec.h"
#include "platform/colors.h"
#include "platform/events.h"
#include "platform/fonts.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace platform {

namespace {

QCursor &handCursor()
{
    static QCursor c(Qt::PointingHandCursor);
    return c;
}

// Text as the document should receive it: every kind of line break becomes
// "\n" (which the document turns into a block break), and the characters the
// document reserves for its own structure are replaced, so that positions and
// Text() stay in step with what was inserted.
QString normalizeForInsert(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\r':
            out += QLatin1Char('\n');
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            break;
        case 0x2028:  // line separator
        case 0x2029:  // paragraph separator
            out += QLatin1Char('\n');
            break;
        case 0xFDD0:  // frame markers and the object replacement character
        case 0xFDD1:
        case 0xFFFC:
            out += QLatin1Char('?');
            break;
        default:
            out += c;
        }
    }
    return out;
}

}  // namespace

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    // The chat displays grow for the whole session; an undo history would keep
    // every line ever written (and every trim) alive.
    document()->setUndoRedoEnabled(false);
    // A fixed direction spares the layout a scan of every block's text for
    // its direction on each change.
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    document()->setDefaultTextOption(option);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (m_changeHolds > 0) {
            m_changePending = true;
            return;
        }
        emit Change();
    });
}

// --- positions -------------------------------------------------------------

int RichTextBox::Length() const
{
    const QTextDocument *doc = document();
    // characterCount() holds every character plus one separator per block
    // (the last block's included); each break between blocks counts twice.
    const int chars = doc->characterCount() - 1;
    const int breaks = doc->blockCount() - 1;
    return chars + breaks;
}

int RichTextBox::toDocPos(int pos) const
{
    const QTextDocument *doc = document();
    pos = std::clamp(pos, 0, Length());
    // The counted start of block n is its document position plus n (one extra
    // character for each break before it): find the last block starting at or
    // before pos.
    int lo = 0;
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + mid <= pos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock b = doc->findBlockByNumber(lo);
    const int inBlock = b.length() - 1;  // without its separator
    // A position between the CR and the LF of a break maps to the break.
    return b.position() + std::min(pos - (b.position() + lo), inBlock);
}

int RichTextBox::fromDocPos(int docPos) const
{
    const QTextDocument *doc = document();
    docPos = std::clamp(docPos, 0, doc->characterCount() - 1);
    return docPos + doc->findBlock(docPos).blockNumber();
}

// --- text ------------------------------------------------------------------

QString RichTextBox::Text() const
{
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    return raw;
}

void RichTextBox::setText(const QString &text)
{
    // Emptied at once, the edit of a burst included: the text and the caret
    // below are as they are outside one.
    if (!m_burstEdit.isNull()) {
        QTextCursor open = std::exchange(m_burstEdit, QTextCursor());
        open.endEditBlock();
    }
    m_caretToEndPending = false;
    m_showCaretPending = false;
    document()->clear();
    if (!text.isEmpty()) {
        QTextCursor c(document());
        c.insertText(normalizeForInsert(text), currentFormat());
    }
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    setTextCursor(c);
}

int RichTextBox::SelStart() const
{
    if (m_caretToEndPending)
        return Length();
    return fromDocPos(textCursor().selectionStart());
}

void RichTextBox::setSelStart(int pos)
{
    const int doc = toDocPos(pos);
    if (m_caretToEndPending) {
        // The caret goes there at the burst's end already.
        if (doc == document()->characterCount() - 1)
            return;
        settleCaret();
    }
    QTextCursor c = textCursor();
    // The writers put the caret at the end before every piece; when it is
    // already there, moving it again would only cost a layout pass.
    if (!c.hasSelection() && c.position() == doc)
        return;
    c.setPosition(doc);
    setTextCursor(c);
}

int RichTextBox::SelLength() const
{
    if (m_caretToEndPending)
        return 0;
    const QTextCursor c = textCursor();
    return fromDocPos(c.selectionEnd()) - fromDocPos(c.selectionStart());
}

void RichTextBox::setSelLength(int len)
{
    if (m_caretToEndPending) {
        if (len <= 0)
            return;  // nothing selected at the end either way
        settleCaret();
    }
    QTextCursor c = textCursor();
    const int start = fromDocPos(c.selectionStart());
    c.setPosition(toDocPos(start));
    c.setPosition(toDocPos(start + std::max(len, 0)), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextBox::SelText() const
{
    if (m_caretToEndPending)
        return QString();
    QString s = textCursor().selectedText();
    s.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    return s;
}

void RichTextBox::setSelText(const QString &text)
{
    joinBurstEdit();
    const int end = document()->characterCount() - 1;
    // A caret waiting to go to the end goes there first, unless it is there
    // already (it then keeps waiting: after the insert it is at the end still).
    if (m_caretToEndPending && (textCursor().hasSelection() || textCursor().position() != end))
        settleCaret();
    QTextCursor c = textCursor();
    const QTextCharFormat fmt = currentFormat();
    if (text.isEmpty())
        c.removeSelectedText();
    else
        c.insertText(forInsert(text), fmt);
    // The caret followed the insert (the edit took its selection with it), so
    // inside a burst only its scroll is left, for the burst's end.
    const QTextCursor caret = textCursor();
    if (!m_burstEdit.isNull() && !caret.hasSelection() && caret.position() == c.position()) {
        m_showCaretPending = true;
        return;
    }
    setTextCursor(c);
}

namespace {

// The longest head of text that counts at most limit.
QString headWithin(const QString &text, int limit)
{
    // Counted as positions are: every line break (CR LF, a lone CR or LF)
    // takes two; a surrogate pair is cut whole.
    auto step = [&text](qsizetype i, int *count) -> qsizetype {
        const QChar c = text.at(i);
        const bool hasNext = i + 1 < text.size();
        if (c == u'\r' && hasNext && text.at(i + 1) == u'\n') {
            *count = 2;
            return 2;
        }
        if (c.isHighSurrogate() && hasNext && text.at(i + 1).isLowSurrogate()) {
            *count = 2;
            return 2;
        }
        const bool lineBreak = c == u'\r' || c == u'\n' || c.unicode() == 0x2028 || c.unicode() == 0x2029;
        *count = lineBreak ? 2 : 1;
        return 1;
    };
    if (text.size() <= limit / 2)
        return text;  // cannot count more than twice its size
    qsizetype i = 0;
    int total = 0;
    while (i < text.size()) {
        int n = 0;
        const qsizetype units = step(i, &n);
        if (total + n > limit)
            break;
        total += n;
        i += units;
    }
    return text.left(i);
}

}  // namespace

QString RichTextBox::CutToCount(const QString &text, int limit)
{
    limit = std::max(limit, 0);
    const QString head = headWithin(text, limit);
    if (head.size() == text.size())
        return text;
    // Cut: the closing line break stays, so the next line still starts on
    // a line of its own.
    QString tail;
    if (text.endsWith(QLatin1String("\r\n")))
        tail = QStringLiteral("\r\n");
    else if (text.endsWith(u'\n') || text.endsWith(u'\r'))
        tail = text.right(1);
    if (tail.isEmpty())
        return head;
    return headWithin(text.left(text.size() - tail.size()), std::max(limit - 2, 0)) + tail;
}

QString RichTextBox::FitToInsert(const QString &text) const
{
    return m_insertLimit > 0 ? CutToCount(text, m_insertLimit) : text;
}

QString RichTextBox::forInsert(const QString &text) const
{
    return normalizeForInsert(FitToInsert(text));
}

void RichTextBox::AppendText(const QString &text)
{
    if (text.isEmpty())
        return;
    joinBurstEdit();
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    c.insertText(forInsert(text), currentFormat());
}

void RichTextBox::AppendPiece(const QString &text, long bgr)
{
    m_color = bgr;
    AppendText(text);
}

void RichTextBox::AppendPiece(const QString &text, long bgr, bool bold)
{
    m_bold = bold;
    AppendPiece(text, bgr);
}

void RichTextBox::AppendPiece(const QString &text, long bgr, bool bold, bool underline)
{
    m_underline = underline;
    AppendPiece(text, bgr, bold);
}

void RichTextBox::CaretToEnd()
{
    if (platform::InsideBurst()) {
        joinBurstEdit();
        m_caretToEndPending = true;
        m_endShownPending = true;
        return;
    }
    placeCaretAtEnd();
}

void RichTextBox::placeCaretAtEnd()
{
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    setTextCursor(c);
}

void RichTextBox::settleCaret()
{
    if (!std::exchange(m_caretToEndPending, false))
        return;
    placeCaretAtEnd();
    // Placed inside the burst's edit, it is brought into view again once the
    // edit is laid out.
    m_showCaretPending = !m_burstEdit.isNull();
}

void RichTextBox::joinBurstEdit()
{
    if (!m_burstEdit.isNull() || !platform::InsideBurst())
        return;
    m_burstEdit = QTextCursor(document());
    m_burstEdit.beginEditBlock();
    platform::AtBurstEnd(this, [this] { endBurstEdit(); });
}

void RichTextBox::endBurstEdit()
{
    if (m_burstEdit.isNull())
        return;
    // Laid out here, once, with every change of the burst.
    QTextCursor open = std::exchange(m_burstEdit, QTextCursor());
    open.endEditBlock();
    const bool caretToEnd = std::exchange(m_caretToEndPending, false);
    const bool endShown = std::exchange(m_endShownPending, false);
    const bool showCaret = std::exchange(m_showCaretPending, false);
    if (caretToEnd) {
        placeCaretAtEnd();
    } else if (endShown) {
        // The caret went to the end and then on (a link marked in the last
        // line): the view scrolls as it did, to the end and from there to
        // the caret.
        const QTextCursor caret = textCursor();
        placeCaretAtEnd();
        setTextCursor(caret);
    } else if (showCaret) {
        ensureCursorVisible();
    } else {
        return;
    }
    // The scroll bar that the new lines call for is shown or hidden by a call
    // queued meanwhile, and the text flows again in the width left: the caret
    // is brought into view once more after it, as the next line would have.
    QMetaObject::invokeMethod(this, [this] { ensureCursorVisible(); }, Qt::QueuedConnection);
}

int RichTextBox::FirstLineBreak() const
{
    // Line breaks lie only between blocks: a block's text never holds one.
    const QTextDocument *doc = document();
    if (doc->blockCount() < 2)
        return -1;
    return doc->firstBlock().length() - 1;
}

void RichTextBox::ReplaceFirstLine(const QString &text)
{
    const QTextDocument *doc = document();
    if (doc->blockCount() < 2)
        return;
    joinBurstEdit();
    QTextCursor c(document());
    c.setPosition(doc->firstBlock().next().position(), QTextCursor::KeepAnchor);
    if (text.isEmpty())
        c.removeSelectedText();
    else
        c.insertText(forInsert(text), currentFormat());
}

RichTextBox::ChangeHold::ChangeHold(RichTextBox *box) : m_box(box)
{
    if (m_box)
        ++m_box->m_changeHolds;
}

RichTextBox::ChangeHold::~ChangeHold()
{
    if (!m_box || --m_box->m_changeHolds > 0 || !m_box->m_changePending)
        return;
    m_box->m_changePending = false;
    emit m_box->Change();
}

// --- formatting --------------------------------------------------------------

QTextCharFormat RichTextBox::currentFormat() const
{
    QTextCharFormat f;
    f.setForeground(FromBGR(m_color));
    f.setFontWeight(m_bold ? QFont::Bold : QFont::Normal);
    f.setFontUnderline(m_underline);
    // A user who never chose a chat font has an empty name and a size of 0:
    // the text is then written in the display's own font.
    if (!m_fontName.isEmpty())
        f.setFontFamilies({FontFamily(m_fontName)});
    if (m_fontSize > 0)
        f.setFontPointSize(m_fontSize);
    return f;
}

void RichTextBox::mergeSel(const QTextCharFormat &f)
{
    // A selection made before a caret move that waits for the burst's end is
    // gone by now: it is not formatted.
    if (m_caretToEndPending && textCursor().hasSelection())
        settleCaret();
    mergeCurrentCharFormat(f);  // the selection, or the text typed next
}

void RichTextBox::setSelColor(long bgr)
{
    m_color = bgr;
    QTextCharFormat f;
    f.setForeground(FromBGR(bgr));
    mergeSel(f);  // the selection, or the text typed next
}

void RichTextBox::setSelBold(bool on)
{
    m_bold = on;
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeSel(f);  // the selection, or the text typed next
}

void RichTextBox::setSelUnderline(bool on)
{
    m_underline = on;
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeSel(f);  // the selection, or the text typed next
}

void RichTextBox::setSelFontName(const QString &name)
{
    m_fontName = name;
    if (name.isEmpty())
        return;
    QTextCharFormat f;
    f.setFontFamilies({FontFamily(name)});
    mergeSel(f);  // the selection, or the text typed next
}

void RichTextBox::setSelFontSize(double points)
{
    m_fontSize = points;
    if (points <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeSel(f);  // the selection, or the text typed next
}

// --- searching and pointing --------------------------------------------------

int RichTextBox::Find(const QString &text, int start) const
{
    if (text.isEmpty())
        return -1;
    start = std::max(start, 0);
    if (start >= Length())
        return -1;
    const QTextDocument *doc = document();
    // Walk the blocks from the one holding start, searching a window made of
    // the tail of what was already searched (a match may span line breaks)
    // and the next block with its "\r\n".
    QTextBlock b = doc->findBlock(toDocPos(start));
    int bufStart = b.position() + b.blockNumber();  // counted position of buf[0]
    QString buf;
    qsizetype from = start - bufStart;
    const qsizetype keep = text.size() - 1;
    for (; b.isValid(); b = b.next()) {
        buf += b.text();  // breaks are between blocks, never inside one
        if (b.next().isValid())
            buf += QLatin1String("\r\n");
        const qsizetype idx = buf.indexOf(text, from, Qt::CaseInsensitive);
        if (idx >= 0)
            return bufStart + static_cast<int>(idx);
        // Keep only what could still begin a match that runs into the next
        // block: the last text.size() - 1 characters at or after from.
        const qsizetype cut = std::min(buf.size(), std::max(from, buf.size() - keep));
        buf.remove(0, cut);
        bufStart += static_cast<int>(cut);
        from = 0;
    }
    return -1;
}

int RichTextBox::CharFromPos(const QPoint &p) const
{
    // Pixels need the layout: a burst's edit is laid out first.
    const_cast<RichTextBox *>(this)->endBurstEdit();
    const QTextCursor c = cursorForPosition(p);
    int docPos = c.position();
    // cursorForPosition answers the nearest gap between characters; the
    // character under the point is the one whose cell holds it.
    if (docPos > c.block().position()) {
        const QRect r = cursorRect(c);
        if (p.x() < r.x())
            --docPos;
    }
    return fromDocPos(docPos);
}

void RichTextBox::RemoveRange(int from, int count)
{
    if (count <= 0)
        return;
    const int len = Length();
    from = std::clamp(from, 0, len);
    const int to = std::clamp(from + count, from, len);
    joinBurstEdit();
    QTextCursor c(document());
    c.setPosition(toDocPos(from));
    c.setPosition(toDocPos(to), QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

void RichTextBox::setHandPointer(bool hand)
{
    if (hand == m_hand)
        return;
    m_hand = hand;
    if (hand)
        viewport()->setCursor(handCursor());
    else
        viewport()->setCursor(isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor);
}

void RichTextBox::setHandCursor(const QCursor &cursor)
{
    handCursor() = cursor;
}

// --- events ------------------------------------------------------------------

bool RichTextBox::viewportEvent(QEvent *e)
{
    // What needs the layout inside a burst (a paint in a box's own loop, the
    // mouse over the text) first lays out what the burst wrote so far.
    switch (e->type()) {
    case QEvent::Paint:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::ToolTip:
        endBurstEdit();
        break;
    default:
        break;
    }
    return QTextEdit::viewportEvent(e);
}

void RichTextBox::mouseMoveEvent(QMouseEvent *e)
{
    QTextEdit::mouseMoveEvent(e);
    const QPoint p = e->position().toPoint();
    emit MouseMove(VbButton(e->buttons()), VbShift(e->modifiers()), p.x(), p.y());
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *e)
{
    QTextEdit::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && viewport()->rect().contains(e->position().toPoint()))
        emit Click();
}

void RichTextBox::keyPressEvent(QKeyEvent *e)
{
    endBurstEdit();
    const QString typed = e->text();
    if (typed.size() != 1) {
        QTextEdit::keyPressEvent(e);
        return;
    }
    // The key as a character code of the code page ("?" for one it lacks).
    const QByteArray b = toCp1252(typed);
    const int original = b.isEmpty() ? '?' : static_cast<unsigned char>(b.at(0));
    int keyAscii = original;
    emit KeyPress(keyAscii);
    if (keyAscii == 0) {
        e->accept();
        return;
    }
    if (keyAscii == original) {
        QTextEdit::keyPressEvent(e);
        return;
    }
    // A handler replaced the key by another character.
    const QString replaced = fromCp1252(QByteArray(1, static_cast<char>(keyAscii & 0xFF)));
    QKeyEvent substitute(e->type(), 0, e->modifiers() & ~Qt::ControlModifier, replaced);
    QTextEdit::keyPressEvent(&substitute);
    e->setAccepted(substitute.isAccepted());
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText() || isReadOnly())
        return;
    endBurstEdit();
    QTextCursor c = textCursor();
    c.insertText(normalizeForInsert(source->text()));
    setTextCursor(c);
}

}  // namespace platform
