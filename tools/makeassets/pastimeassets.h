#pragma once
// The single-player games' pictures and sounds, drawn and written by our own
// code: the falling-blocks game's window picture, its sounds and its music
// under "ctetris", and the minesweeper's cells, field, opened-cell strip and
// custom field dialog.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <span>

namespace makeassets {

struct PastimePicture {
    const char *path;  // below the program folder, with "/"
    int width;
    int height;
};

// Every picture of the two games, with its size.
std::span<const PastimePicture> pastimePictures();
// The picture of that row, at its size.
QImage drawPastimePicture(const PastimePicture &picture);

// The background music: a short standard MIDI file (format 0) of our own tune.
QByteArray backgroundMidi();

// Writes every picture and sound of the games below the program folder.
void writePastimeAssets(const QString &programDir);

}  // namespace makeassets
