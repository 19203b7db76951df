/*
 * Drives the adapter update window. SetVirtualZefo looks up the adapter's parameters on the
 * current device, binds the disconnection event and rescales and relabels both grids. Process,
 * called repeatedly, shows an information box once and arms the notice timer when the
 * update-required parameter is flagged as changed to 1 while the port is open. StartAdapterSearch
 * puts the v4 controller into adapter update mode and shows the wait widgets. The search timer and
 * Process end the search when that mode is no longer active; EndAdapterSearch then either fills
 * the grids from the device and the image reader or closes the form, which a disconnect also
 * closes.
 */
#include "GuiAktualizacjaAdapteraOBD.h"

#include "DateTimeText.h"
#include "DialogBox.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerZefo_v4.h"
#include "MessageBoxPresenter.h"
#include "ScaledRowHeight.h"
#include "UpdateGrid.h"
#include "Zefo_v4.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>

namespace {

constexpr unsigned kUpdateRequired = 684;      // Par_OBD_WymaganaAktualizacjaFirmwareAdaptera
constexpr unsigned kDeviceType = 2100;         // Par_AdapterOBD_TypUrzadzenia
constexpr unsigned kMajorVersion = 2110;       // Par_AdapterOBD_WersjaMajor
constexpr unsigned kMinorVersion = 2111;       // Par_AdapterOBD_WersjaMinor
constexpr unsigned kBoardVersion = 2112;       // Par_AdapterOBD_WersjaPCB

constexpr std::array<const char*, TGuiAktualizacjaAdapteraOBD::kColumns> kAdapterHeaderKeys{"1010_1", "1010_2", "",
                                                                                             "1010_4"};
constexpr std::array<const char*, TGuiAktualizacjaAdapteraOBD::kColumns> kImageHeaderKeys{"1010_1", "1010_2", "1010_3",
                                                                                           "1010_4"};
// Shares of the design width of the first three columns; the last takes the rest.
constexpr std::array<double, 3> kColumnShares{0.28, 0.13, 0.27};
constexpr int kLastColumnMargin = 7;
constexpr int kSearchInterval = 250;
constexpr std::uint8_t kInformationKind = 2;

// Null when the device has no scalar parameter of that number, so every pointer cached from it
// must be checked before use.
TAVirtualZefoScalarParam* Scalar(TAVirtualZefo& zefo, unsigned number)
{
    TAVirtualZefoScalarParam* param = nullptr;
    return zefo.GetScalarParam(number, param) ? param : nullptr;
}

// A value as the grid shows it: a whole number.
QString Whole(const TAVirtualZefoScalarParam* param)
{
    // A missing parameter shows as 0; std::lround rounds halves away from zero, so 2.5 shows as 3.
    return QString::number(param ? std::lround(param->GetValue()) : 0);
}

void Inform(const char* key)
{
    // Without a global dialog box the message is skipped, not queued.
    if (DialogBox)
        DialogBox->Show(kInformationKind, _LANG(QString::fromLatin1(key)), zefo::mb::Ok);
}

} // namespace

TGuiAktualizacjaAdapteraOBD::TGuiAktualizacjaAdapteraOBD()
    : firmwareFolder_(QCoreApplication::applicationDirPath() + QStringLiteral("/Firmware/"))
{
    // While a search runs, this timer polls the controller and ends the search once the adapter
    // has left update mode.
    searchTimer_.setInterval(kSearchInterval);
    QObject::connect(&searchTimer_, &QTimer::timeout, [this] { EndSearchIfModeLeft(); });
    // Stays off until Process has shown the update-required message; its handler then shows the
    // form once.
    noticeTimer_.SetEnabled(false);
    noticeTimer_.OnTimer = [this] { OnUpdateNoticeTimer(); };
}

// Removes the handler from the controller's event so that it cannot call back into a destroyed
// object.
TGuiAktualizacjaAdapteraOBD::~TGuiAktualizacjaAdapteraOBD() { BindDisconnection(nullptr); }

void TGuiAktualizacjaAdapteraOBD::SetControls(const Controls& controls)
{
    form_ = controls.form;
    adapterGrid_ = controls.adapterGrid;
    imageGrid_ = controls.imageGrid;
    updateButton_ = controls.updateButton;
    groups_ = {controls.adapterGroup, controls.imageGroup};
    waitWidgets_ = {controls.waitPanel, controls.waitLabel};
    if (adapterGrid_) {
        // Only the adapter grid's size is recorded, and ScaleGrid scales both grids from it.
        designWidth_ = adapterGrid_->width();
        designRowHeight_ = adapterGrid_->verticalHeader()->defaultSectionSize();
    }
}

void TGuiAktualizacjaAdapteraOBD::SetReader(std::unique_ptr<TAAdapterImageReader> reader)
{
    reader_ = std::move(reader);
}

TKontrolerZefo_v4* TGuiAktualizacjaAdapteraOBD::KontrolerV4() const
{
    return zefoV4_ ? dynamic_cast<TKontrolerZefo_v4*>(zefoV4_->GetKontrolerZefo()) : nullptr;
}

