/*
 * Lists the serial ports, including typed device paths, and the FTDI devices as checkable menu
 * entries. It connects to the checked one, or runs the application's port auto-search. A timer
 * re-lists every kRefreshInterval, and the menu is rebuilt only when the list changed. The
 * remembered entry carries the choice across rebuilds and into the "Port" settings section. The
 * first attach may find the lists still being fetched; it then marks the listing due, and
 * LoadSettings or Connect takes it.
 */
#include "GuiPortMenu.h"

#include "CommPortFTDI.h"
#include "CommPortRS232.h"
#include "IniFile.h"
#include "InicjalizatorWersji.h"
#include "KontrolerAplikacji.h"
#include "KontrolerAplikacjiMarki.h"

#include <QAction>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QObject>
#include <QTimer>

std::shared_ptr<TGuiPortMenu> GuiPortMenu;

namespace {

const QString kSection = QStringLiteral("Port");
const QString kAutoSearch = QStringLiteral("AutoSearch");
const QStringList kSectionKeys {QStringLiteral("portTypuCOM"), QStringLiteral("COM_Name"),
                                QStringLiteral("portTypuFTDI"), QStringLiteral("FTDI_SN"),
                                QStringLiteral("FTDI_Desc"),   QStringLiteral("FTDI_Name"),
                                kAutoSearch};

// True when any one of the port keys has been saved. Without any of them, LoadSettings leaves the
// remembered entry as it was.
bool SectionExists(const zefo::IniFile& ini)
{
    for (const QString& key : kSectionKeys)
        if (ini.ValueExists(kSection, key))
            return true;
    return false;
}

} // namespace

// Every Qt connection is made with receiver as context, so the connections end when receiver is
// destroyed along with the menu.
TGuiPortMenu::TGuiPortMenu(TKontrolerAplikacji& application_)
    : application(application_), receiver(std::make_unique<QObject>()), refreshTimer(std::make_unique<QTimer>()),
      remembered(std::make_unique<TPortMenuItem>()), subscription(application_.Lifetime())
{
    refreshTimer->setInterval(kRefreshInterval);
    QObject::connect(refreshTimer.get(), &QTimer::timeout, receiver.get(), [this] { RefreshPortList(); });
    subscription.Add(application.OnAutoSearchFound, this, &TGuiPortMenu::OnAutoSearchFound);
    // The first attach lists the ports: the system is asked, and the USB
    // library loaded, while the windows are built.
    if (const auto serial = application.GetCommPortRS232())
        serial->PrefetchPortList();
    if (const auto ftdi = application.GetCommPortFTDI())
        ftdi->PrefetchDeviceList();
}

TGuiPortMenu::~TGuiPortMenu()
{
    // The actions belong to the window's menu from here on.
    for (const auto& entry : entries)
        entry->DetachControls();
}

void TGuiPortMenu::SetConnectMenuItem(QAction* item)
{
    if (item)
        QObject::connect(item, &QAction::triggered, receiver.get(), [this] { Connect(); });
}

void TGuiPortMenu::SetDisconnectMenuItem(QAction* item)
{
    if (item)
        QObject::connect(item, &QAction::triggered, receiver.get(), [this] { OnDisconnectClick(); });
}

void TGuiPortMenu::SetDevicePathMenuItem(QAction* item, QWidget* parent)
{
    devicePathItem = item;
    dialogParent = parent;
    if (item)
        QObject::connect(item, &QAction::triggered, receiver.get(), [this] { AskDevicePath(); });
}

// Gives the brand controller the settings hooks, and a run hook that connects.
zefo::BrandView TGuiPortMenu::AsBrandView()
{
    zefo::BrandView view;
    view.loadSettings = [this](zefo::IniFile& ini) { LoadSettings(ini); };
    view.saveSettings = [this](zefo::IniFile& ini) { SaveSettings(ini); };
    view.run = [this] { Connect(); };
    return view;
}

// The controller itself is not used. Each attach re-translates the captions and restarts the
// refresh timer.
void TGuiPortMenu::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>&)
{
    if (autoSearchItem) {
        autoSearchItem->setText(_LANG(QStringLiteral("2100")));
        autoSearchItem->setCheckable(true);
    }
    if (devicePathItem)
        devicePathItem->setText(_LANG(QStringLiteral("2120")));
    // The first attach comes before the window shows, and the system may
    // still be listing its ports: the menu takes them when it reads its
    // settings or connects, which the start does once the window is drawn.
    if (ListsAtHand())
        RefreshPortList();
    else
        listingDue = true;
    refreshTimer->start();
}

bool TGuiPortMenu::ListsAtHand() const
{
    const auto serial = application.GetCommPortRS232();
    const auto ftdi = application.GetCommPortFTDI();
    // A port object that does not exist counts as ready.
    return (!serial || serial->PortListAtHand()) && (!ftdi || ftdi->DeviceListAtHand());
}

