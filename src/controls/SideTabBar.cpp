#include "SideTabBar.h"

#include <QSizePolicy>

SideTabBar::SideTabBar(QWidget* parent)
    : QTabBar(parent)
{
    setShape(QTabBar::RoundedEast);
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(true);
    // As wide as the widest tab; as high as the room it is given, the arrows
    // making up for what is missing.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QSize SideTabBar::tabSizeHint(int index) const
{
    return WithAllLines(index, QTabBar::tabSizeHint(index));
}

QSize SideTabBar::minimumTabSizeHint(int index) const
{
    return WithAllLines(index, QTabBar::minimumTabSizeHint(index));
}

QSize SideTabBar::WithAllLines(int index, QSize oneLine) const
{
    const qsizetype extraLines = tabText(index).count(QLatin1Char('\n'));
    const int extra = static_cast<int>(extraLines) * fontMetrics().lineSpacing();
    const bool sideways = shape() == QTabBar::RoundedEast || shape() == QTabBar::RoundedWest
        || shape() == QTabBar::TriangularEast || shape() == QTabBar::TriangularWest;
    if (sideways)
        oneLine.rwidth() += extra;
    else
        oneLine.rheight() += extra;
    return oneLine;
}
