#pragma once
// STAND-IN: the music player window "Music Player". The lobby's music button
// only shows it; the player itself (playlists, tags, playing) comes with the
// pastimes' music player, which replaces this one.
#include <QWidget>

class frmMp3 : public QWidget {
    Q_OBJECT
public:
    frmMp3();
    ~frmMp3() override;
};
