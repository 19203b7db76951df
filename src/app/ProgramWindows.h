#pragma once

#include <memory>

class TFormMain;
class TKontrolerAplikacji;
class TKontrolerAplikacjiMarkiOgolny;

namespace zefo {

class ApplicationSubscription;

// The program's windows as the program makes them: the main window with what
// it shows when it first opens; then, left to the brand controller for after
// the window's first paint, the main window's other frames and the dialogs it
// owns, each registered with the brand's views, with their handlers of the
// application's connected event. The application and brand controllers must
// be made first and outlive this object.
class ProgramWindows {
public:
    ProgramWindows(TKontrolerAplikacji& application, TKontrolerAplikacjiMarkiOgolny& brand);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    TFormMain& MainWindow() const { return *window_; }
    // Builds now what the program builds later (the frames and dialogs left
    // for after the first paint, the recording search window built when it
    // is first shown), for checks and tours that visit every window.
    void BuildEverything() const;

private:
    void BuildDialogs(TKontrolerAplikacji& application);

    TKontrolerAplikacjiMarkiOgolny& brand_;
    std::unique_ptr<TFormMain> window_;
    std::unique_ptr<ApplicationSubscription> informationConnected_;
    std::unique_ptr<ApplicationSubscription> adaptationConnected_;
};

} // namespace zefo
