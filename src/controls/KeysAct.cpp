/*
 * Answers by the control's Qt class, with a dynamic property set by MarkKeysAct taking precedence
 * over every other test.
 */
#include "KeysAct.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kKeysActProperty[] = "zefoKeysAct";

} // namespace

bool zefo::controls::KeysAct(const QWidget& control)
{
    if (control.property(kKeysActProperty).toBool())
        return true;
    // The edit inside a spin or combo box takes the keys for its box.
    if (const QWidget* box = control.parentWidget(); box && box->focusProxy() == &control && KeysAct(*box))
        return true;
    // Buttons, combo boxes and sliders count whatever their state.
    if (qobject_cast<const QAbstractButton*>(&control) || qobject_cast<const QComboBox*>(&control)
        || qobject_cast<const QAbstractSlider*>(&control))
        return true;
    // Spin boxes and the text edits count only while they are not read-only. A read-only edit
    // inside an acting box has already been accepted above.
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&control))
        return !spin->isReadOnly();
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control))
        return !edit->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(&control))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&control))
        return !plain->isReadOnly();
    // Anything else, such as an item view or a tab bar, counts only when marked.
    return false;
}

void zefo::controls::MarkKeysAct(QWidget& control)
{
    control.setProperty(kKeysActProperty, true);
}
