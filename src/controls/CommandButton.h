#pragma once

#include <QPushButton>
#include <QToolButton>

namespace zefo::controls {

// A control that Space or Enter presses: a push or a tool button.
inline bool IsCommandButton(const QWidget* widget)
{
    return qobject_cast<const QPushButton*>(widget) || qobject_cast<const QToolButton*>(widget);
}

} // namespace zefo::controls
