#pragma once
// STAND-IN: the memory board. Only what the acceptance of a challenge touches
// is here: its 24 cards, which show the card back at the start.
#include "core/unloadorder.h"

#include <QLabel>
#include <QString>
#include <QWidget>

class frmmemory : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmmemory;

    frmmemory();
    ~frmmemory() override;

    QLabel *cardspot[24] = {};  // the 24 cards, face down at the start
};
