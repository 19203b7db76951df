/*
 * Spin box that reads either '.' or ',' as the locale's decimal separator, refuses digit-group
 * marks, and steps one increment even with the style's step modifier held: AsOneIncrement clears
 * that modifier around the base handler and restores it.
 */
#include "NumberSpinBox.h"

#include "WheelWithFocus.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QWheelEvent>

#include <memory>

namespace {

// The one of '.' and ',' that is not the locale's decimal separator.
QChar OtherSeparator(const QLocale& locale)
{
    return locale.decimalPoint() == QStringLiteral(".") ? QChar(u',') : QChar(u'.');
}

} // namespace

TNumberSpinBox::TNumberSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    zefo::controls::TakeWheelOnlyWithFocus(*this);
}

QValidator::State TNumberSpinBox::validate(QString& input, int& pos) const
{
    const QString point = locale().decimalPoint();
    // Only a one-character separator can be swapped in; in a locale with ',' as decimal, "1.5"
    // becomes "1,5" before the base check.
    if (point.size() == 1)
        input.replace(OtherSeparator(locale()), point.front());
    const QString group = locale().groupSeparator();
    // After the swap, the other of '.' and ',' is already the decimal point, so only a group mark
    // such as a space makes the text Invalid.
    if (!group.isEmpty() && group != point && input.contains(group))
        return QValidator::Invalid;
    return QDoubleSpinBox::validate(input, pos);
}

template <typename Handle>
void TNumberSpinBox::AsOneIncrement(QInputEvent& event, Handle handle)
{
    const auto step =
        static_cast<Qt::KeyboardModifier>(style()->styleHint(QStyle::SH_SpinBox_StepModifier, nullptr, this));
    const Qt::KeyboardModifiers held = event.modifiers();
    // With Ctrl as the step modifier, Ctrl+Up reaches the base handler with no modifiers and steps
    // one singleStep.
    event.setModifiers(held & ~step);
    handle();
    // An event left to the parents reaches them as it came.
    event.setModifiers(held);
}

void TNumberSpinBox::keyPressEvent(QKeyEvent* event)
{
    // Other keys keep Ctrl: it selects, copies and pastes the text.
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) {
        QDoubleSpinBox::keyPressEvent(event);
        return;
    }
    AsOneIncrement(*event, [this, event] { QDoubleSpinBox::keyPressEvent(event); });
}

void TNumberSpinBox::mousePressEvent(QMouseEvent* event)
{
    AsOneIncrement(*event, [this, event] { QDoubleSpinBox::mousePressEvent(event); });
}

void TNumberSpinBox::wheelEvent(QWheelEvent* event)
{
    AsOneIncrement(*event, [this, event] { QDoubleSpinBox::wheelEvent(event); });
}

void TNumberSpinBox::contextMenuEvent(QContextMenuEvent* event)
{
    // The line edit's standard menu, deleted by the unique_ptr once exec returns.
    const std::unique_ptr<QMenu> menu(lineEdit()->createStandardContextMenu());
    menu->exec(event->globalPos());
    event->accept();
}
