#include "PageControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QWheelEvent>

namespace {

// The tab bar of a page control: paints the fills and takes no input that
// would leave the shown page while the control's gate refuses.
class PageTabBar : public QTabBar {
public:
    explicit PageTabBar(TPageControl& owner) : QTabBar(&owner), owner_(owner) {}

    TPageControl::TabFill fill;

protected:
    bool event(QEvent* event) override
    {
        // A mnemonic of a caption selects its tab.
        if (event->type() == QEvent::Shortcut && !owner_.MayChangePage())
            return true;
        return QTabBar::event(event);
    }

    // A double click arrives here too.
    void mousePressEvent(QMouseEvent* event) override
    {
        const int index = tabAt(event->position().toPoint());
        const bool leaves = event->button() == Qt::LeftButton && index >= 0 && index != currentIndex();
        if (leaves && !owner_.MayChangePage()) {
            event->accept();
            return;
        }
        QTabBar::mousePressEvent(event);
    }

    // Qt's tab bar turns its pages with the wheel.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

    // The bar's keys only move between the tabs; while refused they pass on
    // as keys the bar does not use.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!owner_.MayChangePage()) {
            event->ignore();
            return;
        }
        QTabBar::keyPressEvent(event);
    }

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

private:
    const TPageControl& owner_;
};

} // namespace

TPageControl::TPageControl(QWidget* parent)
    : QTabWidget(parent)
{
    setTabBar(new PageTabBar(*this));
}

void TPageControl::SetTabFill(TabFill fill)
{
    static_cast<PageTabBar*>(tabBar())->fill = std::move(fill);
    RepaintTabs();
}

void TPageControl::RepaintTabs()
{
    tabBar()->update();
}

void TPageControl::SetChangeGate(ChangeGate gate)
{
    changeGate_ = std::move(gate);
}

bool TPageControl::MayChangePage() const
{
    return !changeGate_ || changeGate_();
}

// Ctrl+Tab and Ctrl+Shift+Tab step through the pages.
void TPageControl::keyPressEvent(QKeyEvent* event)
{
    if (!MayChangePage()) {
        event->ignore();
        return;
    }
    QTabWidget::keyPressEvent(event);
}
