#include "platform/tooltip.h"

#include <QWidget>

namespace platform {

QString PlainToolTip(const QString &text)
{
    if (text.isEmpty())
        return QString();
    // "<qt" makes the tip rich text whatever follows, so the escapes are read
    // back as the characters they stand for. "pre" lays it out as a plain tip
    // is: double, leading and trailing blanks kept, no wrapping of its own.
    return QStringLiteral("<qt style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}

void SetPlainToolTip(QWidget *widget, const QString &text)
{
    if (widget)
        widget->setToolTip(PlainToolTip(text));
}

}  // namespace platform
