#include "musicplayer.h"

#include "bytes.h"
#include "pictures.h"
#include "pixelfont.h"
#include "programfolder.h"
#include "wavwriter.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace makeassets {
namespace {

// The tune: MIDI note numbers and lengths in eighths, a rest as note 0.
struct Note {
    int key;
    int eighths;
};
constexpr Note kTune[] = {
    {67, 2}, {72, 2}, {76, 2}, {79, 2}, {76, 1}, {77, 1}, {79, 2}, {72, 4},
    {69, 2}, {72, 2}, {77, 2}, {76, 2}, {74, 2}, {71, 2}, {72, 4},
};
constexpr int kEighthMs = 180;

void putVarLen(QByteArray &out, quint32 v)
{
    QByteArray bytes;
    bytes.prepend(char(v & 0x7f));
    while (v >>= 7)
        bytes.prepend(char((v & 0x7f) | 0x80));
    out += bytes;
}

QByteArray padded(const QByteArray &text, int length)
{
    QByteArray out = text.left(length);
    out.append(QByteArray(length - out.size(), '\0'));
    return out;
}

// --- The skin ----------------------------------------------------------------------

const QColor kFace(38, 62, 120);
const QColor kFaceEdge(120, 150, 215);
const QColor kIcon(236, 240, 252);

void drawFace(QPainter &p, const QRect &r)
{
    p.setPen(QPen(kFaceEdge, 1));
    p.setBrush(kFace);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

void triangle(QPainter &p, double x, double y, double w, double h, bool right)
{
    QPolygonF t;
    if (right)
        t << QPointF(x, y) << QPointF(x + w, y + h / 2) << QPointF(x, y + h);
    else
        t << QPointF(x + w, y) << QPointF(x, y + h / 2) << QPointF(x + w, y + h);
    p.drawPolygon(t);
}

void wordButton(QPainter &p, const QRect &r, const QString &word)
{
    drawFace(p, r);
    const int x = r.x() + (r.width() - pixelTextWidth(word)) / 2;
    const int y = r.y() + (r.height() - pixelTextHeight()) / 2;
    drawPixelText(p, QPoint(x, y), word, kIcon);
}

}  // namespace

QImage drawMusicBox()
{
    QImage image(299, 294, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, 294);
    ground.setColorAt(0, QColor(22, 30, 58));
    ground.setColorAt(1, QColor(6, 8, 20));
    p.fillRect(image.rect(), ground);
    p.setPen(QPen(QColor(70, 90, 140), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 298, 293));

    // The song's display: black glass under the two lines of white text.
    p.setPen(QPen(QColor(70, 96, 160), 1));
    p.setBrush(QColor(0, 0, 0));
    p.drawRoundedRect(QRectF(10.5, 8.5, 278, 80), 4, 4);

    // The transport buttons where the window takes their clicks.
    p.setPen(Qt::NoPen);
    const QRect prev(12, 91, 19, 14), stop(34, 90, 25, 17), pause(58, 88, 25, 19), play(83, 90, 25, 16),
        next(106, 90, 25, 18);
    for (const QRect &r : {prev, stop, pause, play, next})
        drawFace(p, r);
    p.setPen(Qt::NoPen);
    p.setBrush(kIcon);
    // Previous: a bar and a triangle pointing left.
    p.drawRect(QRectF(prev.x() + 4, prev.y() + 3.5, 2, 7));
    triangle(p, prev.x() + 6.5, prev.y() + 3.5, 8, 7, false);
    p.drawRect(QRectF(stop.x() + 8, stop.y() + 4.5, 9, 8));
    p.drawRect(QRectF(pause.x() + 8, pause.y() + 5, 3, 9));
    p.drawRect(QRectF(pause.x() + 14, pause.y() + 5, 3, 9));
    triangle(p, play.x() + 9, play.y() + 3.5, 8, 9, true);
    triangle(p, next.x() + 6, next.y() + 4.5, 7, 9, true);
    triangle(p, next.x() + 12, next.y() + 4.5, 7, 9, true);
    p.drawRect(QRectF(next.x() + 19, next.y() + 4.5, 2, 9));

    // The playlist's frame.
    p.setPen(QPen(QColor(70, 96, 160), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(10.5, 130.5, 277, 135));

    // Save, close, open and remove along the bottom.
    p.setRenderHint(QPainter::Antialiasing, false);
    wordButton(p, QRect(18, 268, 37, 14), QStringLiteral("SAVE"));
    wordButton(p, QRect(68, 268, 45, 14), QStringLiteral("EXIT"));
    const QRect open(243, 267, 23, 17), clear(272, 268, 18, 14);
    drawFace(p, open);
    drawFace(p, clear);
    p.fillRect(open.x() + 7, open.y() + 8, 9, 1, kIcon);  // "+": add songs
    p.fillRect(open.x() + 11, open.y() + 4, 1, 9, kIcon);
    p.fillRect(clear.x() + 5, clear.y() + 7, 8, 1, kIcon);  // "-": remove the entry
    p.end();
    return image;
}

QByteArray encodeId3v1(const Id3v1Tag &tag)
{
    QByteArray out("TAG");
    out += padded(tag.title, 30);
    out += padded(tag.artist, 30);
    out += padded(tag.album, 30);
    out += padded(tag.year, 4);
    out += padded(tag.comment, 30);
    out.append(char(tag.genre));
    return out;
}

QByteArray encodeSilentMp3(int seconds, const Id3v1Tag &tag)
{
    // Frame header: sync, MPEG-1, Layer III, no CRC; 32 kbit/s, 44.1 kHz, no
    // padding; mono, original. A frame is 144 * 32000 / 44100 = 104 bytes
    // (the padding byte the rate would add now and then is left out: the
    // frames only run a little fast) and carries 1152 samples.
    const QByteArray header("\xFF\xFB\x10\xC4", 4);
    constexpr int kFrameBytes = 104;
    const int frames = std::max(1, int(std::lround(seconds * 44100.0 / 1152.0)));
    QByteArray out;
    out.reserve(frames * kFrameBytes + 128);
    for (int i = 0; i < frames; ++i) {
        out += header;
        out.append(QByteArray(kFrameBytes - header.size(), '\0'));
    }
    out += encodeId3v1(tag);
    return out;
}

QByteArray encodeTuneWav()
{
    QByteArray pcm;
    for (const Note &note : kTune) {
        const int samples = kSampleRate * note.eighths * kEighthMs / 1000;
        const double hz = 440.0 * std::pow(2.0, (note.key - 69) / 12.0);
        for (int i = 0; i < samples; ++i) {
            const double t = double(i) / kSampleRate;
            // A plucked note: a quick attack, then an even decay.
            const double envelope = std::min(1.0, i / (0.005 * kSampleRate)) * std::exp(-3.0 * t);
            const double phase = 2 * std::numbers::pi * hz * t;
            const double v = (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase)) / 1.4;
            put16(pcm, quint16(qint16(std::lround(v * envelope * 0.5 * 32767))));
        }
    }
    QByteArray out("RIFF");
    put32(out, quint32(36 + pcm.size()));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kSampleRate);
    put32(out, kSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, quint32(pcm.size()));
    out += pcm;
    return out;
}