void TGuiPortMenu::TakeDueListing()
{
    if (listingDue)
        RefreshPortList();
}

std::vector<std::unique_ptr<TPortMenuItem>> TGuiPortMenu::ListPorts() const
{
    std::vector<std::unique_ptr<TPortMenuItem>> fresh;
    QStringList names;
    QStringList descriptions;
    if (const auto serial = application.GetCommPortRS232()) {
        names = serial->GetPortList();
        descriptions = serial->GetPortDescriptions();
    }
    // A typed path the system already lists is not added twice. Otherwise it goes after the
    // system's ports with the text of "2122" as its description.
    for (const QString& path : typedPaths) {
        if (!names.contains(path)) {
            names << path;
            descriptions << _LANG(QStringLiteral("2122"));
        }
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto entry = std::make_unique<TPortMenuItem>();
        entry->isCom = true;
        entry->comName = names[i];
        // value(i) gives an empty description when the system returned fewer descriptions than
        // names.
        entry->comDescription = descriptions.value(i);
        fresh.push_back(std::move(entry));
    }

    QStringList serials;
    QStringList ftdiDescriptions;
    QStringList ftdiNames;
    if (const auto ftdi = application.GetCommPortFTDI())
        ftdi->ListDevices(serials, ftdiDescriptions, ftdiNames);
    for (qsizetype i = 0; i < serials.size(); ++i) {
        auto entry = std::make_unique<TPortMenuItem>();
        entry->isFtdi = true;
        entry->ftdiSerial = serials[i];
        entry->ftdiDescription = ftdiDescriptions.value(i);
        entry->ftdiName = ftdiNames.value(i);
        fresh.push_back(std::move(entry));
    }
    return fresh;
}

bool TGuiPortMenu::DiffersFrom(const std::vector<std::unique_ptr<TPortMenuItem>>& fresh) const
{
    // The comparison is positional: the same ports in another order count as a change and rebuild
    // the menu.
    if (fresh.size() != entries.size())
        return true;
    for (std::size_t i = 0; i < fresh.size(); ++i)
        if (!fresh[i]->IsSamePort(entries[i].get()))
            return true;
    return false;
}

void TGuiPortMenu::RefreshPortList()
{
    // The recogniser holds a port while it runs.
    if (application.GetRecogniser().IsRecognising())
        return;
    // The due flag is cleared only after the recogniser check, so a skipped refresh still leaves
    // the listing due.
    listingDue = false;
    auto fresh = ListPorts();
    if (!DiffersFrom(fresh))
        return;
    // The checked entry is copied before the old entries are destroyed, then looked up again among
    // the new ones and re-checked.
    remembered->Assign(FindCheckedItem());
    entries.clear();
    for (auto& entry : fresh) {
        // Without a port menu the entries are still kept, but no actions are made for them.
        if (portParentItem) {
            QAction* const item = entry->CreateMenuItem(*portParentItem);
            QObject::connect(item, &QAction::triggered, receiver.get(), [this, item] { OnPortItemClick(item); });
        }
        entries.push_back(std::move(entry));
    }
    if (TPortMenuItem* const found = FindItem(*remembered))
        found->SetChecked(true);
}

void TGuiPortMenu::UncheckAll()
{
    for (const auto& entry : entries)
        entry->SetChecked(false);
}

void TGuiPortMenu::CheckOnly(TPortMenuItem& chosen)
{
    UncheckAll();
    chosen.SetChecked(true);
}

void TGuiPortMenu::OnPortItemClick(QAction* sender)
{
    if (sender) {
        UncheckAll();
        sender->setChecked(true);
    }
    remembered->Assign(FindCheckedItem());
    // Connects only when a port menu exists.
    if (portParentItem)
        Connect();
}

void TGuiPortMenu::SelectPort(const TPortMenuItem& entry)
{
    // An entry marked as COM is selected as a serial port, even when it is also marked FTDI.
    if (entry.isCom) {
        application.SelectCommPortRS232();
        application.GetCommPortRS232()->SetPortName(entry.comName);
    } else if (entry.isFtdi) {
        application.SelectCommPortFTDI();
        application.GetCommPortFTDI()->SetDevice(entry.ftdiSerial);
    }
}

