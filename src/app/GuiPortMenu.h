#pragma once

#include "ApplicationSubscription.h"
#include "BrandViews.h"
#include "PortMenuItem.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QStringList>

#include <memory>
#include <vector>


class QObject;
class QTimer;
class TAVirtualZefo;
class TKontrolerAplikacji;

namespace zefo {
class IniFile;
} // namespace zefo

// The port menu: every serial port and FTDI adapter the system offers as a
// checkable entry, refreshed every 3 s, plus device paths the user typed
// (pseudo-terminals and some adapters are not listed by the system). A click
// connects on the chosen port or starts the automatic search that tries it
// first; the choice and the search option are kept in the settings section
// [Port].
//
// Handlers stay subscribed to the application controller until the
// menu ends, unless that controller has ended already.
class TGuiPortMenu {
public:
    static constexpr int kRefreshInterval = 3000;

    explicit TGuiPortMenu(TKontrolerAplikacji& application);
    virtual ~TGuiPortMenu();
    TGuiPortMenu(const TGuiPortMenu&) = delete;
    TGuiPortMenu& operator=(const TGuiPortMenu&) = delete;

    // --- Configuration by the main window ---
    // A checkable action whose state is the auto-search option.
    void SetAutoSearchItem(QAction* item) { autoSearchItem = item; }
    // The menu the entries are appended to.
    void SetPortParentItem(QMenu* menu) { portParentItem = menu; }
    void SetConnectMenuItem(QAction* item);
    void SetDisconnectMenuItem(QAction* item);
    // An action that asks for a device path (parent of its dialog: `dialogParent`).
    void SetDevicePathMenuItem(QAction* item, QWidget* dialogParent);
    // The hooks through which the brand controller reaches the menu.
    zefo::BrandView AsBrandView();

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo);
    void RefreshPortList();
    void Connect();
    // A typed device path: listed from now on, chosen and connected.
    void ChooseDevicePath(const QString& path);
    void OnPortItemClick(QAction* sender);
    void OnDisconnectClick();
    void OnAutoSearchFound();
    void SaveSettings(zefo::IniFile& ini);
    void LoadSettings(zefo::IniFile& ini);

    TPortMenuItem* FindCheckedItem() const;
    TPortMenuItem* FindItem(const TPortMenuItem& wanted) const;
    const std::vector<std::unique_ptr<TPortMenuItem>>& Entries() const { return entries; }
    const TPortMenuItem& Remembered() const { return *remembered; }
    bool IsAutoSearch() const;
    bool IsRefreshTimerActive() const;

private:
    std::vector<std::unique_ptr<TPortMenuItem>> ListPorts() const;
    // True unless a port or adapter list asked for ahead is still being made.
    bool ListsAtHand() const;
    // The refresh the attach left to later, if it did.
    void TakeDueListing();
    bool DiffersFrom(const std::vector<std::unique_ptr<TPortMenuItem>>& fresh) const;
    void UncheckAll();
    void CheckOnly(TPortMenuItem& entry);
    // Makes the entry's port object current and gives it the entry's port.
    void SelectPort(const TPortMenuItem& entry);
    void AskDevicePath();

    TKontrolerAplikacji& application;
    // Receiver of the menu's connections: they end with the menu.
    std::unique_ptr<QObject> receiver;
    std::unique_ptr<QTimer> refreshTimer;
    std::vector<std::unique_ptr<TPortMenuItem>> entries;
    bool listingDue = false;
    std::unique_ptr<TPortMenuItem> remembered;
    bool autoSearch = true;
    QPointer<QAction> autoSearchItem;
    QPointer<QMenu> portParentItem;
    QPointer<QAction> devicePathItem;
    QPointer<QWidget> dialogParent;
    QStringList typedPaths;
    zefo::ApplicationSubscription subscription;
};

// The main window's port menu; empty while there is none.
extern std::shared_ptr<TGuiPortMenu> GuiPortMenu;