QByteArray encodeTuneMidi()
{
    constexpr int kTicksPerEighth = 240;  // 480 ticks a quarter
    QByteArray track;
    // Tempo: a quarter of 2 * kEighthMs milliseconds.
    track += QByteArray("\x00\xFF\x51\x03", 4);
    const quint32 quarterUs = 2 * kEighthMs * 1000;
    track.append(char((quarterUs >> 16) & 0xff));
    track.append(char((quarterUs >> 8) & 0xff));
    track.append(char(quarterUs & 0xff));
    track += QByteArray("\x00\xC0\x0B", 3);  // program 12: a vibraphone
    for (const Note &note : kTune) {
        putVarLen(track, 0);
        track.append(char(0x90));
        track.append(char(note.key));
        track.append(char(96));
        putVarLen(track, quint32(note.eighths * kTicksPerEighth));
        track.append(char(0x80));
        track.append(char(note.key));
        track.append(char(0));
    }
    track += QByteArray("\x00\xFF\x2F\x00", 4);  // end of track

    QByteArray out("MThd");
    put32be(out, 6);
    out += QByteArray("\x00\x00\x00\x01", 4);  // format 0, one track
    out.append(char(0x01));
    out.append(char(0xE0));  // 480 ticks a quarter
    out += "MTrk";
    put32be(out, quint32(track.size()));
    out += track;
    return out;
}

void writeMusicPlayerFiles(const QString &programDir)
{
    const QDir dir(programDir);
    writeFileIfChanged(dir.filePath(QStringLiteral("skins/musicbox.jpg")), encodeJpeg(drawMusicBox()));

    // Named relative to the program folder, as the playlist names them: a
    // copied program folder plays its own copies.
    const QString wav = QStringLiteral("music/Corvanth - 01 - Lobby Tune.wav");
    const QString mid = QStringLiteral("music/Corvanth - 01 - Lobby Tune.mid");
    const QString mp3 = QStringLiteral("music/Quiet Interlude.mp3");
    writeFileIfChanged(dir.filePath(wav), encodeTuneWav());
    writeFileIfChanged(dir.filePath(mid), encodeTuneMidi());
    Id3v1Tag tag;
    tag.title = "Quiet Interlude";
    tag.artist = "Corvanth";
    tag.album = "Samples";
    tag.year = "2026";
    tag.comment = "Ten seconds of silence";
    tag.genre = 12;  // "Other"
    writeFileIfChanged(dir.filePath(mp3), encodeSilentMp3(10, tag));
    QByteArray playlist;
    for (const QString &song : {wav, mp3, mid}) {
        playlist += song.toUtf8();
        playlist += "\r\n";
    }
    writeFileIfChanged(dir.filePath(QStringLiteral("music/samples.mpl")), playlist);
}

}  // namespace makeassets
