#include "PageControl.h"

#include <QPainter>
#include <QTabBar>

namespace {

class FilledTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

    TPageControl::TabFill fill;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QTabBar::paintEvent(event);
        if (!fill)
            return;
        QPainter painter(this);
        for (int index = 0; index < count(); ++index) {
            const std::optional<QColor> colour = fill(index);
            if (!colour)
                continue;
            const QRect tab = tabRect(index);
            painter.fillRect(tab, *colour);
            painter.drawText(tab, Qt::AlignCenter | Qt::TextSingleLine, tabText(index));
        }
    }
};

} // namespace

TPageControl::TPageControl(QWidget* parent)
    : QTabWidget(parent)
{
    setTabBar(new FilledTabBar(this));
}

void TPageControl::SetTabFill(TabFill fill)
{
    static_cast<FilledTabBar*>(tabBar())->fill = std::move(fill);
    RepaintTabs();
}

void TPageControl::RepaintTabs()
{
    tabBar()->update();
}
