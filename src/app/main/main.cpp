#include "Application.h"
#include "DialogBox.h"
#include "DriverErrorPresenter.h"
#include "ExceptionReport.h"
#include "FormMain.h"
#include "InicjalizatorWersji.h"
#include "KontrolerAplikacji.h"
#include "KontrolerAplikacjiMarkiQuorvantel.h"
#include "MessageBoxPresenter.h"
#include "ProgramControllers.h"
#include "ProgramName.h"
#include "ProgramWindows.h"
#include "StartupStamps.h"
#include "StartupWarmUp.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <string>

namespace {

// With this variable set the program ends as soon as its main window is
// shown and prints when that was (monotonic clock, nanoseconds): the start-up
// benchmark runs it so.
constexpr const char* kExitWhenShown = "ZEFO_EXIT_WHEN_SHOWN";
constexpr const char* kStartupStamps = "ZEFO_STARTUP_STAMPS";

void ShowError(const QString& text)
{
    if (DialogBox)
        DialogBox->ShowMessageBox(text, QStringLiteral("Error"), zefo::mb::IconError | zefo::mb::Ok);
    else
        QMessageBox::critical(nullptr, QStringLiteral("Error"), text);
}

std::int64_t MonotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Ends the process the moment the watched window is first shown, printing
// when that was: what comes after (the first connection, its message boxes)
// is no part of the start-up being measured. With the start-up stamps on it
// waits for the window's first paint and stamps that too.
class ExitWhenShown : public QObject {
public:
    explicit ExitWhenShown(bool waitForPaint) : waitForPaint_(waitForPaint) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            std::printf("shown %lld\n", static_cast<long long>(MonotonicNs()));
            std::fflush(stdout);
            if (!waitForPaint_)
                std::_Exit(0);
        } else if (event->type() == QEvent::Paint && waitForPaint_) {
            zefo::StartupStamp("painted");
            std::_Exit(0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool waitForPaint_;
};

// The start's placeholder definition, in the language the settings name,
// made while the helper thread reads the font configuration: it needs
// neither the windows nor the fonts. What fails here is met again, and
// reported, where the start makes the placeholder itself.
void PreparePlaceholder(const zefo::ProgramControllers& controllers)
{
    try {
        controllers.Application().GetRecogniser().PreparePlaceholderZefo(controllers.Brand().GetStoredLanguageFile());
    } catch (const std::exception&) {
        // The start makes it anew.
    }
}

int Run(zefo::StartupWarmUp& warmUp)
{
    const zefo::ProgramControllers controllers(std::make_unique<TKontrolerAplikacjiMarkiQuorvantel>());
    TKontrolerAplikacji& application = controllers.Application();
    zefo::StartupStamp("controllers");
    PreparePlaceholder(controllers);
    zefo::StartupStamp("placeholder prepared");
    warmUp.AwaitFontConfiguration();
    zefo::StartupStamp("font configuration");

    // Made after the controllers it calls and gone before them, on every way out.
    const zefo::ProgramWindows windows(application, controllers.Brand());
    zefo::StartupStamp("windows");
    ExitWhenShown exitWhenShown(qEnvironmentVariableIsSet(kStartupStamps));
    if (qEnvironmentVariableIsSet(kExitWhenShown))
        windows.MainWindow().installEventFilter(&exitWhenShown);

    switch (application.StartAplikacji()) {
    case TKontrolerAplikacji::EStart::EndAtOnce:
        return 0;
    case TKontrolerAplikacji::EStart::Failed:
        break;
    case TKontrolerAplikacji::EStart::Started:
        QApplication::exec();
        break;
    }
    application.Shutdown();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    zefo::StartupStamp("libraries loaded");
    zefo::StartupWarmUp warmUp;
    zefo::Application application(argc, argv);
    zefo::StartupStamp("application");
    zefo::NameTheProgram();
    zefo::SetExceptionReporter(ShowError);
    zefo::SetDriverErrorPresenter(ShowError);

    int result = 0;
    try {
        result = Run(warmUp);
    } catch (const std::bad_alloc&) {
        ShowError(QStringLiteral("Cannot allocate RAM memory for programm! \n Close other appliactions and try again."));
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    } catch (const std::string& text) {
        ShowError(QString::fromStdString(text));
    } catch (const char* text) {
        ShowError(QString::fromUtf8(text));
    } catch (...) {
        ShowError(QString());
    }
    DialogBox.reset();
    return result;
}