void TGuiAktualizacjaAdapteraOBD::BindDisconnection(TZefo_v2* definition)
{
    // Rebinding the same definition does nothing, so the handler is never added twice.
    if (subscribed_ == definition)
        return;
    // The handler comes off the old controller before the new definition is stored; otherwise it
    // could never be removed.
    if (subscribed_ && subscribed_->GetKontrolerZefo())
        subscribed_->GetKontrolerZefo()->DisconnectedEvent.Remove(this, &TGuiAktualizacjaAdapteraOBD::OnDisconnected);
    subscribed_ = definition;
    if (definition && definition->GetKontrolerZefo())
        definition->GetKontrolerZefo()->DisconnectedEvent.Add(this, &TGuiAktualizacjaAdapteraOBD::OnDisconnected);
}

void TGuiAktualizacjaAdapteraOBD::OnDisconnected() { CloseForm(); }

void TGuiAktualizacjaAdapteraOBD::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo)
{
    // Null for a device that is not a TZefo_v2, which drops the event binding altogether.
    auto* const definition = dynamic_cast<TZefo_v2*>(zefo.get());
    // The old controller is let go of only after its event is.
    BindDisconnection(definition);
    // Another controller may report its own need for new adapter firmware.
    if (zefo.get() != zefo_.get())
        stopped_ = false;
    zefo_ = zefo;
    zefoV4_ = dynamic_cast<TZefo_v4*>(zefo.get());

    // Each lookup yields null when there is no device or the device lacks the parameter;
    // FillAdapterRow then shows 0.
    updateRequired_ = zefo_ ? Scalar(*zefo_, kUpdateRequired) : nullptr;
    deviceType_ = zefo_ ? Scalar(*zefo_, kDeviceType) : nullptr;
    boardVersion_ = zefo_ ? Scalar(*zefo_, kBoardVersion) : nullptr;
    majorVersion_ = zefo_ ? Scalar(*zefo_, kMajorVersion) : nullptr;
    minorVersion_ = zefo_ ? Scalar(*zefo_, kMinorVersion) : nullptr;
    // Reset first, so a lookup that does not set the pointer leaves null rather than the previous
    // device's object.
    deviceTypeNames_ = nullptr;
    if (zefo_)
        zefo_->GetParamWithString(kDeviceType, deviceTypeNames_);

    // The adapter grid's third header is empty because its key is empty; the image grid labels all
    // four columns.
    for (const auto& [grid, keys] : {std::pair{adapterGrid_.data(), &kAdapterHeaderKeys},
                                     std::pair{imageGrid_.data(), &kImageHeaderKeys}}) {
        if (!grid)
            continue;
        ScaleGrid(*grid);
        SetHeaders(*grid, *keys);
        grid->viewport()->update();
    }
}

void TGuiAktualizacjaAdapteraOBD::ScaleGrid(QTableWidget& grid) const
{
    // With no adapter grid or no recorded design width there is nothing to scale from, and r would
    // divide by zero.
    if (!adapterGrid_ || designWidth_ <= 0)
        return;
    const double r = static_cast<double>(adapterGrid_->width()) / designWidth_;
    grid.setColumnCount(kColumns);
    grid.verticalHeader()->setDefaultSectionSize(
        zefo::ScaledRowHeight::RowHeight(designRowHeight_, designWidth_, adapterGrid_->width(), grid.logicalDpiY()));
    int used = 0;
    for (int column = 0; column < static_cast<int>(kColumnShares.size()); ++column) {
        // For example, with a design width of 600 and a current width of 900, r is 1.5 and the
        // columns become 252−2=250, 117−2=115 and 243−2=241, so used is 606.
        const int width = static_cast<int>(r * kColumnShares[static_cast<std::size_t>(column)] * designWidth_ - 2);
        grid.setColumnWidth(column, width);
        used += width;
    }
    // The last column takes what remains: a 900-wide grid with used 606 gets 900−606−7 = 287.
    grid.setColumnWidth(kColumns - 1, grid.width() - used - kLastColumnMargin);
}

void TGuiAktualizacjaAdapteraOBD::SetHeaders(QTableWidget& grid, const std::array<const char*, kColumns>& keys) const
{
    QStringList headers;
    // An empty key gives an empty label instead of a language lookup.
    for (const char* key : keys)
        headers << (*key ? _LANG(QString::fromLatin1(key)) : QString());
    grid.setColumnCount(kColumns);
    grid.setHorizontalHeaderLabels(headers);
}

void TGuiAktualizacjaAdapteraOBD::EndSearchIfModeLeft()
{
    // Only a v4 device whose controller reports the mode as inactive ends the search, and it does
    // so with the message.
    if (zefoV4_ && KontrolerV4() && !KontrolerV4()->IsAdapterUpdateModeActive())
        EndAdapterSearch(false);
}

