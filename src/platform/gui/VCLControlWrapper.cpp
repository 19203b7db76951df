#include "VCLControlWrapper.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include <utility>

namespace {

// A click of a widget that has no clicked signal of its own: a left-button
// press on it and the release of that button still over it. The second press
// of a double click comes as a double-click event, so a double click is one
// click.
class ClickFilter : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void()> onClick) : QObject(parent), onClick_(std::move(onClick)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                if (event->type() == QEvent::MouseButtonPress)
                    pressed_ = true;
                else if (std::exchange(pressed_, false) && IsOver(watched, *mouse))
                    onClick_();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool IsOver(const QObject* watched, const QMouseEvent& mouse)
    {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        return widget && widget->rect().contains(mouse.position().toPoint());
    }

    std::function<void()> onClick_;
    bool pressed_ = false;
};

} // namespace

TVCLControlWrapper::TVCLControlWrapper(QWidget* control)
{
    if (control)
        SetControl(control);
}

TVCLControlWrapper::~TVCLControlWrapper() = default;

void TVCLControlWrapper::SetControl(QWidget* control)
{
    control_ = control;
    closeTimer_.reset();
    if (IsWindow()) {
        closeTimer_ = std::make_unique<QTimer>();
        closeTimer_->setInterval(CloseRetryMs);
        QObject::connect(closeTimer_.get(), &QTimer::timeout, [this] { OnCloseTimer(); });
    }
}

// Only windows of the program's own kinds count: any widget without a parent
// is a top-level window to Qt, but a lone label is not a form.
bool TVCLControlWrapper::IsWindow() const
{
    return qobject_cast<QDialog*>(control_.data()) || qobject_cast<QMainWindow*>(control_.data());
}

bool TVCLControlWrapper::IsButtonKind() const
{
    return qobject_cast<QPushButton*>(control_.data()) || qobject_cast<QToolButton*>(control_.data());
}

bool TVCLControlWrapper::IsCaptionKind() const
{
    return qobject_cast<QAbstractButton*>(control_.data()) || qobject_cast<QLabel*>(control_.data()) ||
           qobject_cast<QGroupBox*>(control_.data()) || IsWindow() ||
           (control_ && control_->metaObject() == &QFrame::staticMetaObject);
}

void TVCLControlWrapper::SetColor(zefo::TColor color)
{
    if (!control_ || IsButtonKind())
        return;
    QPalette palette = control_->palette();
    const QColor qcolor = zefo::ToQColor(color);
    palette.setColor(QPalette::Window, qcolor);
    palette.setColor(QPalette::Base, qcolor);
    control_->setPalette(palette);
    control_->setAutoFillBackground(true);
}

zefo::TColor TVCLControlWrapper::GetColor() const
{
    if (!control_ || IsButtonKind())
        return zefo::clBtnFace;
    const bool editable = qobject_cast<QLineEdit*>(control_.data()) || qobject_cast<QAbstractSpinBox*>(control_.data()) ||
                          qobject_cast<QComboBox*>(control_.data());
    return zefo::FromQColor(control_->palette().color(editable ? QPalette::Base : QPalette::Window));
}

void TVCLControlWrapper::SetText(const QString& text)
{
    if (!control_ || !IsCaptionKind())
        return;
    if (auto* button = qobject_cast<QAbstractButton*>(control_.data()))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control_.data()))
        label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control_.data()))
        group->setTitle(text);
    else if (IsWindow())
        control_->setWindowTitle(text);
    else
        control_->setAccessibleName(text); // a plain panel shows no caption of its own
}

void TVCLControlWrapper::SetOnClick(ClickHandler handler)
{
    // A new context drops the connections and filters of the previous handler.
    clickContext_ = std::make_unique<QObject>();
    onClick_ = std::move(handler);
    if (!control_ || !onClick_)
        return;
    QWidget* control = control_;
    auto fire = [this, control] {
        if (onClick_)
            onClick_(control);
    };
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        QObject::connect(button, &QAbstractButton::clicked, clickContext_.get(), fire);
    else
        control->installEventFilter(new ClickFilter(clickContext_.get(), fire));
}

void TVCLControlWrapper::CloseForm()
{
    if (!closeTimer_)
        return;
    OnCloseTimer();
    closeTimer_->start();
}

void TVCLControlWrapper::OnCloseTimer()
{
    if (!closeTimer_ || !closeTimer_->isActive())
        return;
    if (!control_) {
        closeTimer_->stop();
        return;
    }
    if (control_->isVisible()) {
        control_->close();
        control_->repaint();
    }
    if (!control_->isVisible())
        closeTimer_->stop();
}
