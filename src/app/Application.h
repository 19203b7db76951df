#pragma once

#include <QApplication>

namespace zefo {

// The program's application object. An exception that a handler lets
// escape into the event loop is reported through ReportException and the
// event counts as not handled; the program goes on with the next event.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace zefo
