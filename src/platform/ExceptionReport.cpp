/*
 * Routes caught errors to one replaceable reporter, which is stored in a function-local static and
 * falls back to a log warning when empty.
 */
#include "ExceptionReport.h"

#include <QDebug>

#include <utility>

namespace zefo {

namespace {

ExceptionReporter& Reporter()
{
    static ExceptionReporter reporter;
    return reporter;
}

} // namespace

void ReportException(const std::exception& error) { ReportException(QString::fromUtf8(error.what())); }

void ReportException(const QString& text)
{
    // An empty std::function means no reporter is installed, so the text goes to the log.
    if (Reporter())
        Reporter()(text);
    else
        qWarning().noquote() << "Unhandled error:" << text;
}

ExceptionReporter SetExceptionReporter(ExceptionReporter reporter)
{
    // The previous reporter is returned so a test can put it back.
    return std::exchange(Reporter(), std::move(reporter));
}

void RunReportingExceptions(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        // A std::exception is reported by its what() text; anything else is reported as "unknown
        // error".
        ReportException(error);
    } catch (...) {
        ReportException(QStringLiteral("unknown error"));
    }
}

} // namespace zefo
