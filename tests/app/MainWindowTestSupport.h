#pragma once

#include "AppControllerTestSupport.h"
#include "BrandControllerTestSupport.h"
#include "FormMain.h"
#include "GuiPanelStatusZefoVer.h"
#include "GuiPortMenu.h"
#include "GuiStatusPolaczenia.h"
#include "KontrolerAplikacji.h"

#include <QCoreApplication>

#include <functional>
#include <memory>

namespace apptest {

// Keeps the logic objects of one window from leaking into the next test.
inline void ForgetLogicObjects()
{
    GuiPortMenu.reset();
    GuiPanelStatusZefoVer.reset();
    GuiStatusPolaczenia.reset();
}

// The served brand under a name of its own: tests in other processes start
// the program beside this one.
class UniqueBrand : public brandtest::Brand {
public:
    using Brand::Brand;
    QString GetProductName() override
    {
        return QStringLiteral("Main window test %1").arg(QCoreApplication::applicationPid());
    }
};

// The brand's fixture for tests of the main window, which leave no logic
// objects behind.
class MainWindowFixture : public brandtest::BrandFixture {
protected:
    void TearDown() override
    {
        ForgetLogicObjects();
        BrandFixture::TearDown();
    }
};

// The program's ticks and events until `done` holds, ten seconds at most.
inline bool RunProgramUntil(const std::function<bool()>& done)
{
    return TickUntil(*KontrolerAplikacji, done);
}

// The program with its main window, as main() assembles it, shut down when
// this goes, also after a failed assertion.
class ProgramWithMainWindow {
public:
    explicit ProgramWithMainWindow(brandtest::Brand& brand)
    {
        KontrolerAplikacji = std::make_unique<TKontrolerAplikacji>(false);
        window_ = std::make_unique<TFormMain>();
        FormMain = window_.get();
        window_->RegisterIn(brand.Views());
    }
    ~ProgramWithMainWindow()
    {
        KontrolerAplikacji->Shutdown();
        KontrolerAplikacji.reset();
        FormMain = nullptr;
    }
    ProgramWithMainWindow(const ProgramWithMainWindow&) = delete;
    ProgramWithMainWindow& operator=(const ProgramWithMainWindow&) = delete;

    TKontrolerAplikacji::EStart Start() { return KontrolerAplikacji->StartAplikacji(); }
    TFormMain& Window() { return *window_; }

private:
    std::unique_ptr<TFormMain> window_;
};

} // namespace apptest
