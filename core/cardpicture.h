#pragma once
// The one way a card's picture is found and loaded by the card's name, for
// every board, box and list that shows a card.
//
// Card names come from the server: a name reaches a path only as one plain
// file name. A missing picture is told to the player once per session, in the
// first box; every later one goes to the error log only, so a stream of lines
// naming unknown cards cannot open one modal box after another.
#include <QPixmap>
#include <QString>

// The picture file of a card in a colour ("blue" or "red"): the name with
// ".jpg" added unless it ends in it, in the colour's folder of the session's
// deck ("cards/" for the built-in "Standard"). Empty when the file is not
// there or a name is no plain file name.
QString CardPicturePath(const QString &card, const QString &colour);

// The picture of a card by name in a colour, or a null picture when it is
// missing or cannot be read. The first missing picture of a session is
// reported in a box, which lets events run: callers look again for the
// window they draw on afterwards.
QPixmap LoadCardPicture(const QString &card, const QString &colour);

// A new session reports its first missing picture again (ResetGlobals).
void ResetMissingCardPictureReport();
