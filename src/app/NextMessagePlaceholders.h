#pragma once

#include "DialogBox.h"

#include <QString>

#include <cstdint>

// The "%s" placeholders of the next message, in the order its text names
// them; without a message box there is none to fill.
namespace zefo::next_message {

inline const QString kPlaceholder = QStringLiteral("%s");

inline void AddText(const QString& text)
{
    if (DialogBox)
        DialogBox->AddText(kPlaceholder, text);
}

inline void AddInt(std::int32_t value)
{
    if (DialogBox)
        DialogBox->AddInt(kPlaceholder, value);
}

inline void AddFloat(double value)
{
    if (DialogBox)
        DialogBox->AddFloat(kPlaceholder, value);
}

} // namespace zefo::next_message
