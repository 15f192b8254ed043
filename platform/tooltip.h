#pragma once
// Tooltips that show their text exactly as written. Qt has no plain-text
// tooltip: a tip that looks like markup is read as markup, one that does not
// is shown raw. A name from outside ("Fish & Chips", "<b>") must neither turn
// into markup nor show its escapes, and its blanks must stay as they are.
#include <QString>

class QWidget;

namespace platform {

// The tip that shows text as it stands: escaped, marked as rich text, blanks
// and line breaks kept. Empty text gives the empty tip (no tooltip at all).
QString PlainToolTip(const QString &text);
// Gives the widget that tip.
void SetPlainToolTip(QWidget *widget, const QString &text);

}  // namespace platform
