#pragma once
// Writers of one coloured line into the lobby chat. They write only while the
// lobby window is loaded and never load it.
#include <QString>

// "<tag> bold text text hh:mm:ss": the tag white and bold, the rest in colour
// (&HBBGGRR), the bold text bold; ended by CR LF.
void ChatNotice(const QString &tag, const QString &boldText, const QString &text, long colour);
