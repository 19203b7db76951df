// The port menu, the connection status panels and the auto-search window
// against the simulator at the far end of pseudo-terminals. The test runs the
// application controller's ticks itself.

#include "AppControllerTestSupport.h"

#include "CommPortRS232.h"
#include "ControllerSimulator.h"
#include "DriverErrorPresenter.h"
#include "FormAutoSearch.h"
#include "Gen2Controller.h"
#include "GuiPanelStatusZefoVer.h"
#include "GuiPortMenu.h"
#include "GuiStatusPolaczenia.h"
#include "IniFile.h"
#include "InputEvents.h"
#include "KontrolerAplikacji.h"
#include "TColor.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSerialPortInfo>

#include <ftdi.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

using apptest::ApplicationFixture;
using apptest::Pump;
using testinput::Click;

namespace {

// What libftdi itself lists (the port object shows at most six adapters).
int FtdiDevicesAttached()
{
    ftdi_context* const context = ftdi_new();
    if (!context)
        return 0;
    ftdi_device_list* devices = nullptr;
    const int found = ftdi_usb_find_all(context, &devices, 0, 0);
    ftdi_list_free(&devices);
    ftdi_free(context);
    return found < 0 ? 0 : std::min(found, 6);
}

// The captions the menu gives the adapters libftdi itself lists: "USB<n> - <description>".
QStringList FtdiCaptionsAttached()
{
    QStringList captions;
    ftdi_context* const context = ftdi_new();
    if (!context)
        return captions;
    ftdi_device_list* devices = nullptr;
    const int found = ftdi_usb_find_all(context, &devices, 0, 0);
    int index = 0;
    for (ftdi_device_list* entry = devices; found > 0 && entry && index < 6; entry = entry->next, ++index) {
        char description[64] = {};
        ftdi_usb_get_strings(context, entry->dev, nullptr, 0, description, sizeof description, nullptr, 0);
        captions << QStringLiteral("USB%1 - ").arg(index) + QString::fromLocal8Bit(description);
    }
    ftdi_list_free(&devices);
    ftdi_free(context);
    return captions;
}

// The main window's pieces as it wires them: the Port menu with its items,
// the port menu logic and both status panels.
struct MainWindowPieces {
    explicit MainWindowPieces(TKontrolerAplikacji& application)
    {
        autoSearchItem = portMenu.addAction(QStringLiteral("auto"));
        connectItem = portMenu.addAction(QStringLiteral("connect"));
        disconnectItem = portMenu.addAction(QStringLiteral("disconnect"));
        portMenu.addSeparator();
        menu = std::make_shared<TGuiPortMenu>(application);
        menu->SetAutoSearchItem(autoSearchItem);
        menu->SetPortParentItem(&portMenu);
        menu->SetConnectMenuItem(connectItem);
        menu->SetDisconnectMenuItem(disconnectItem);
        GuiPortMenu = menu;
        status = std::make_unique<TGuiStatusPolaczenia>(application);
        status->SetPanels(&statusPanel, &statusPanel);
        version.SetPanel(&versionPanel);
        Attach(application.GetVirtualZefo());
        autoSearchItem->setChecked(false);
        // The panels side by side at the left of a status bar, room beside them.
        auto* row = new QHBoxLayout(&statusBar);
        row->addWidget(&statusPanel);
        row->addWidget(&versionPanel);
        row->addStretch(1);
        statusBar.resize(600, 30);
        EXPECT_TRUE(testinput::ShowActive(statusBar));
    }
    ~MainWindowPieces() { GuiPortMenu.reset(); }

    void Attach(const std::shared_ptr<TZefo_v2>& zefo)
    {
        menu->SetVirtualZefo(zefo);
        version.SetVirtualZefo(zefo);
        status->SetVirtualZefo(zefo);
    }

    // What the start does once the window has been drawn: the views read
    // their settings (here none were saved).
    void ReadNoSettings(const QString& folder)
    {
        zefo::IniFile ini(folder + QStringLiteral("/no-settings.ini"));
        menu->LoadSettings(ini);
    }

