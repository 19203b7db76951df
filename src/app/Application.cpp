/*
 * Application object whose notify catches whatever a handler throws, reports it and returns false,
 * so the event loop goes on.
 */
#include "Application.h"

#include "ExceptionReport.h"

#include <exception>
#include <string>

namespace zefo {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportException(error);
    } catch (const std::string& text) {
        ReportException(QString::fromStdString(text));
    } catch (const char* text) {
        ReportException(QString::fromUtf8(text));
    } catch (...) {
        ReportException(QString());
    }
    // Reached only after a caught exception, with the event counted as not handled.
    return false;
}

} // namespace zefo
