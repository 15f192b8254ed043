#include "platform/fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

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

namespace {

QString chooseFamily(const QString &name)
{
    for (const Substitute &s : kSubstitutes)
        if (name.compare(QStringView(s.requested), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(s.family);
    // A family the user chose from the font dialog is installed: keep it.
    if (!name.isEmpty() && isInstalled(name))
        return name;
    return QString::fromUtf16(kDefaultSans);
}

// Every window asks for the same handful of fonts, label after label: each is
// chosen and built once (asking the font database is slow) and shared after.
// The few names a user may choose besides keep the tables small; a program
// that asks for many more simply starts them over.
constexpr qsizetype kMostKept = 64;

struct FontKey {
    QString name;
    double points;
    bool bold;
    bool operator==(const FontKey &) const = default;
};

size_t qHash(const FontKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.name, k.points, k.bold);
}

}  // namespace

QString FontFamily(const QString &requested)
{
    const QString name = requested.trimmed();
    // Only with a GUI application is the answer worth keeping (without one
    // nothing counts as installed).
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return chooseFamily(name);
    static QHash<QString, QString> chosen;
    if (const auto it = chosen.constFind(name); it != chosen.cend())
        return *it;
    if (chosen.size() >= kMostKept)
        chosen.clear();
    return *chosen.insert(name, chooseFamily(name));
}

QFont MakeFont(const QString &requested, double points, bool bold)
{
    static QHash<FontKey, QFont> built;
    const FontKey key{requested, points, bold};
    if (const auto it = built.constFind(key); it != built.cend())
        return *it;
    QFont font(FontFamily(requested));
    if (points > 0)
        font.setPointSizeF(points);
    font.setBold(bold);
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return font;
    if (built.size() >= kMostKept)
        built.clear();
    return *built.insert(key, font);
}

}  // namespace platform
