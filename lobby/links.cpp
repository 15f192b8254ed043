#include "lobby/links.h"

#include "core/forms.h"
#include "core/frmcon.h"
#include "core/syshelpers.h"
#include "platform/colors.h"
#include "platform/richtextbox.h"
#include "platform/tooltip.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

namespace {

const char kAttachedProperty[] = "corvanthLinkHandling";

bool isWordBreak(QChar c)
{
    return c == u' ' || c == u'\r' || c == u'\n';
}

}  // namespace

void HighlightLinks(platform::RichTextBox *display, const QString &prefix, int start)
{
    if (!display || prefix.isEmpty())
        return;
    QTextDocument *doc = display->document();
    QTextCharFormat link;
    link.setForeground(platform::FromBGR(kLinkColour));
    link.setFontUnderline(true);
    int p = start;
    for (;;) {
        const int a = display->Find(prefix, p);
        if (a < 0)
            return;
        // A link never spans a line break: it ends at the first blank after it
        // or at the end of its line.
        const int docA = display->toDocPos(a);
        const QTextBlock block = doc->findBlock(docA);
        const QString text = block.text();
        qsizetype end = docA - block.position();
        while (end < text.size() && text.at(end) != u' ')
            ++end;
        // Colour and underline in one edit of the document: a handler of the
        // display's change event that moves the caret cannot split them.
        QTextCursor c(doc);
        c.setPosition(docA);
        c.setPosition(block.position() + static_cast<int>(end), QTextCursor::KeepAnchor);
        c.mergeCharFormat(link);
        display->setSelStart(a + 1);
        p = a + 1;
    }
}

void HighlightNewLine(platform::RichTextBox *display, int lineStart)
{
    for (const char *prefix : {"http:", "www.", "mailto:", "ftp."})
        HighlightLinks(display, QString::fromLatin1(prefix), lineStart);
}

QString WordUnderMouse(platform::RichTextBox *display, int x, int y)
{
    if (!display)
        return QString();
    const int pos = display->CharFromPos(QPoint(x, y));
    if (pos <= 0 || pos >= display->Length())
        return QString();
    // Line breaks are between blocks, so the word lies within one block.
    const int docPos = display->toDocPos(pos);
    const QTextBlock block = display->document()->findBlock(docPos);
    const QString text = block.text();
    const qsizetype at = docPos - block.position();
    // A position on a line break (its CR, or its LF, which maps to the same
    // place) is past the block's text.
    const bool onBreak = at >= text.size();
    QString word;
    if (!onBreak && !isWordBreak(text.at(at))) {
        qsizetype from = at;
        while (from > 0 && !isWordBreak(text.at(from - 1)))
            --from;
        qsizetype to = at + 1;
        while (to < text.size() && !isWordBreak(text.at(to)))
            ++to;
        word = text.mid(from, to - from);
    }

    if (word.startsWith(u"mailto:")) {
        display->setHandPointer(true);
        display->setToolTip(platform::PlainToolTip(QStringLiteral("Click here to send mail to ") + word.mid(7)));
    } else if (word.startsWith(u"http:") || word.startsWith(u"www.")) {
        display->setHandPointer(true);
        display->setToolTip(platform::PlainToolTip(QStringLiteral("Click here to navigate at ") + word));
    } else if (word.contains(u'@')) {
        display->setHandPointer(true);
        display->setToolTip(platform::PlainToolTip(QStringLiteral("Click here to send mail to ") + word));
    } else {
        display->setToolTip(QString());
        display->setHandPointer(false);
    }
    return word;
}

void OpenChatWord(const QString &word)
{
    if (word.startsWith(u"http:") || word.startsWith(u"mailto:") || word.startsWith(u"www."))
        ShellOpen(word);
    else if (word.contains(u'@'))
        ShellOpen(QStringLiteral("mailto:") + word);
}

void AttachLinkHandling(platform::RichTextBox *box)
{
    if (!box || box->property(kAttachedProperty).toBool())
        return;
    box->setProperty(kAttachedProperty, true);
    // The hand pointer the connection window loaded, when it did.
    if (frmCon *con = Forms::loaded<frmCon>(); con && !con->handCursor.pixmap().isNull())
        platform::RichTextBox::setHandCursor(con->handCursor);
    // The word last under the pointer is what a click opens.
    auto wordUnderMouse = std::make_shared<QString>();
    QObject::connect(box, &platform::RichTextBox::MouseMove, box,
                     [box, wordUnderMouse](int, int, int x, int y) { *wordUnderMouse = WordUnderMouse(box, x, y); });
    QObject::connect(box, &platform::RichTextBox::Click, box, [wordUnderMouse] { OpenChatWord(*wordUnderMouse); });
}
