#pragma once

#include <QPixmap>

namespace zefo {

// The 17 x 24 pictures of a gas injector in the injector cells.
enum class EInjectorPicture {
    Active,          // green: the controller drives the injector
    Inactive,        // pale: switched off
    Heated,          // red: the injector heater works
    PressureRelease, // blue: the reducer's pressure is let out
};

QPixmap InjectorPicture(EInjectorPicture which);

} // namespace zefo
