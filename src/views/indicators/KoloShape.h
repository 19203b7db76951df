#pragma once

#include "TColor.h"

#include <QWidget>

// A filled circle with a white outline: the fuel LED and the button of the
// switch replica. The brush colour is the LED's state.
class TKoloShape : public QWidget {
    Q_OBJECT

public:
    explicit TKoloShape(QWidget* parent = nullptr);

    void SetBrushColor(zefo::TColor colour);
    zefo::TColor GetBrushColor() const { return brush_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    zefo::TColor brush_ = 0;
};
