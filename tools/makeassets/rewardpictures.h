#pragma once
// The pictures of the card economy's rewards: the gamble, fusing, level-up,
// lottery and treasure-hunter windows' skins, the stones, the two
// animations, the lobby's level-up button, and the month pictures of the
// treasure hunter (served by the practice server, never laid into the
// program folder: the client fetches its month's).
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace makeassets {

// The gambling animation: cards spinning in a burst of light, the last frame
// clear so the card under it shows. One run.
QList<QImage> drawGambleFrames();
// The fusing animation: copies drawn into a glowing swirl; runs kFuseRuns
// times, then ends.
QList<QImage> drawFuseFrames();
inline constexpr int kFuseRuns = 2;
inline constexpr int kAnimationDelayCs = 8;

// A month's treasure map (month 1 to 12) at the picture's size, 460 x 300.
QImage drawMonthPicture(int month);
// The same as the JPEG bytes the image host serves.
QByteArray monthPictureJpeg(int month);

// Writes every picture above but the month pictures below programDir.
void writeRewardPictures(const QString &programDir);

}  // namespace makeassets
