#include "FixedBorder.h"

#include <QEvent>
#include <QLayout>
#include <QObject>
#include <QWidget>

#include <algorithm>

namespace zefo {

namespace {

// Holds a window at the one size its content needs, taken again whenever the
// content asks for another size and before every showing. It belongs to the
// window and goes with it.
class FixedSizeKeeper : public QObject {
public:
    FixedSizeKeeper(QWidget& window, QSize designSize)
        : QObject(&window), window_(window), designSize_(designSize)
    {
        window_.installEventFilter(this);
        Fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window's layout has taken a layout request before its filters
        // see it, so the size asked for here is the new one.
        if (watched == &window_ && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
            Fit();
        return false;
    }

private:
    void Fit()
    {
        const QSize size = window_.layout() ? LaidOutSize() : window_.size();
        if (window_.minimumSize() != size || window_.maximumSize() != size)
            window_.setFixedSize(size);
    }

    // The size the layout asks for, at least the design size. Word-wrapped
    // texts take the height they need at the width the window gets, not the
    // one they would need at their own preferred width.
    QSize LaidOutSize() const
    {
        QSize size = window_.sizeHint().expandedTo(window_.minimumSizeHint()).expandedTo(designSize_);
        if (window_.hasHeightForWidth())
            size.setHeight(std::max(window_.heightForWidth(size.width()), designSize_.height()));
        return size;
    }

    QWidget& window_;
    const QSize designSize_;
};

} // namespace

Qt::WindowFlags FixedBorderFlags(Qt::WindowFlags flags)
{
    const Qt::WindowFlags kept = flags & (Qt::WindowType_Mask | Qt::WindowStaysOnTopHint);
    return kept | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
           Qt::MSWindowsFixedSizeDialogHint;
}

void GiveFixedBorder(QWidget& window, QSize designSize)
{
    window.setWindowFlags(FixedBorderFlags(window.windowFlags()));
    new FixedSizeKeeper(window, designSize);
}

} // namespace zefo
