#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace zefo {

// The one place where handlers that must not let an exception escape into the
// event loop (timer ticks, sequencer steps) report what they caught. The
// default reporter writes a warning to the log; the application or a test
// installs its own.
using ExceptionReporter = std::function<void(const QString& text)>;

void ReportException(const std::exception& error);
void ReportException(const QString& text);
// Runs a handler and reports whatever it throws instead of passing it on.
void RunReportingExceptions(const std::function<void()>& handler);

// Installs `reporter` (an empty one restores the default) and returns the
// previous one.
ExceptionReporter SetExceptionReporter(ExceptionReporter reporter);

} // namespace zefo
