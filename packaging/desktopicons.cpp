// desktopicons <folder>
// Draws the program's icon for the desktop's menus and window lists at the
// sizes of the icon theme, as <folder>/<N>x<N>/apps/corvanth.png. The icon is
// the program's own (skins/program.png): its drawing is vector work, so each
// size is drawn afresh at that size rather than scaled from the 64-pixel one.
#include "tools/makeassets/pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: desktopicons <folder>\n");
        return 2;
    }
    const makeassets::SkinPicture *icon = nullptr;
    for (const makeassets::SkinPicture &picture : makeassets::skinPictures()) {
        if (std::strcmp(picture.path, "skins/program.png") == 0)
            icon = &picture;
    }
    if (!icon) {
        std::fprintf(stderr, "desktopicons: the program's icon is not among the pictures\n");
        return 1;
    }
    for (const int size : {48, 128, 256}) {
        makeassets::SkinPicture sized = *icon;
        sized.width = size;
        sized.height = size;
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args.at(1)).arg(size);
        const QString file = folder + QStringLiteral("/corvanth.png");
        if (!QDir().mkpath(folder) || !makeassets::drawSkin(sized).constFirst().save(file, "PNG")) {
            std::fprintf(stderr, "desktopicons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
