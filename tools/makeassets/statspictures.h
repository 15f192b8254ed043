#pragma once
// The pictures of the statistics window, the ladder and the trade window: the
// two window skins and the trade window's, the six stones, the ready lights
// and the trade window's arrow buttons.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace makeassets {

struct StatsPicture {
    QString path;  // below the program folder, with "/"
    QImage image;
};

// Every picture, drawn the same on every run.
QList<StatsPicture> drawStatsPictures();

// Writes them below the program folder (files that hold the same bytes
// already are left alone). Throws std::runtime_error when one cannot be
// encoded or written.
void writeStatsPictures(const QString &programDir);

}  // namespace makeassets