    QStringList PortCaptions() const
    {
        QStringList captions;
        for (const auto& entry : menu->Entries())
            captions << entry->GetMenuItem()->text();
        return captions;
    }

    QMenu portMenu;
    QAction* autoSearchItem;
    QAction* connectItem;
    QAction* disconnectItem;
    std::shared_ptr<TGuiPortMenu> menu;
    QWidget statusBar; // made before the panels it holds, so gone after them
    QLabel statusPanel;
    QLabel versionPanel;
    std::unique_ptr<TGuiStatusPolaczenia> status;
    TGuiPanelStatusZefoVer version;
};

class PortMenu : public ApplicationFixture {
protected:
    // The application controller takes the brand controller with it; both
    // are made again as a new start of the program makes them.
    void Restart()
    {
        auto owned = std::make_unique<apptest::CountingBrand>();
        owned->productName = brand->productName;
        owned->defaultLanguageFile = brand->defaultLanguageFile;
        application.reset();
        brand = owned.get();
        KontrolerAplikacjiMarki = std::move(owned);
        Started();
    }

    bool IsConnected() const
    {
        const auto zefo = application->GetVirtualZefo();
        return application->GetState() == TKontrolerAplikacji::kRunning && zefo && zefo->IsPortOpen();
    }

    // Ticks until connected and hands the controller to the pieces, as the
    // brand controller's attach does.
    void ExpectConnects(MainWindowPieces& pieces)
    {
        ASSERT_TRUE(TickUntil([this] { return IsConnected(); }));
        pieces.Attach(application->GetVirtualZefo());
    }

