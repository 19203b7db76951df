#include "PageControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QWheelEvent>

namespace {

constexpr int kFocusMarkInset = 3;

// The tab bar of a page control: paints the fills and takes no input that
// would leave the shown page while the control's gate refuses.
class PageTabBar : public QTabBar {
public:
    explicit PageTabBar(TPageControl& owner) : QTabBar(&owner), owner_(owner)
    {
        // A click on a tab gives the bar the keys, as a page control takes
        // them; Qt's bar takes them only by Tab.
        setFocusPolicy(Qt::StrongFocus);
        // Made before the page control hears of the change, this runs while
        // the page left is still shown.
        connect(this, &QTabBar::currentChanged, this, [this] { TakeKeysFromShownPage(); });
    }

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
            if (index == currentIndex() && hasFocus())
                DrawFocusMark(painter, tab);
        }
    }

private:
    // The fill covers the mark the style drew on the current tab.
    void DrawFocusMark(QPainter& painter, const QRect& tab) const
    {
        QStyleOptionFocusRect mark;
        mark.initFrom(this);
        mark.rect = tab.adjusted(kFocusMarkInset, kFocusMarkInset, -kFocusMarkInset, -kFocusMarkInset);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &mark, &painter, this);
    }

    // Qt hands keys held on the page left to the first control of the page
    // shown, which may be a command button the fitter never chose; they stay
    // on the tabs instead. The window's own holder counts, so that a page the
    // program turns while another window is active does the same.
    void TakeKeysFromShownPage()
    {
        const QWidget* const shown = owner_.currentWidget();
        const QWidget* const holder = window()->focusWidget();
        if (shown && holder && shown->isAncestorOf(holder))
            setFocus(Qt::OtherFocusReason);
    }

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
