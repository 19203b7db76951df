// The widget test executables' shared headers: GoogleTest and Qt Widgets'.
#pragma once

#include "TestCore.h"
#include "Widgets.h"

#include <QImage>