    void ExpectShowsDisconnected(const MainWindowPieces& pieces)
    {
        EXPECT_EQ(pieces.status->GetState(), TGuiStatusPolaczenia::kNotConnected);
        EXPECT_EQ(pieces.statusPanel.text(), QStringLiteral("700_2"));
        EXPECT_EQ(pieces.statusPanel.palette().color(QPalette::Window), zefo::ToQColor(TGuiStatusPolaczenia::kRed));
    }
};

TEST_F(PortMenu, ListsTheSystemsSerialPortsAndFtdiAdaptersAfterItsOwnItems)
{
    Started();
    MainWindowPieces pieces(*application);
    pieces.ReadNoSettings(folder.path());

    QStringList expected;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        expected << info.systemLocation() + QStringLiteral(" - ") + info.description();
    const int ftdi = FtdiDevicesAttached();
    const QStringList captions = pieces.PortCaptions();
    ASSERT_EQ(captions.size(), expected.size() + ftdi);
    EXPECT_EQ(captions.mid(0, expected.size()), expected);
    for (const auto& entry : pieces.menu->Entries())
        EXPECT_TRUE(entry->isCom != entry->isFtdi);
    // The automatic search is the menu's own item, captioned on the attach.
    EXPECT_EQ(pieces.autoSearchItem->text(), QStringLiteral("2100"));
    EXPECT_TRUE(pieces.autoSearchItem->isCheckable());
    EXPECT_EQ(pieces.portMenu.actions().size(), 4 + captions.size());
    EXPECT_TRUE(pieces.menu->IsRefreshTimerActive());

    // Unchanged ports: the refresh keeps the very same items.
    const std::vector<QAction*> before = [&] {
        std::vector<QAction*> items;
        for (const auto& entry : pieces.menu->Entries())
            items.push_back(entry->GetMenuItem());
        return items;
    }();
    pieces.menu->RefreshPortList();
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(pieces.menu->Entries()[i]->GetMenuItem(), before[i]);
}

// The ports are listed ahead on threads of their own from the moment the
// menu is made, and the attach that follows at once does not wait for them.
// Whether they came in time or not, every serial port and every adapter is in
// the menu once it has read its settings or connected, as the start has it
// do after the window is drawn, and the USB library loaded off the start path
// reports no problem.
TEST_F(PortMenu, PortsListedAheadAreInTheMenuOnceItReadsItsSettingsOrConnects)
{
    QStringList problems;
    zefo::SetDriverErrorPresenter([&](const QString& message) { problems << message; });
    Started();
    QStringList expected;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        expected << info.systemLocation() + QStringLiteral(" - ") + info.description();
    expected << FtdiCaptionsAttached();

    const std::pair<const char*, std::function<void(MainWindowPieces&)>> firstUses[] = {
        {"reads its settings", [this](MainWindowPieces& pieces) { pieces.ReadNoSettings(folder.path()); }},
        // Nothing checked and no search: connecting does nothing else.
        {"connects", [](MainWindowPieces& pieces) { pieces.menu->Connect(); }},
    };
    for (const auto& [use, takeFirstUse] : firstUses) {
        SCOPED_TRACE(use);
        MainWindowPieces pieces(*application);
        takeFirstUse(pieces);
        EXPECT_EQ(pieces.PortCaptions(), expected);
        EXPECT_EQ(pieces.portMenu.actions().size(), 4 + expected.size());
        pieces.menu->RefreshPortList();
        EXPECT_EQ(pieces.PortCaptions(), expected);
    }
    EXPECT_EQ(events.connecting, 0);
    zefo::SetDriverErrorPresenter({});
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

TEST_F(PortMenu, ATypedPathConnectsAndBothPanelsShowTheController)
{
    zefo::Gen2Controller controller;
    controller.StartThread();
    Started();
    MainWindowPieces pieces(*application);
    ExpectShowsDisconnected(pieces);
    const QString placeholder = pieces.versionPanel.text();

    QStringList shown;
    application->OnConnecting.Add(TPlainClosure(this, 1, [&] { shown << pieces.statusPanel.text(); }));
    pieces.menu->ChooseDevicePath(QStringLiteral("  ") + controller.PortName() + QStringLiteral(" "));
    ExpectConnects(pieces);
    EXPECT_EQ(shown, QStringList {QStringLiteral("700_3")});

    EXPECT_EQ(application->GetCommPortRS232()->GetPortName(), controller.PortName());
    const TPortMenuItem* checked = pieces.menu->FindCheckedItem();
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->comName, controller.PortName());
    EXPECT_EQ(pieces.menu->Remembered().comName, controller.PortName());
    EXPECT_EQ(pieces.PortCaptions().last(), controller.PortName() + QStringLiteral(" - 2122"));
    EXPECT_EQ(pieces.status->GetState(), TGuiStatusPolaczenia::kConnected);
    EXPECT_EQ(pieces.statusPanel.text(), QStringLiteral("700_1"));
    EXPECT_EQ(pieces.statusPanel.palette().color(QPalette::Window), zefo::ToQColor(zefo::clBtnFace));
    const QString description = pieces.versionPanel.text();
    EXPECT_NE(description, placeholder);
    EXPECT_FALSE(description.isEmpty());
    EXPECT_TRUE(presenter->boxes.empty()) << presenter->Texts().join(" | ").toStdString();
}

TEST_F(PortMenu, DisconnectsFromTheMenuAndFromThePanelAndThePanelConnectsAgain)
{
    zefo::Gen2Controller controller;
    controller.StartThread();
    Started();
    MainWindowPieces pieces(*application);
    pieces.menu->ChooseDevicePath(controller.PortName());
    ExpectConnects(pieces);

    pieces.disconnectItem->trigger();
    application->Process();
    EXPECT_FALSE(application->GetVirtualZefo()->IsPortOpen());
    ExpectShowsDisconnected(pieces);

    // Not connected: a click lets the port menu connect on the checked port.
    Click(pieces.statusPanel);
    ExpectConnects(pieces);
    EXPECT_EQ(pieces.status->GetState(), TGuiStatusPolaczenia::kConnected);

    Click(pieces.statusPanel);
    application->Process();
    EXPECT_FALSE(application->GetVirtualZefo()->IsPortOpen());
    ExpectShowsDisconnected(pieces);

    // The menu's connect item reconnects the same way.
    pieces.connectItem->trigger();
    ExpectConnects(pieces);
}

TEST_F(PortMenu, OnlyALeftClickOnThePanelDisconnects)
{
    zefo::Gen2Controller controller;
    controller.StartThread();
    Started();
    MainWindowPieces pieces(*application);
    pieces.menu->ChooseDevicePath(controller.PortName());
    ExpectConnects(pieces);

    const int disconnections = events.disconnected;
    const QPointF beside(pieces.statusPanel.width() + 10, 2);
    const std::pair<const char*, std::function<void()>> notClicks[] = {
        {"right button", [&] { Click(pieces.statusPanel, Qt::RightButton); }},
        {"middle button", [&] { Click(pieces.statusPanel, Qt::MiddleButton); }},
        {"released beside the panel",
         [&] {
             testinput::PressButton(pieces.statusPanel, testinput::kCorner);
             testinput::ReleaseButton(pieces.statusPanel, beside);
         }},
    };
    for (const auto& [what, press] : notClicks) {
        press();
        application->Process();
        EXPECT_TRUE(application->GetVirtualZefo()->IsPortOpen()) << what;
        EXPECT_EQ(pieces.status->GetState(), TGuiStatusPolaczenia::kConnected) << what;
    }
    EXPECT_EQ(events.disconnected, disconnections);

    Click(pieces.statusPanel);
    application->Process();
    EXPECT_FALSE(application->GetVirtualZefo()->IsPortOpen());
    ExpectShowsDisconnected(pieces);
}

TEST_F(PortMenu, WithoutAPortAndWithoutSearchNothingHappens)
{
    Started();
    MainWindowPieces pieces(*application);
    for (const auto& entry : pieces.menu->Entries())
        entry->SetChecked(false);
    Click(pieces.statusPanel);
    EXPECT_EQ(events.connecting, 0);
    EXPECT_EQ(application->GetState(), TKontrolerAplikacji::kRunning);
    ExpectShowsDisconnected(pieces);
}

TEST_F(PortMenu, TheChosenPortIsRememberedAcrossARestart)
{
    zefo::Gen2Controller controller;
    controller.StartThread();
    const QString iniName = folder.filePath(QStringLiteral("settings.ini"));
    {
        Started();
        MainWindowPieces pieces(*application);
        pieces.menu->ChooseDevicePath(controller.PortName());
        ExpectConnects(pieces);
        zefo::IniFile ini(iniName);
        pieces.menu->AsBrandView().saveSettings(ini);
    }
    QFile written(iniName);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("portTypuCOM=1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("COM_Name=") + controller.PortName())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("portTypuFTDI=0"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("AutoSearch=0"))) << text.toStdString();

    // A new program: new controllers, the settings read back.
    Restart();
    MainWindowPieces pieces(*application);
    pieces.autoSearchItem->setChecked(true);
    zefo::IniFile ini(iniName);
    const zefo::BrandView view = pieces.menu->AsBrandView();
    view.loadSettings(ini);
    EXPECT_FALSE(pieces.autoSearchItem->isChecked());
    const TPortMenuItem* checked = pieces.menu->FindCheckedItem();
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->comName, controller.PortName());
    // The end of start-up: connect on the remembered port, no search.
    view.run();
    EXPECT_EQ(events.autoSearchStarted, 0);
    ExpectConnects(pieces);
    EXPECT_EQ(application->GetCommPortRS232()->GetPortName(), controller.PortName());
}

TEST_F(PortMenu, SettingsWithoutASectionSearchWithoutAPreferredPort)
{
    Started();
    MainWindowPieces pieces(*application);
    zefo::IniFile ini(folder.filePath(QStringLiteral("empty.ini")));
    pieces.menu->LoadSettings(ini);
    EXPECT_TRUE(pieces.autoSearchItem->isChecked());
    EXPECT_EQ(pieces.menu->FindCheckedItem(), nullptr);
    EXPECT_FALSE(pieces.menu->Remembered().isCom || pieces.menu->Remembered().isFtdi);
}

class AutoSearchWindow : public ApplicationFixture {};

TEST_F(AutoSearchWindow, FindsTheControllerAmongThreePortsShowingEachPortProbed)
{
    zefo::ControllerSimulator first;
    first.StartThread();
    zefo::Gen2Controller controller;
    controller.StartThread();
    zefo::ControllerSimulator last;
    last.StartThread();
    Started();
    const QStringList ports {first.PortName(), controller.PortName(), last.PortName()};
    application->SetAutoSearchPorts({[](QStringList&, QStringList&, QStringList&) {}, [ports] { return ports; }});
    TFormAutoSearch window(*application, nullptr);
    window.SetVirtualZefo(application->GetVirtualZefo());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("2100"));
    struct Seen {
        bool visible;
        bool animating;
        QString port;
    };
    std::vector<Seen> seen;
    application->OnAutoSearchProbing.Add(TPlainClosure(this, 1, [&] {
        seen.push_back({window.isVisible(), window.IsAnimating(), window.PortNameShown()});
    }));

