#pragma once

#include <QString>

#include <functional>

namespace zefo {

// Where the ports show a driver problem to the user. The application installs
// its exception box here; without one the text goes to the log. Tests install
// a recorder.
using DriverErrorPresenter = std::function<void(const QString& message)>;

void SetDriverErrorPresenter(DriverErrorPresenter presenter);
void PresentDriverError(const QString& message);

} // namespace zefo
