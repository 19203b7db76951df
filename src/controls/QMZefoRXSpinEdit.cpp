#include "QMZefoRXSpinEdit.h"

#include "RawRounding.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {
// The span of an edit without a range of its own.
constexpr double kUnlimited = 1e12;
// What Home and End write; the parameter holds them to its limits.
constexpr double kBelowEveryMinimum = -9999999.0;
constexpr double kAboveEveryMaximum = 9999999.0;

enum : int { VkReturn = 13, VkPrior = 33, VkNext = 34, VkEnd = 35, VkHome = 36 };

// Page Up and Page Down with the parameter's own step: `steps` whole steps,
// truncated and held to what a count can be (a fraction, a negative or not a
// number is none). A page that runs past the parameter's limits ends where the
// value stops moving, so a huge page does not freeze the view.
void StepPage(TAVirtualZefoScalarParam& parameter, double steps, void (TAVirtualZefoScalarParam::*step)())
{
    const std::int64_t count = zefo::raw::Saturate(std::trunc(steps), 0, std::numeric_limits<std::int32_t>::max());
    for (std::int64_t i = 0; i < count; ++i) {
        const double before = parameter.GetValue();
        (parameter.*step)();
        if (parameter.GetValue() == before)
            return;
    }
}

int KeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VkReturn;
    case Qt::Key_PageUp:
        return VkPrior;
    case Qt::Key_PageDown:
        return VkNext;
    case Qt::Key_End:
        return VkEnd;
    case Qt::Key_Home:
        return VkHome;
    default:
        return 0;
    }
}

// Keys that act on the parameter (write, move to a limit, step) or put the
// text back to it. Every other key edits the text the user is typing, which
// Enter then writes: resetting the text before each of those keys would keep
// any number longer than one character from being typed at all.
bool IsCommandKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}
} // namespace

TQMZefoRXSpinEdit::TQMZefoRXSpinEdit(QWidget* parent)
    : TNumberSpinBox(parent), TQMZefoScalarControl(static_cast<QWidget&>(*this), ENegativeNumbers::Stored)
{
    ApplyRange();
    ApplyDecimals();
    setSingleStep(1.0);
}

void TQMZefoRXSpinEdit::Initialize()
{
    if (binding_.Bind(BoundController()))
        units_ = binding_.Handler()->GetUnits();
    // The units, or the unit system the user chose, may be new.
    ApplyRange();
    TranslateHint();
}

void TQMZefoRXSpinEdit::Przerysuj()
{
    if (!binding_.IsBound())
        return;
    double value = binding_.Read();
    if (HasRange())
        value = std::min(std::max(value, minValue_), maxValue_);
    SetShownValue(units_.convertToGuiUserValue(value));
}

void TQMZefoRXSpinEdit::SetValue(double userValue)
{
    if (binding_.IsBound())
        binding_.Write(units_.convertFromGuiUserValue(userValue));
}

void TQMZefoRXSpinEdit::OnKeyDownEvent(int key)
{
    if (OnKeyDownVZ)
        OnKeyDownVZ(this);
    if (TAVirtualZefoScalarParam* parameter = binding_.Handler()) {
        const double pageStep = GetIncrement() * pageUpDownIncrement_;
        switch (KeyCode(key)) {
        case VkReturn:
            binding_.Write(units_.convertFromGuiUserValue(GetValue()));
            break;
        case VkHome:
            binding_.Write(kBelowEveryMinimum);
            break;
        case VkEnd:
            binding_.Write(kAboveEveryMaximum);
            break;
        case VkPrior:
            if (incrementByZefo_) {
                StepPage(*parameter, pageUpDownIncrement_, &TAVirtualZefoScalarParam::Increment);
            } else {
                binding_.Write(units_.convertFromGuiUserValue(GetValue()) + pageStep);
            }
            break;
        case VkNext:
            if (incrementByZefo_) {
                StepPage(*parameter, pageUpDownIncrement_, &TAVirtualZefoScalarParam::Decrement);
            } else {
                binding_.Write(units_.convertFromGuiUserValue(GetValue()) - pageStep);
            }
            break;
        default:
            break;
        }
    }
    if (!IsCommandKey(key))
        return;
    Przerysuj();
    SetValue(GetValue());
}

void TQMZefoRXSpinEdit::OnTopClickEvent() { OnStepClick(+1); }

