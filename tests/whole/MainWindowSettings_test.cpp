#include "WholeProgram.h"

#include "FormMain.h"
#include "IniFile.h"
#include "KontrolerAplikacji.h"
#include "KontrolerAplikacjiMarkiOgolny.h"

#include <QSize>

#include <gtest/gtest.h>

namespace {

// The map's sub-tabs keep the height the settings gave them, whatever the
// window's size does afterwards (the program opens before its window has its
// final size, and the fitter resizes it): the oscilloscope below them takes
// what the window gains or loses, and the height is stored back as it was.
TEST(MainWindowSettings, TheMapSubTabsKeepTheirStoredHeightWhenTheWindowIsResized)
{
    constexpr int kStored = 300;
    whole::ProgramSetup setup = whole::InEnglish();
    setup.settings.push_back({QStringLiteral("Main"), QStringLiteral("Splitter2Position"), QString::number(kStored)});
    whole::WholeProgram program(setup);
    ASSERT_EQ(program.Failure(), QString());
    TFormMain& window = program.MainWindow();
    ASSERT_TRUE(window.SelectPage(window.PageControl1, window.Tab(TFormMain::ETab::Mapa)));
    whole::WholeProgram::Pump(60);
    EXPECT_EQ(window.TabControlMapy->height(), kStored);
    for (const QSize size : {QSize(1366, 900), QSize(1000, 640), QSize(1366, 768)}) {
        window.resize(size);
        whole::WholeProgram::Pump(60);
        EXPECT_EQ(window.TabControlMapy->height(), kStored) << size.width() << "x" << size.height();
    }
    KontrolerAplikacji->SaveSettings();
    zefo::IniFile settings(BrandController()->GetSettingsFileName());
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("Main"), QStringLiteral("Splitter2Position"), 0), kStored);
}

} // namespace
