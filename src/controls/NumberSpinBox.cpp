#include "NumberSpinBox.h"

namespace {

// The one of '.' and ',' that is not the locale's decimal separator.
QChar OtherSeparator(const QLocale& locale)
{
    return locale.decimalPoint() == QStringLiteral(".") ? QChar(u',') : QChar(u'.');
}

} // namespace

TNumberSpinBox::TNumberSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {}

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
