#pragma once
// The fonts the windows name are not all installed: one place chooses the
// installed stand-in for each.
#include <QFont>
#include <QString>

namespace platform {

// The family to use for a font name the program asks for.
QString FontFamily(const QString &requested);
// A font of that name and size (points), with the stand-in family.
QFont MakeFont(const QString &requested, double points, bool bold = false);

}  // namespace platform
