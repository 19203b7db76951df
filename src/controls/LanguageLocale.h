#pragma once

#include <QLocale>

namespace zefo {

// Makes `locale` the number format of the program: every number formatted or
// parsed from now on, and every widget already made, takes its decimal
// separator (a widget with a locale of its own keeps it). Numbers are written
// without digit groups.
void ApplyLanguageLocale(QLocale locale);

} // namespace zefo
