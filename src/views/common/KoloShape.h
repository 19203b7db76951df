#pragma once

#include "TColor.h"

#include <QWidget>

// A filled circle with a 1-pixel outline, white unless told otherwise: the
// fuel LED and the button of the switch replica, the LEDs of the level
// thresholds. The brush colour is the LED's state.
class TKoloShape : public QWidget {
    Q_OBJECT

public:
    explicit TKoloShape(QWidget* parent = nullptr);

    void SetBrushColor(zefo::TColor colour);
    zefo::TColor GetBrushColor() const { return brush_; }
    void SetPenColor(zefo::TColor colour);
    zefo::TColor GetPenColor() const { return pen_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    zefo::TColor brush_ = 0;
    zefo::TColor pen_ = 0xFFFFFF;
};
