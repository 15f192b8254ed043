// makeassets <program folder> [<hand-written assets folder>]
// Lays out the program folder at build time: draws the pictures, writes the
// sounds, copies the hand-written files and writes the default settings.
#include "programfolder.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: makeassets <program folder> [<hand-written assets folder>]\n");
        return 2;
    }
    try {
        makeassets::layOutProgramFolder(args.at(1), args.size() > 2 ? args.at(2) : QString());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "makeassets: %s\n", e.what());
        return 1;
    }
    return 0;
}