void TGuiAktualizacjaAdapteraOBD::Process()
{
    EndSearchIfModeLeft();
    if (zefo_ && zefo_->IsPortOpen()) {
        // The notice appears at most once per device: stopped_ is set here and cleared only when
        // SetVirtualZefo receives a different device. It also waits while another dialog is
        // showing.
        if (!stopped_ && updateRequired_ && updateRequired_->IsChanged() && updateRequired_->GetValue() == 1 &&
            !(DialogBox && DialogBox->IsShowing())) {
            stopped_ = true;
            Inform("1905");
            noticeTimer_.SetEnabled(true);
        }
    } else {
        // With no device or a closed port, the notice is suppressed for this device and any
        // pending timer is cancelled.
        stopped_ = true;
        noticeTimer_.SetEnabled(false);
    }
}

void TGuiAktualizacjaAdapteraOBD::StartAdapterSearch()
{
    TKontrolerZefo_v4* const kontroler = KontrolerV4();
    // Needs a v4 controller, and a start while a search is already running is ignored.
    if (!kontroler || searchRunning_)
        return;
    searchRunning_ = true;
    ShowLists(false);
    kontroler->SetAdapterUpdateMode(true);
    searchTimer_.start();
}

void TGuiAktualizacjaAdapteraOBD::EndAdapterSearch(bool silent)
{
    // The timer, Process and callers may all end the search; only the first call acts.
    if (!searchRunning_)
        return;
    searchRunning_ = false;
    TKontrolerZefo_v4* const kontroler = KontrolerV4();
    if (kontroler)
        kontroler->SetAdapterUpdateMode(false);
    searchTimer_.stop();
    // When the controller reports the update mode as requested, the lists are filled and shown.
    // Otherwise the wait widgets stay, the message is shown unless silent, and the form closes.
    if (kontroler && kontroler->IsAdapterUpdateModeRequested()) {
        FillLists();
        ShowLists(true);
        return;
    }
    ShowLists(false);
    if (!silent)
        Inform("1041");
    CloseForm();
}

void TGuiAktualizacjaAdapteraOBD::FillLists()
{
    FillAdapterRow();
    if (reader_) {
        // Only *.fpg files in the firmware folder are scanned; ProcessAll receives the current
        // device, which may be null.
        reader_->SetMask(QStringLiteral("*.fpg"));
        reader_->ScanDirectory(firmwareFolder_);
        reader_->ProcessAll(zefo_.get());
    }
    FillImageRows();
    // The update button is enabled only when the reader found at least one image.
    const bool anyImage = reader_ && reader_->GetImageCount() > 0;
    if (updateButton_)
        updateButton_->setEnabled(anyImage);
    for (QTableWidget* grid : {adapterGrid_.data(), imageGrid_.data()})
        if (grid)
            grid->viewport()->update();
}

void TGuiAktualizacjaAdapteraOBD::FillAdapterRow()
{
    if (!adapterGrid_)
        return;
    // Exactly one row, for example type name, "5.2" (type.board), an empty cell and "3.12"
    // (major.minor).
    adapterGrid_->setRowCount(1);
    zefo::updates::SetRow(*adapterGrid_, 0,
                          {deviceTypeNames_ ? deviceTypeNames_->GetCurrentValueName() : QString(),
                           Whole(deviceType_) + QLatin1Char('.') + Whole(boardVersion_), QString(),
                           Whole(majorVersion_) + QLatin1Char('.') + Whole(minorVersion_)});
}

void TGuiAktualizacjaAdapteraOBD::FillImageRows()
{
    if (!imageGrid_)
        return;
    // The count is capped at kMaxImages. At least one row is kept, so no reader or no images
    // leaves one blank row.
    const int count = reader_ ? std::min(reader_->GetImageCount(), kMaxImages) : 0;
    // Clears old cells so that the blank row kept for an empty list shows no stale text.
    imageGrid_->clearContents();
    imageGrid_->setRowCount(std::max(count, 1));
    for (int i = 0; i < count; ++i)
        zefo::updates::SetRow(*imageGrid_, i,
                              {deviceTypeNames_ ? deviceTypeNames_->GetValueName(reader_->GetModelCode(i)) : QString(),
                               reader_->GetIdentityText(i), zefo::DateTimeText(reader_->GetImageDate(i)),
                               reader_->GetVersionText(i)});
}

// The lists and the wait widgets are always shown exclusively: one set visible, the other hidden.
void TGuiAktualizacjaAdapteraOBD::ShowLists(bool lists)
{
    for (const QPointer<QWidget>& group : groups_)
        if (group)
            group->setVisible(lists);
    for (const QPointer<QWidget>& wait : waitWidgets_)
        if (wait)
            wait->setVisible(!lists);
}

void TGuiAktualizacjaAdapteraOBD::CloseForm()
{
    if (form_)
        form_->close();
}

void TGuiAktualizacjaAdapteraOBD::OnUpdateNoticeTimer()
{
    // Disabled first, so each arming shows the form at most once.
    noticeTimer_.SetEnabled(false);
    if (form_ && !form_->isVisible())
        form_->show();
}