    application->StartPortAutoSearch();
    application->Process();

    ASSERT_EQ(seen.size(), 3U);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(seen[i].visible);
        EXPECT_TRUE(seen[i].animating);
        EXPECT_EQ(seen[i].port, ports[static_cast<qsizetype>(i)]);
    }
    EXPECT_TRUE(last.Requests().empty());
    // Found: the search-finished event closed the window.
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.IsAnimating());
    EXPECT_FALSE(application->IsPortAutoSearchRunning());
    ASSERT_TRUE(TickUntil([this] { return application->GetState() == TKontrolerAplikacji::kRunning; }));
    EXPECT_TRUE(application->GetVirtualZefo()->IsPortOpen());
    EXPECT_EQ(application->GetCommPortRS232()->GetPortName(), controller.PortName());
    EXPECT_TRUE(presenter->boxes.empty()) << presenter->Texts().join(" | ").toStdString();
}

TEST(AutoSearchWindowPath, FollowsTheScreenScale)
{
    const std::vector<QPoint> design {{185, 50}, {188, 53}, {191, 56}, {188, 59}, {182, 56}};
    EXPECT_EQ(TFormAutoSearch::MagnifierPath(1.0), design);
    const std::vector<QPoint> scaled {{231, 62}, {235, 66}, {238, 69}, {235, 73}, {227, 69}};
    EXPECT_EQ(TFormAutoSearch::MagnifierPath(626.0 / 501.0), scaled);
}

