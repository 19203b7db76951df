#pragma once

#include <QWidget>

#include <functional>

class QPainter;
class QPaintEvent;
class TMapChart;

// The mark that stands on the map chart while one of its key catchers holds
// the keys: a line picture drawn on a 60 x 60 grid, scaled to the mark's
// size, in the key marks' colour of the chart's look.
class TKeyMark : public QWidget {
public:
    static constexpr int kGrid = 60;

    TKeyMark(TMapChart& chart, const QString& name, std::function<void(QPainter&)> picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TMapChart& chart_;
    std::function<void(QPainter&)> picture_;
};
