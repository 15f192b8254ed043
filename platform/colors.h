#pragma once
// Colours are kept as &HBBGGRR values; geometry in twips (15 to a pixel).
#include <QColor>
#include <QWidget>

namespace platform {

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

}  // namespace platform
