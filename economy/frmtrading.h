#pragma once
// STAND-IN: the trade window, opened afresh by the acceptance of a trade
// request; the trade itself comes with the economy.
#include "core/unloadorder.h"

#include <QLabel>
#include <QString>
#include <QWidget>

class frmtrading : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmtrading;

    frmtrading();
    ~frmtrading() override;
};
