// STAND-IN for the music player window; see the header.
#include "pastimes/frmmp3.h"

frmMp3::frmMp3()
{
    setObjectName(QStringLiteral("frmMp3"));
    setWindowTitle(QStringLiteral("Music Player"));
    resize(320, 200);
}

frmMp3::~frmMp3() = default;