TEST_F(AutoSearchWindow, ShownAgainTheAnimationGoesOnWhereItStopped)
{
    Started();
    TFormAutoSearch window(*application, nullptr);
    window.SetVirtualZefo(application->GetVirtualZefo());
    ASSERT_TRUE(testinput::ShowActive(window));
    const double scale = window.findChild<QLabel*>(QStringLiteral("QMZefoLabel1"))->width() / 501.0;
    const std::vector<QPoint> path = TFormAutoSearch::MagnifierPath(scale);
    EXPECT_EQ(window.MagnifierPosition(), path[0]);
    for (std::size_t i = 0; i < 3; ++i) {
        window.TimerAnimateTimer();
        EXPECT_EQ(window.MagnifierPosition(), path[i]);
    }
    // Exit closes at the deferred-close tick, outside the click.
    Click(*window.findChild<QPushButton*>(QStringLiteral("ButtonExit")));
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(TickUntil([&] { return !window.isVisible(); }));
    EXPECT_FALSE(window.IsAnimating());
    window.ButtonExitClick(); // a second Exit finds it hidden
    Pump(std::chrono::milliseconds(600));
    EXPECT_FALSE(window.isVisible());

    // The animation ran on while the close was pending: go on from where it stopped.
    const auto stopped = std::find(path.begin(), path.end(), window.MagnifierPosition());
    ASSERT_NE(stopped, path.end());
    const std::size_t next = static_cast<std::size_t>(stopped - path.begin() + 1) % path.size();
    window.show();
    EXPECT_EQ(window.MagnifierPosition(), path[0]);
    window.TimerAnimateTimer();
    EXPECT_EQ(window.MagnifierPosition(), path[next]);
    window.close();
}

} // namespace
