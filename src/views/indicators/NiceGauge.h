#pragma once

#include "TColor.h"

#include <QWidget>

#include <functional>

// A horizontal bar gauge with its percentage written across it: the bar in
// the foreground colour fills the share of the range the progress covers.
class TNiceGauge : public QWidget {
    Q_OBJECT

public:
    explicit TNiceGauge(QWidget* parent = nullptr);

    // Clamped into the range when drawn.
    void SetProgress(int progress);
    int GetProgress() const { return progress_; }
    void SetRange(int minValue, int maxValue);
    int GetMinValue() const { return minValue_; }
    int GetMaxValue() const { return maxValue_; }
    void SetForeColor(zefo::TColor colour);
    zefo::TColor GetForeColor() const { return foreColor_; }
    void SetBackColor(zefo::TColor colour);
    zefo::TColor GetBackColor() const { return backColor_; }

    // The progress within the range, 0 to 100.
    int PercentDone() const;

    // A left click on the gauge.
    std::function<void(QObject* sender)> OnClick;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int progress_ = 0;
    int minValue_ = 0;
    int maxValue_ = 100;
    zefo::TColor foreColor_ = 0x808000;
    zefo::TColor backColor_ = zefo::clBtnFace;
};
