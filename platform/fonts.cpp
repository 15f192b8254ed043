#include "platform/fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>

#include <array>

namespace platform {

namespace {

constexpr auto kDefaultSans = u"DejaVu Sans";

// The fonts the windows name, and the installed family that stands in for
// each. Silkscreen is a small pixel font: a fixed-width face keeps its even
// letter spacing.
struct Substitute {
    const char16_t *requested;
    const char16_t *family;
};
constexpr std::array<Substitute, 5> kSubstitutes = {{
    {u"Silkscreen", u"DejaVu Sans Mono"},
    {u"Verdana", u"DejaVu Sans"},
    {u"Tahoma", u"DejaVu Sans"},
    {u"MS Sans Serif", u"DejaVu Sans"},
    {u"Arial", u"DejaVu Sans"},
}};

bool isInstalled(const QString &family)
{
    // The font database needs a GUI application; without one nothing counts
    // as installed.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    return QFontDatabase::hasFamily(family);
}

}  // namespace

QString FontFamily(const QString &requested)
{
    const QString name = requested.trimmed();
    for (const Substitute &s : kSubstitutes)
        if (name.compare(QStringView(s.requested), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(s.family);
    // A family the user chose from the font dialog is installed: keep it.
    if (!name.isEmpty() && isInstalled(name))
        return name;
    return QString::fromUtf16(kDefaultSans);
}

QFont MakeFont(const QString &requested, double points, bool bold)
{
    QFont font(FontFamily(requested));
    if (points > 0)
        font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace platform
