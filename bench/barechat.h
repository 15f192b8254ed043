#pragma once
// The bare chat display of the chat measurements: what a plain Qt program
// does for one chat line, written into a QTextEdit in its coloured pieces with
// one cursor at its end, its first line removed once it holds more than
// `holds` characters. Qt alone, so the bare programs can use it too.
#include <QString>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace barechat {

// Counted like the chat display (a break counts two), to trim at the same
// size.
inline int Length(const QTextEdit &edit)
{
    return edit.document()->characterCount() - 1 + edit.document()->blockCount() - 1;
}

// "<<nick>> text" with the brackets red and the rest white.
inline void Write(QTextEdit &edit, int holds, const QTextCharFormat &red, const QTextCharFormat &white,
                  const QString &nick, const QString &text)
{
    QTextDocument *doc = edit.document();
    if (Length(edit) > holds && doc->blockCount() > 1) {
        QTextCursor first(doc);
        first.setPosition(doc->firstBlock().next().position(), QTextCursor::KeepAnchor);
        first.insertText(QStringLiteral(" "), white);
    }
    QTextCursor c(doc);
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("<<"), red);
    c.insertText(nick, white);
    c.insertText(QStringLiteral(">> "), red);
    c.insertText(text + QStringLiteral(" \n"), white);
    edit.setTextCursor(c);
}

}  // namespace barechat
