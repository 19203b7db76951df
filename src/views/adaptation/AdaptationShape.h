#pragma once

#include "TColor.h"

#include <QWidget>

// A filled circle or rounded rectangle whose colour tells a state; a label
// may sit on it (its layout centres what it holds).
class TAdaptationShape : public QWidget {
    Q_OBJECT

public:
    enum class EForm { Circle, RoundRect };

    explicit TAdaptationShape(EForm form, QWidget* parent = nullptr);

    void SetBrushColor(zefo::TColor colour);
    zefo::TColor GetBrushColor() const { return brush_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EForm form_;
    zefo::TColor brush_ = zefo::clBtnFace;
};
