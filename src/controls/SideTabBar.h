#pragma once

#include <QTabBar>

// A tab bar down the right side whose captions may run over several lines.
// Each tab is as thick as its lines need (a plain tab bar measures one line
// and cuts the others), and a bar shorter than its tabs scrolls them with
// arrows, so that every tab can be reached and read whatever the height.
class SideTabBar : public QTabBar {
public:
    explicit SideTabBar(QWidget* parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;

private:
    QSize WithAllLines(int index, QSize oneLine) const;
};
