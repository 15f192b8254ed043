#pragma once
// STAND-IN: the paper-rock-scissors board, opened afresh by the acceptance
// of a challenge; the board itself comes with the side games.
#include "core/unloadorder.h"

#include <QLabel>
#include <QString>
#include <QWidget>

class frmprs : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmprs;

    frmprs();
    ~frmprs() override;
};
