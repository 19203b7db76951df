// The test executables' shared headers: GoogleTest and Qt Core's.
#pragma once

#include "Core.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
