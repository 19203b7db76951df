#include "NumberSpinBox.h"

#include "WheelWithFocus.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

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
    if (point.size() == 1)
        input.replace(OtherSeparator(locale()), point.front());
    const QString group = locale().groupSeparator();
    if (!group.isEmpty() && group != point && input.contains(group))
        return QValidator::Invalid;
    return QDoubleSpinBox::validate(input, pos);
}

void TNumberSpinBox::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu(lineEdit()->createStandardContextMenu());
    menu->exec(event->globalPos());
    event->accept();
}
