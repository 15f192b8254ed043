#pragma once
// Web and mail addresses in a chat display: marked when a line is written, and
// opened with a click.
#include "platform/colors.h"

#include <QString>

namespace platform {
class RichTextBox;
}

// Links are light blue.
inline constexpr long kLinkColour = platform::clrLightBlue;

// Colours and underlines every word beginning with prefix (letter case
// ignored) from position start to the end of the display; a word ends before
// the next blank or line break. Callers pass the position where the new line
// begins, so the rest of the display is never searched again. The formatting
// of the text to come is not changed.
void HighlightLinks(platform::RichTextBox *display, const QString &prefix, int start);
// The four prefixes the chat marks, in order: "http:", "www.", "mailto:", "ftp.".
void HighlightNewLine(platform::RichTextBox *display, int lineStart);

// The word under the point (x, y) in the display's pixels, or "" on a blank,
// a line break or the first character. Over a link word ("http:", "www.",
// "mailto:", letter case counting) or a word holding "@" the display shows the
// hand pointer and a tooltip; over any other word the default pointer and no
// tooltip.
QString WordUnderMouse(platform::RichTextBox *display, int x, int y);

// What a click on a chat word opens, through the shell's allow-list: a word
// beginning with "http:", "mailto:" or "www." as it is, another word holding
// "@" as "mailto:" + word; nothing for any other word.
void OpenChatWord(const QString &word);

// Wires a chat display's mouse moves (the word under the pointer is kept) and
// clicks (that word is opened). Calling it again for the same display does
// nothing.
void AttachLinkHandling(platform::RichTextBox *box);