void TQMZefoRXSpinEdit::OnBottomClickEvent() { OnStepClick(-1); }

void TQMZefoRXSpinEdit::OnStepClick(int direction)
{
    const TQMZefoNotifyEvent& event = direction > 0 ? OnTopClickVZ : OnBottomClickVZ;
    if (event)
        event(this);
    if (TAVirtualZefoScalarParam* parameter = binding_.Handler()) {
        if (!incrementByZefo_)
            binding_.Write(units_.convertFromGuiUserValue(GetValue()));
        else if (direction > 0)
            parameter->Increment();
        else
            parameter->Decrement();
    }
    Przerysuj();
    SetValue(GetValue());
}

void TQMZefoRXSpinEdit::SetIncrementByZefo(bool byZefo)
{
    incrementByZefo_ = byZefo;
    Initialize();
    Przerysuj();
}

void TQMZefoRXSpinEdit::SetLangTranslator(TQMZefoLangTranslator* translator)
{
    TQMZefoScalarControl::SetLangTranslator(translator);
    Przerysuj();
}

double TQMZefoRXSpinEdit::GetValue() const
{
    bool isNumber = false;
    const double value = locale().toDouble(cleanText(), &isNumber);
    return isNumber ? HeldToRange(value) : ShownRange().first;
}

void TQMZefoRXSpinEdit::SetShownValue(double value) { setValue(HeldToRange(value)); }

double TQMZefoRXSpinEdit::HeldToRange(double value) const
{
    if (!HasRange())
        return value;
    const auto [lowest, highest] = ShownRange();
    return std::min(std::max(value, lowest), highest);
}

double TQMZefoRXSpinEdit::Shown(double value) const
{
    // An edit that never had a parameter has no units to convert by.
    if (units_.GetSystem() == TValueUnits::None)
        return value;
    TValueUnits units = units_;
    return units.convertToGuiUserValue(value);
}

std::pair<double, double> TQMZefoRXSpinEdit::ShownRange() const
{
    if (!HasRange())
        return {minValue_, maxValue_};
    return std::minmax(Shown(minValue_), Shown(maxValue_));
}

void TQMZefoRXSpinEdit::SetMinValue(double value)
{
    minValue_ = value;
    ApplyRange();
}

void TQMZefoRXSpinEdit::SetMaxValue(double value)
{
    maxValue_ = value;
    ApplyRange();
}

void TQMZefoRXSpinEdit::ApplyRange()
{
    if (!HasRange()) {
        setRange(-kUnlimited, kUnlimited);
        return;
    }
    const auto [lowest, highest] = ShownRange();
    setRange(lowest, highest);
}

void TQMZefoRXSpinEdit::SetValueType(EValueType type)
{
    valueType_ = type;
    ApplyDecimals();
}

void TQMZefoRXSpinEdit::SetDecimal(int decimals)
{
    decimal_ = decimals;
    ApplyDecimals();
}

void TQMZefoRXSpinEdit::ApplyDecimals() { setDecimals(valueType_ == EValueType::Float ? decimal_ : 0); }

void TQMZefoRXSpinEdit::SetEditorEnabled(bool enabled)
{
    editorEnabled_ = enabled;
    lineEdit()->setReadOnly(!enabled);
}

void TQMZefoRXSpinEdit::stepBy(int steps)
{
    if (isReadOnly()) {
        QApplication::beep();
        return;
    }
    // One step whatever asked for more (Ctrl with an arrow key or the wheel).
    QDoubleSpinBox::stepBy(steps > 0 ? 1 : steps < 0 ? -1 : 0);
    if (steps != 0)
        OnStepClick(steps > 0 ? +1 : -1);
}

void TQMZefoRXSpinEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    OnKeyDownEvent(key);
    // Page Up and Page Down are the control's own; arrows step only when
    // ArrowKeys is on.
    const bool pageKey = key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    const bool arrowKey = key == Qt::Key_Up || key == Qt::Key_Down;
    if (pageKey || (arrowKey && !arrowKeys_)) {
        event->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}

void TQMZefoRXSpinEdit::wheelEvent(QWheelEvent* event)
{
    if (!arrowKeys_) {
        event->ignore();
        return;
    }
    TNumberSpinBox::wheelEvent(event);
}
