// The yardstick of the start-up benchmark: the least a Qt Widgets program
// does to show a main window (the application object, an empty main window
// with a title, shown). It ends the moment the window is shown and prints
// when that was on the monotonic clock, as the program does when it is told
// to end once its window shows, so both are timed to the same moment.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long MonotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

class EndWhenShown : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            std::printf("shown %lld\n", MonotonicNs());
            std::fflush(stdout);
            std::_Exit(0);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.setCentralWidget(new QLabel(QStringLiteral("Minimal"), &window));
    EndWhenShown endWhenShown;
    window.installEventFilter(&endWhenShown);
    window.show();
    return QApplication::exec();
}
