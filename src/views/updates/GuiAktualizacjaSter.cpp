/*
 * Shows the connected controller's identification and firmware next to the firmware images the
 * update archives offer for it, and handles loading a further archive. SetVirtualZefo subscribes
 * to the controller's settings-written event, reads the version and compile-date parameters, and
 * rebuilds both tables from the archive reader. The host supplies the folders and the highest
 * generation; without a host no folder is scanned and the backup paths are empty. Two timers are
 * set up here: the notification timer starts on attach, and the update timer stays disabled.
 */
#include "GuiAktualizacjaSter.h"

#include "ColumnShares.h"
#include "DateTimeText.h"
#include "DialogBox.h"
#include "ExceptionReport.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerZefo_v2.h"
#include "ParameterNumbers.h"
#include "UpdateGrid.h"
#include "VirtualZefoInterfaces.h"
#include "Zefo_v2.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>
#include <optional>
#include <utility>

namespace {

using zefo::updates::SetRow;

// One language key per column; SetHeaders takes the column count from this list.
constexpr const char* kHeaderKeys[] = {"1010_1", "1010_2", "1010_3", "1010_4"};
const QString kArchiveMask = QStringLiteral("*.fpg");
const QString kSettingsBackupName = QStringLiteral("settingsBackup.ust");
const QString kIdentityBackupName = QStringLiteral("controllerIdBackup.ust");

// The controller's compile date and time and firmware version: from the
// running firmware while its port is open, else from the boot loader.
struct FirmwareParameters {
    unsigned year, month, day, hour, minute, second, major, minor;
};
// Parameter numbers of the running firmware, used while the port is open; kBootloader's are used
// otherwise.
constexpr FirmwareParameters kRunningFirmware{35, 36, 37, 38, 39, 40, zefo::par::InfoOFirmware_MajorFirmwareVersion,
                                              zefo::par::InfoOFirmware_MinorFirmwareVersion};
constexpr FirmwareParameters kBootloader{50, 51, 52, 53, 54, 55, zefo::par::InfoOBootloader_MajorFirmwareVersion,
                                         zefo::par::InfoOBootloader_MinorFirmwareVersion};

TAVirtualZefoScalarParam* Scalar(TAVirtualZefo& zefo, unsigned number)
{
    TAVirtualZefoScalarParam* param = nullptr;
    // Null when the controller has no scalar parameter of that number.
    return zefo.GetScalarParam(number, param) ? param : nullptr;
}

// Rounds to the nearest whole number, so 2.5 gives 3; a missing parameter counts as 0.
long Whole(const TAVirtualZefoScalarParam* param) { return param ? std::lround(param->GetValue()) : 0; }

int WholeField(TAVirtualZefo& zefo, unsigned number) { return static_cast<int>(Whole(Scalar(zefo, number))); }

// The firmware's compile moment; nullopt when the year is 0 (none known) or
// the fields form no date or time, which is reported.
std::optional<QDateTime> CompileDate(TAVirtualZefo& zefo, const FirmwareParameters& at)
{
    const int year = WholeField(zefo, at.year);
    // Year 0 returns with no report, since it means no date is known.
    if (year == 0)
        return std::nullopt;
    const QDate date(year, WholeField(zefo, at.month), WholeField(zefo, at.day));
    const QTime time(WholeField(zefo, at.hour), WholeField(zefo, at.minute), WholeField(zefo, at.second));
    // Month 13, for example, makes an invalid date, which is reported.
    if (date.isValid() && time.isValid())
        return QDateTime(date, time, Qt::UTC);
    zefo::ReportException(QStringLiteral("The controller's firmware compile date does not convert."));
    return std::nullopt;
}

void SetHeaders(QTableWidget& grid)
{
    QStringList headers;
    for (const char* key : kHeaderKeys)
        headers << _LANG(QString::fromLatin1(key));
    grid.setColumnCount(static_cast<int>(headers.size()));
    grid.setHorizontalHeaderLabels(headers);
}

} // namespace

// The reader starts with generation 0 until SetHost supplies the host's maximum.
TGuiAktualizacjaSter::TGuiAktualizacjaSter()
    : reader_(0), now_([] { return QDateTime::currentDateTime(); }),
      chooser_([](const QString& folder, const QString& filter) {
          return QFileDialog::getOpenFileName(nullptr, QString(), folder, filter);
      })
{
    updateTimer_.SetInterval(kUpdateIntervalMs);
    updateTimer_.SetEnabled(false);
    updateTimer_.OnTimer = [this] { OnUpdateTimer(); };
    notificationTimer_.SetInterval(kNotificationIntervalMs);
    notificationTimer_.SetEnabled(false);
    notificationTimer_.OnTimer = [this] { OnNotificationTimer(); };
}

