#pragma once
// A program folder of its own for a test that starts the real program.
#include "tests/support/testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace programtest {

// The program and its audio module linked from the build (nothing writes
// them), everything else copied, since the program writes into its folder.
// The service's web server (and the image host, its web side) is web.
inline bool layOutProgramFolder(const QString &built, const QString &folder, const QString &web)
{
    for (const QFileInfo &entry : QDir(built).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString to = folder + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            testutil::copyTree(entry.filePath(), to);
        else if (entry.fileName() == QLatin1String("corvanth") || entry.suffix() == QLatin1String("so"))
            testutil::linkOrCopy(entry.filePath(), to);
        else if (entry.fileName() != QLatin1String("settings.ini"))
            QFile::copy(entry.filePath(), to);
    }
    QFile settings(folder + QStringLiteral("/settings.ini"));
    if (!settings.open(QIODevice::WriteOnly))
        return false;
    settings.write("[Settings]\r\nServiceWebServer=" + web.toLatin1() + "\r\nImageHost=" + web.toLatin1() + "\r\n");
    settings.close();
    return QFileInfo(folder + QStringLiteral("/corvanth")).isExecutable();
}

}  // namespace programtest
