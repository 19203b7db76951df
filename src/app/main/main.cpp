#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvantel Nolar"));
    QApplication::setApplicationVersion(QStringLiteral(ZEFO_VERSION));

    QMainWindow window;
    window.setWindowTitle(QApplication::applicationName());
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}
