#pragma once
// The pictures of the program folder, drawn by our own code: window skins,
// card and game pieces, the lobby's animations and the hand cursor.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>

#include <span>

namespace makeassets {

// How a picture is drawn; window skins share one look.
enum class SkinStyle {
    Window,            // dark gradient, thin frame, the label (a button's word) written small
    Splash,            // a window skin with the program's name written large
    Floor,             // a window skin with a faint tile grid (the table map)
    CardBack,          // back of a card
    BlockedCell,       // a board cell that cannot be played
    Bolt,              // lightning bolt on a transparent ground
    Sword,             // sword on a transparent ground
    LevelBar,          // the experience bar at full width
    Table,             // a game table seen from above
    ChairFacingRight,  // a chair west of its table
    ChairFacingLeft,   // a chair east of its table
    LaughingAvatar,    // the lobby's avatar, laughing (animated)
    ProgramIcon,       // the program's icon: two fanned cards on a dark tile
    SideBoard,         // a side game's board: dark ground, the end-match button lower left
    TurnMarkerBlue,    // player 1's turn tag, its label written on it
    TurnMarkerRed,     // player 2's turn tag
    MarkX,             // tic-tac-toe's X on a transparent ground
    MarkO,             // tic-tac-toe's O
    ElementCell,       // a board cell of an element; the label names it
    Shield,            // a round-topped shield on a transparent ground
    UsedMark,          // a large blue X on a transparent ground
    PrsPaper,          // paper-rock-scissors choices: the shape and its name on a tile
    PrsRock,
    PrsScissors,
    ConnectFourBoard,  // the connect-four grid with its 49 holes and the end-match button
    ChipBlue,          // player 1's chip
    ChipRed,           // player 2's chip
    ResultBox,         // the result box: a window skin with the level bar's trough
    ChallengeBox,      // the challenge box: a window skin with the captions of its figures
    ResultBanner,      // a result written large on a dark plate (the label is the text)
};

struct SkinPicture {
    const char *path;   // below the program folder, with "/"; the suffix picks the format
    int width;
    int height;
    const char *label;  // written small on the picture; empty for none
    SkinStyle style;
    int frames = 1;     // more than one makes an animated GIF
    int delayCs = 0;    // per frame, in hundredths of a second
};

// Every picture the program loads from the program folder; a new picture is a new row.
std::span<const SkinPicture> skinPictures();

// The frames of a picture (one for a still picture), at its size.
QList<QImage> drawSkin(const SkinPicture &picture);

// The file's bytes in the format its name asks for: .jpg (JPEG), .bmp, .gif,
// .png (keeps transparency).
// Throws std::runtime_error for another suffix or a failed encoding.
QByteArray encodeSkin(const SkinPicture &picture);

// The JPEG bytes of an image as every .jpg of the program folder is written:
// fixed quality and dpi, so the bytes never depend on the machine; whatever is
// see-through lies on black. Throws std::runtime_error when encoding fails.
QByteArray encodeJpeg(const QImage &image);

struct CursorPicture {
    const char *path;
    std::span<const char *const> art;  // rows of 'B' (outline), 'W' (fill), '.' (transparent)
    QPoint hotSpot;
};

std::span<const CursorPicture> cursorPictures();

// The cursor drawn at 32x32 from its art (top left aligned).
QImage drawCursor(const CursorPicture &cursor);

}  // namespace makeassets
