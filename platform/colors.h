#pragma once
// Colours are kept as &HBBGGRR values; geometry in twips (15 to a pixel).
#include <QColor>
#include <QRect>
#include <QWidget>

namespace platform {

// The platform's own colour constants.
inline constexpr long vbBlack = 0x000000;
inline constexpr long vbRed = 0x0000FF;
inline constexpr long vbGreen = 0x00FF00;
inline constexpr long vbYellow = 0x00FFFF;
inline constexpr long vbBlue = 0xFF0000;
inline constexpr long vbMagenta = 0xFF00FF;
inline constexpr long vbCyan = 0xFFFF00;
inline constexpr long vbWhite = 0xFFFFFF;

// The other colours the program writes in.
inline constexpr long clrGrey = 0x808080;
inline constexpr long clrGreen = 0x00C000;  // the darker green of the card information
inline constexpr long clrDarkYellow = 0x00C0C0;
inline constexpr long clrDarkCyan = 0xC0C000;
inline constexpr long clrLightBlue = 0xFF8080;  // links and the senders of messages
inline constexpr long clrLightOrange = 0x80C0FF;  // rooms, games and the ignore list
inline constexpr long clrOlive = 0x008080;  // quick calls and the experience a match brings
inline constexpr long clrPaleCyan = 0xFFFFC0;  // the staff's quick figures
// The staff's request notices: the platform's pure blue is too dark to read
// on the black chat, this one reaches the contrast every text needs there.
inline constexpr long clrRequestBlue = 0xFF8040;
inline constexpr long clrNavy = 0x200000;  // the main window's ground
inline constexpr long clrSlate = 0x38424A;  // the ground of controls on see-through windows

inline QColor FromBGR(long bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}
inline long ToBGR(const QColor &c)
{
    return static_cast<long>(c.red()) | (static_cast<long>(c.green()) << 8) | (static_cast<long>(c.blue()) << 16);
}
inline long RGB(int r, int g, int b)
{
    return static_cast<long>(r & 0xFF) | (static_cast<long>(g & 0xFF) << 8) | (static_cast<long>(b & 0xFF) << 16);
}
inline int Twips(int twips)
{
    return twips / 15;
}
inline int ToTwips(int pixels)
{
    return pixels * 15;
}
// A control's place and size, designed in twips.
inline void PlaceTwips(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
}
// The same for the windows whose layout was drawn here in pixels, where the
// program gave no twips.
inline void PlacePixels(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(left, top, width, height);
}
inline void PlacePixels(QWidget *w, const QRect &where)
{
    w->setGeometry(where);
}

}  // namespace platform