TGuiAktualizacjaSter::~TGuiAktualizacjaSter() { BindControllerEvents(nullptr); }

void TGuiAktualizacjaSter::SetHost(std::shared_ptr<zefo::FirmwareUpdateHost> host)
{
    host_ = std::move(host);
    // With no host the maximum generation falls back to 0.
    reader_.SetMaxGeneration(host_ ? host_->MaxGeneration() : 0);
}

void TGuiAktualizacjaSter::SetArchivePassword(const QString& password) { reader_.SetPassword(password); }

void TGuiAktualizacjaSter::SetWallClock(std::function<QDateTime()> now) { now_ = std::move(now); }

void TGuiAktualizacjaSter::SetArchiveChooser(ArchiveChooser chooser) { chooser_ = std::move(chooser); }

void TGuiAktualizacjaSter::SetForm(QDialog* form)
{
    form_ = form;
    formWrapper_.SetControl(form);
}

void TGuiAktualizacjaSter::SetGrids(QTableWidget* controllerGrid, QTableWidget* imageGrid)
{
    controllerGrid_ = controllerGrid;
    imageGrid_ = imageGrid;
    // Model name, identity, date and version: the version takes what is left.
    for (QTableWidget* grid : {controllerGrid, imageGrid})
        new zefo::ColumnShares(*grid, {0.28, 0.13, 0.27});
}

void TGuiAktualizacjaSter::SetButtons(QPushButton* updateButton, QPushButton* loadButton)
{
    updateButton_ = updateButton;
    loadButton_ = loadButton;
}

void TGuiAktualizacjaSter::SetProgressGauge(QProgressBar* gauge) { gauge_ = gauge; }

TKontrolerZefo_v2* TGuiAktualizacjaSter::Kontroler() const
{
    return definition_ ? definition_->GetKontrolerZefo() : nullptr;
}

void TGuiAktualizacjaSter::BindControllerEvents(TZefo_v2* definition)
{
    // Binding the same definition twice would add a second handler, so it returns early.
    if (subscribedDefinition_ == definition)
        return;
    // The old controller's handler is removed before the new one is added.
    if (subscribedDefinition_ && subscribedDefinition_->GetKontrolerZefo())
        subscribedDefinition_->GetKontrolerZefo()->SettingsWrittenEvent.Remove(
            this, &TGuiAktualizacjaSter::OnSettingsWritten);
    subscribedDefinition_ = definition;
    if (definition && definition->GetKontrolerZefo())
        definition->GetKontrolerZefo()->SettingsWrittenEvent.Add(this, &TGuiAktualizacjaSter::OnSettingsWritten);
}

void TGuiAktualizacjaSter::SetVirtualZefo(std::shared_ptr<TAVirtualZefo> zefo)
{
    auto* const definition = dynamic_cast<TZefo_v2*>(zefo.get());
    // The old controller is released only after its events are let go.
    BindControllerEvents(definition);
    // A restore still waiting for another controller's write is over.
    if (definition != definition_)
        restorePending_ = false;
    zefo_ = std::move(zefo);
    definition_ = definition;
    majorParam_ = minorParam_ = nullptr;
    if (zefo_) {
        // When no date can be read, firmwareDate_ keeps its earlier value.
        const FirmwareParameters& at = zefo_->IsPortOpen() ? kRunningFirmware : kBootloader;
        majorParam_ = Scalar(*zefo_, at.major);
        minorParam_ = Scalar(*zefo_, at.minor);
        if (const std::optional<QDateTime> compiled = CompileDate(*zefo_, at))
            firmwareDate_ = *compiled;
    }
    FillControllerRow();
    if (host_) {
        reader_.SetMask(kArchiveMask);
        reader_.ScanDirectory(host_->FirmwareFolder());
    }
    // The image list is rebuilt for every attach, including a null controller.
    reader_.ProcessAll(zefo_.get());
    FillImageRows();
    if (reader_.GetImageCount() == 0 && updateButton_)
        updateButton_->setEnabled(false);
    notificationTimer_.SetEnabled(true);
    // Polls at once instead of waiting for the first interval.
    notificationTimer_.Poll();
}

void TGuiAktualizacjaSter::FillControllerRow()
{
    if (!controllerGrid_)
        return;
    SetHeaders(*controllerGrid_);
    controllerGrid_->setRowCount(1);
    if (!zefo_) {
        SetRow(*controllerGrid_, 0, {QString(), QString(), QString(), QString()});
        return;
    }
    // For model 3, type 1 and board 2 this reads "3.1.2"; missing parameters show as 0.
    const QString identity = QStringLiteral("%1.%2.%3")
                                 .arg(Whole(Scalar(*zefo_, zefo::par::InfoOBootloader_ModelSterownika)))
                                 .arg(Whole(Scalar(*zefo_, zefo::par::InfoOBootloader_TypSterownika)))
                                 .arg(Whole(Scalar(*zefo_, zefo::par::InfoOBootloader_WersjaPlytki)));
    // Major 4 and minor 12 give "4.12".
    const QString version = QStringLiteral("%1.%2").arg(Whole(majorParam_)).arg(Whole(minorParam_));
    SetRow(*controllerGrid_, 0,
           {Kontroler() ? Kontroler()->GetFullModelName() : QString(), identity,
            zefo::DateTimeText(firmwareDate_), version});
}

