#include "platform/tooltip.h"

#include <QWidget>

namespace platform {

QString PlainToolTip(const QString &text)
{
    if (text.isEmpty())
        return QString();
    // "<qt" makes the tip rich text whatever follows, so the escapes are read
    // back as the characters they stand for; pre-wrap keeps double, leading
    // and trailing blanks, which rich text would otherwise fold.
    return QStringLiteral("<qt style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}

void SetPlainToolTip(QWidget *widget, const QString &text)
{
    if (widget)
        widget->setToolTip(PlainToolTip(text));
}

}  // namespace platform
