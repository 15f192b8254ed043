#pragma once
// What a tooltip shows the player. The tooltip is a label with automatic text
// format: a tip that looks like markup is laid out as rich text, anything else
// is shown as it stands.
#include <QString>
#include <QTextDocument>
#include <QWidget>

namespace testutil {

inline QString ShownToolTip(const QString &tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument doc;
    doc.setHtml(tip);
    return doc.toPlainText();
}

inline QString ShownToolTip(const QWidget *widget)
{
    return ShownToolTip(widget->toolTip());
}

}  // namespace testutil
