#pragma once

#include <QPixmap>

namespace zefo {

// The segments of the gas-level arc on the switch replica.
enum class ELedPicture {
    Reserve, // red: the reserve is reached
    Level,   // green: a level step
    Dark,    // off
};

QPixmap LedPicture(ELedPicture which);

} // namespace zefo