void TGuiPortMenu::Connect()
{
    TakeDueListing();
    // Stopping and starting restarts the interval, so the next refresh comes a full period after a
    // connect.
    refreshTimer->stop();
    refreshTimer->start();
    const TPortMenuItem* chosen = nullptr;
    // When several entries are checked, the last one is used.
    for (const auto& entry : entries)
        if (entry->IsChecked())
            chosen = entry.get();
    if (autoSearchItem)
        autoSearch = autoSearchItem->isChecked();

    if (autoSearch) {
        // In auto-search the chosen port, if any, is tried first. Process runs after Disconnect
        // and again after starting the search, so each step takes effect in turn.
        if (chosen && (chosen->isCom || chosen->isFtdi)) {
            SelectPort(*chosen);
            application.SetTrySelectedPortFirst();
        }
        application.Disconnect();
        application.Process();
        application.StartPortAutoSearch();
        application.Process();
        return;
    }
    // In manual mode, nothing happens when no entry is checked.
    if (!chosen)
        return;
    application.Disconnect();
    application.Process();
    SelectPort(*chosen);
    application.Connect();
    application.Process();
}

void TGuiPortMenu::ChooseDevicePath(const QString& typed)
{
    const QString path = typed.trimmed();
    if (path.isEmpty())
        return;
    if (!typedPaths.contains(path))
        typedPaths << path;
    // The refresh lists the typed path. If the recogniser is running, the refresh is skipped, the
    // path is not found, and nothing is connected until a later choice.
    RefreshPortList();
    TPortMenuItem wanted;
    wanted.isCom = true;
    wanted.comName = path;
    if (TPortMenuItem* const entry = FindItem(wanted)) {
        CheckOnly(*entry);
        remembered->Assign(entry);
        Connect();
    }
}

void TGuiPortMenu::AskDevicePath()
{
    bool accepted = false;
    // The dialog is pre-filled with the remembered serial port name. Cancelling it changes
    // nothing.
    const QString path = QInputDialog::getText(dialogParent, _LANG(QStringLiteral("2120")),
                                               _LANG(QStringLiteral("2121")), QLineEdit::Normal,
                                               remembered->isCom ? remembered->comName : QString(), &accepted);
    if (accepted)
        ChooseDevicePath(path);
}

void TGuiPortMenu::OnDisconnectClick()
{
    application.Disconnect();
}

void TGuiPortMenu::OnAutoSearchFound()
{
    const auto port = application.GetCommPort();
    if (!port)
        return;
    TPortMenuItem found;
    found.AssignFromPort(*port);
    // Every entry is unchecked first. If the found port is not in the list even after a re-list,
    // no entry stays checked and the remembered entry is left as it was.
    UncheckAll();
    TPortMenuItem* entry = FindItem(found);
    if (!entry) {
        RefreshPortList();
        entry = FindItem(found);
    }
    if (entry) {
        entry->SetChecked(true);
        remembered->Assign(entry);
    }
}

bool TGuiPortMenu::IsAutoSearch() const
{
    // The menu item's check state wins when the item exists; the stored flag is used only without
    // it.
    return autoSearchItem ? autoSearchItem->isChecked() : autoSearch;
}

bool TGuiPortMenu::IsRefreshTimerActive() const
{
    return refreshTimer->isActive();
}

void TGuiPortMenu::SaveSettings(zefo::IniFile& ini)
{
    // The remembered entry is saved, not a lookup of the checked one, so a choice survives even
    // when its entry is gone from the current list.
    remembered->SaveToIni(ini, kSection);
    ini.WriteBool(kSection, kAutoSearch, IsAutoSearch());
}

void TGuiPortMenu::LoadSettings(zefo::IniFile& ini)
{
    TakeDueListing();
    // Auto-search is on when the setting was never saved.
    const bool search = ini.ReadBool(kSection, kAutoSearch, true);
    if (autoSearchItem)
        autoSearchItem->setChecked(search);
    else
        autoSearch = search;
    if (SectionExists(ini))
        remembered->LoadFromIni(ini, kSection);
    // A remembered device path the system does not list (a pseudo-terminal)
    // is listed as typed while it exists.
    if (remembered->isCom && !remembered->comName.isEmpty() && !FindItem(*remembered) &&
        QFileInfo::exists(remembered->comName)) {
        typedPaths << remembered->comName;
        RefreshPortList();
    }
    // The remembered port is checked only if it is in the list, whether the system lists it or it
    // was typed.
    if (TPortMenuItem* const entry = FindItem(*remembered))
        CheckOnly(*entry);
}

TPortMenuItem* TGuiPortMenu::FindCheckedItem() const
{
    for (const auto& entry : entries)
        if (entry->IsChecked())
            return entry.get();
    return nullptr;
}

TPortMenuItem* TGuiPortMenu::FindItem(const TPortMenuItem& wanted) const
{
    // COM entries are matched by port name and FTDI entries by serial number. The first match in
    // list order is returned.
    for (const auto& entry : entries) {
        if (wanted.isCom && entry->comName == wanted.comName)
            return entry.get();
        if (!wanted.isCom && wanted.isFtdi && entry->ftdiSerial == wanted.ftdiSerial)
            return entry.get();
    }
    return nullptr;
}
