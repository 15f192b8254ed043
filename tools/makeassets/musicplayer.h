#pragma once
// The music player's files in the program folder: its skin, and a few short
// sample songs with a playlist naming them, so a new user has something to
// play at once ("music" folder: a tune as WAV, the same tune as MIDI, a quiet
// MP3 with an ID3v1 tag, and "samples.mpl").
#include <QByteArray>
#include <QImage>
#include <QString>

namespace makeassets {

// The skin "skins/musicbox.jpg": 299 x 294 pixels, the window's buttons drawn
// where the window takes their clicks.
QImage drawMusicBox();

// The 128-byte ID3 version 1 tag: "TAG", then title, artist and album (30
// bytes each), year (4), comment (30), each padded with NUL, and the genre.
struct Id3v1Tag {
    QByteArray title, artist, album, year, comment;
    quint8 genre = 12;
};
QByteArray encodeId3v1(const Id3v1Tag &tag);

// An MP3 file of silent MPEG-1 Layer III frames (32 kbit/s, 44.1 kHz, mono:
// every frame's side information is zero, so it decodes to silence), with
// the tag at its end.
QByteArray encodeSilentMp3(int seconds, const Id3v1Tag &tag);

// A short tune: as a 16-bit mono wave file, and as a standard MIDI file
// (format 0, one track) playing the same notes.
QByteArray encodeTuneWav();
QByteArray encodeTuneMidi();

// Writes the skin, the samples and the playlist (full paths of the samples
// in this program folder, CR LF).
void writeMusicPlayerFiles(const QString &programDir);

}  // namespace makeassets
