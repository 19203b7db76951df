#pragma once

#include <QProgressBar>

// The progress gauge of the update windows: a green bar from 0 to 100 with
// its percentage centred over it.
class TCGauge : public QProgressBar {
public:
    explicit TCGauge(QWidget* parent = nullptr);
};