void TGuiAktualizacjaSter::FillImageRows()
{
    if (!imageGrid_)
        return;
    SetHeaders(*imageGrid_);
    const int count = reader_.GetImageCount();
    imageGrid_->clearContents();
    // With no images one empty row is kept, so selectRow(0) has a row to select.
    imageGrid_->setRowCount(count > 0 ? count : 1);
    TAVirtualZefoParamWithString* modelNames = nullptr;
    if (zefo_)
        zefo_->GetParamWithString(zefo::par::InfoOBootloader_ModelSterownika, modelNames);
    for (int i = 0; i < count; ++i) {
        // Turns each image's model code into the controller's name for it; the model column stays
        // empty without the name list.
        const QString model = modelNames ? modelNames->GetValueName(reader_.GetModelCode(i)) : QString();
        SetRow(*imageGrid_, i,
               {model, reader_.GetIdentityText(i), zefo::DateTimeText(reader_.GetImageDate(i)), reader_.GetVersionText(i)});
    }
    if (count == 0)
        SetRow(*imageGrid_, 0, {QString(), QString(), QString(), QString()});
    imageGrid_->selectRow(0);
}

int TGuiAktualizacjaSter::SelectedImage() const
{
    if (!imageGrid_)
        return -1;
    const QList<QTableWidgetSelectionRange> ranges = imageGrid_->selectedRanges();
    // With several ranges only the first one's top row counts.
    return ranges.isEmpty() ? -1 : ranges.front().topRow();
}

void TGuiAktualizacjaSter::ShowUpdateForm()
{
    if (!form_ || form_->isVisible() || !definition_)
        return;
    // exec blocks until the dialog closes.
    if (definition_->IsPortOpen() || (Kontroler() && Kontroler()->IsLinkReady()))
        form_->exec();
}

void TGuiAktualizacjaSter::SetControlsEnabled(bool enabled)
{
    const std::initializer_list<QWidget*> controls{imageGrid_.data(), updateButton_.data(), loadButton_.data()};
    for (QWidget* control : controls)
        if (control)
            control->setEnabled(enabled);
}

void TGuiAktualizacjaSter::OnFormShow()
{
    if (gauge_)
        gauge_->setValue(0);
    SetControlsEnabled(true);
    // A controller whose link is not ready closes the dialog as soon as it appears.
    if (definition_ && Kontroler() && !Kontroler()->IsLinkReady())
        formWrapper_.CloseForm();
}

void TGuiAktualizacjaSter::OnLoadClick()
{
    const QString folder = host_ ? host_->FirmwareFolder() : QString();
    // A folder that does not exist lets the chooser start in its default place.
    const QString chosen =
        chooser_(QDir(folder).exists() ? folder : QString(), _LANG(QStringLiteral("1030_1")) + QStringLiteral(" (*.fpg)"));
    if (chosen.isEmpty() || !QFileInfo::exists(chosen))
        return;
    if (!reader_.OpenArchive(chosen)) {
        Show(1, QStringLiteral("1030_2"), zefo::mb::Ok);
        return;
    }
    // Re-attaching the same controller rebuilds both tables with the new archive's images.
    SetVirtualZefo(zefo_);
}

QString TGuiAktualizacjaSter::SettingsBackupPath() const
{
    return host_ ? host_->SettingsFolder() + kSettingsBackupName : QString();
}

QString TGuiAktualizacjaSter::IdentityBackupPath() const
{
    return host_ ? host_->SettingsFolder() + kIdentityBackupName : QString();
}

int TGuiAktualizacjaSter::Show(std::uint8_t kind, const QString& key, std::uint32_t style, const QString& detail) const
{
    QString text = _LANG(key);
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    // Without a dialog service the answer comes from CautiousAnswer for the given style.
    return DialogBox ? DialogBox->Show(kind, text, style) : zefo::mb::CautiousAnswer(style);
}

int TGuiAktualizacjaSter::Truncated(const TAVirtualZefoScalarParam* param)
{
    // Truncates toward zero, so 3.9 gives 3 and -3.9 gives -3.
    return param ? static_cast<int>(std::trunc(param->GetValue())) : 0;
}
