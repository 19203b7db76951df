/*
 * Builds and drives the logger's firmware update dialog. TFormAktualizacjaRejestratora lays out
 * two grids (the logger's current firmware in a single row, and the images read from the
 * "Firmware" folder next to the program), a gauge and Load/Update buttons, then hands all of them
 * to TGuiAktualizacjaRejestratora, which holds the logic. The gui adds RefreshImageList and
 * DisableUpdateButton to the frame's logger-found and logger-lost lists in SetVirtualZefo and
 * removes them in its destructor. Update sends the selected image through the frame. A progress
 * timer then polls IsFirmwareUpdateRunning to move the gauge, and it closes the dialog once the
 * update has stopped.
 */
#include "GuiAktualizacjaRejestratora.h"

#include "CGauge.h"
#include "ColumnShares.h"
#include "DateTimeText.h"
#include "DialogBox.h"
#include "DialogEnterKey.h"
#include "OpeningFocus.h"
#include "FrameRejestrator.h"
#include "IniFile.h"
#include "KontrolerAplikacjiMarki.h"
#include "MessageBoxPresenter.h"
#include "NoTypeAhead.h"
#include "ReadOnlyItemView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Each of the two grids has three columns, and SetRow fills all three.
constexpr int kImageColumns = 3;

QString LangText(const char* key) { return _LANG(QString::fromLatin1(key)); }

int Show(std::uint8_t kind, const char* key, std::uint32_t buttons)
{
    // Without a DialogBox nothing is shown, and the caller gets zefo::mb::CautiousAnswer for those
    // buttons.
    return DialogBox ? DialogBox->Show(kind, LangText(key), buttons) : zefo::mb::CautiousAnswer(buttons);
}

void SetRow(QTableWidget& grid, int row, const QStringList& texts)
{
    for (int column = 0; column < kImageColumns; ++column) {
        // QStringList::value gives an empty string for a column with no text.
        auto* item = new QTableWidgetItem(texts.value(column));
        item->setTextAlignment(Qt::AlignCenter);
        grid.setItem(row, column, item);
    }
}

// The grid always has a row selected, as the update button sends the
// selected image: the row picked before while the list still has it, else the
// first one, the newest image.
void SelectImageRow(QTableWidget& grid, int picked)
{
    // Example: row 3 picked before, with the list now 2 rows long, selects row 0; -1 (no row) also
    // selects row 0.
    grid.setCurrentCell(picked >= 0 && picked < grid.rowCount() ? picked : 0, 0);
}

void SetEnabled(QWidget* widget, bool enabled)
{
    if (widget)
        widget->setEnabled(enabled);
}

} // namespace

// firmwareFolder ends with a slash, as ScanDirectory receives it.
TGuiAktualizacjaRejestratora::TGuiAktualizacjaRejestratora(TFrameRejestrator& frame, QString archivePassword)
    : firmwareFolder(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Firmware")) + QLatin1Char('/')),
      frame_(frame), reader_(std::move(archivePassword)), progressTimer_(std::make_unique<QTimer>())
{
    ChooseArchive = [this] {
        // The file dialog opens in the firmware folder when it exists, otherwise in the dialog's
        // default folder.
        const QString folder = QFileInfo(firmwareFolder).isDir() ? firmwareFolder : QString();
        return QFileDialog::getOpenFileName(form_, QString(), folder, LangText("555_1") + QStringLiteral(";;*.fpg"));
    };
    progressTimer_->setInterval(kProgressIntervalMs);
    QObject::connect(progressTimer_.get(), &QTimer::timeout, [this] { OnUpdateTimer(); });
}

TGuiAktualizacjaRejestratora::~TGuiAktualizacjaRejestratora()
{
    // Both handlers are removed so that the frame's lists never call a destroyed gui.
    frame_.OnLoggerFound().Remove(this, &TGuiAktualizacjaRejestratora::RefreshImageList);
    frame_.OnLoggerLost().Remove(this, &TGuiAktualizacjaRejestratora::DisableUpdateButton);
}

void TGuiAktualizacjaRejestratora::SetForm(QDialog* form) { form_ = form; }

void TGuiAktualizacjaRejestratora::SetGrids(QTableWidget* current, QTableWidget* images)
{
    current_ = current;
    images_ = images;
    for (QTableWidget* grid : {current, images}) {
        grid->setColumnCount(kImageColumns);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        zefo::controls::MakeReadOnlyItemView(*grid);
        grid->verticalHeader()->hide();
        // Device and date a third each less their lines; the version takes what is left.
        new zefo::ColumnShares(*grid, {0.3, 0.3});
    }
    // The current grid has exactly one row, for the logger. The image grid keeps at least one row,
    // even when it is empty.
    current->setRowCount(1);
    images->setRowCount(1);
}

void TGuiAktualizacjaRejestratora::SetButtons(QPushButton* update, QPushButton* load)
{
    update_ = update;
    load_ = load;
    QObject::connect(update, &QPushButton::clicked, [this] { OnUpdateClick(); });
    QObject::connect(load, &QPushButton::clicked, [this] { OnLoadClick(); });
}

void TGuiAktualizacjaRejestratora::SetProgressGauge(QProgressBar* gauge)
{
    gauge_ = gauge;
    gauge->setRange(0, 100);
    gauge->setValue(0);
}

void TGuiAktualizacjaRejestratora::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    controller_ = controller;
    const QStringList headers{LangText("1010_1"), LangText("1010_3"), LangText("1010_4")};
    for (QTableWidget* grid : {current_.data(), images_.data()})
        if (grid)
            grid->setHorizontalHeaderLabels(headers);
    // The lists refuse a handler they already hold.
    frame_.OnLoggerFound().Add(this, &TGuiAktualizacjaRejestratora::RefreshImageList);
    frame_.OnLoggerLost().Add(this, &TGuiAktualizacjaRejestratora::DisableUpdateButton);
}

// Polls the update's progress in addition to the timer, but only while an update is being tracked.
void TGuiAktualizacjaRejestratora::Process()
{
    if (progressTimer_->isActive())
        OnUpdateTimer();
}

void TGuiAktualizacjaRejestratora::RefreshImageList()
{
    if (current_)
        SetRow(*current_, 0, {LangText("550"), QStringLiteral("-"), frame_.GetFirmwareVersionText()});
    // Every refresh scans the firmware folder again for .fpg files and rereads all archives
    // through the controller.
    reader_.SetMask(QStringLiteral("*.fpg"));
    reader_.ScanDirectory(firmwareFolder);
    reader_.ProcessAll(controller_.get());
    const auto count = static_cast<int>(reader_.GetImageCount());
    if (images_) {
        // Emptying the grid forgets its selection.
        const int picked = images_->currentRow();
        images_->clearContents();
        // With no images the grid still shows one empty row; OnUpdateClick turns that row away
        // because row 0 is not below a count of 0.
        images_->setRowCount(std::max(count, 1));
        for (int i = 0; i < count; ++i) {
            const auto n = static_cast<std::size_t>(i);
            SetRow(*images_, i, {LangText("550"), zefo::DateTimeText(reader_.GetImageDate(n)), reader_.GetVersionText(n)});
        }
        SelectImageRow(*images_, picked);
    }
    // A refresh only ever disables Update; OnFormShow is what enables it.
    if (count == 0)
        DisableUpdateButton();
}

void TGuiAktualizacjaRejestratora::DisableUpdateButton() { SetEnabled(update_, false); }

void TGuiAktualizacjaRejestratora::ShowUpdateForm()
{
    // exec runs the dialog modally and returns when it closes; a dialog that is already visible is
    // not opened again.
    if (form_ && !form_->isVisible())
        form_->exec();
}

void TGuiAktualizacjaRejestratora::OnUpdateClick()
{
    // Refused while an update is running, or when the current row has no image behind it.
    if (!images_ || frame_.IsFirmwareUpdateRunning())
        return;
    const int row = images_->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= reader_.GetImageCount())
        return;
    const auto k = static_cast<std::size_t>(row);
    // The version text fills the %s slot of the confirmation text.
    if (DialogBox)
        DialogBox->AddText(QStringLiteral("%s"), reader_.GetVersionText(k));
    if (Show(3, "555_4", zefo::mb::YesNo) != zefo::mb::IdYes)
        return;
    // The grid and both buttons stay disabled for the whole update; a gauge value of 1 shows that
    // it has started.
    SetEnabled(images_, false);
    SetEnabled(update_, false);
    SetEnabled(load_, false);
    if (gauge_)
        gauge_->setValue(1);
    const TCzytnikAktualizacjiRejestratora::Image image = reader_.GetImage(k);
    // The image buffer is handed over as a span of its bytes.
    if (!frame_.StartFirmwareUpdate(*image)) {
        // Nothing reached the logger: say so, and let the user try again.
        if (gauge_)
            gauge_->setValue(0);
        Show(1, "555_3", zefo::mb::Ok);
        SetEnabled(images_, true);
        SetEnabled(update_, true);
        SetEnabled(load_, true);
        return;
    }
    // From here on, OnUpdateTimer follows the update until IsFirmwareUpdateRunning turns false.
    progressTimer_->start();
}

void TGuiAktualizacjaRejestratora::OnUpdateTimer()
{
    if (frame_.IsFirmwareUpdateRunning()) {
        if (gauge_)
            gauge_->setValue(frame_.GetFirmwareUpdateProgress());
        return;
    }
    // Once the update stops, the gauge shows 100, and the message appears only while the dialog is
    // still open. The grid and Load are enabled again, but Update stays off until OnFormShow.
    progressTimer_->stop();
    if (gauge_)
        gauge_->setValue(100);
    if (form_ && form_->isVisible())
        Show(2, "555_5", zefo::mb::Ok);
    SetEnabled(images_, true);
    SetEnabled(load_, true);
    if (form_)
        form_->close();
}

void TGuiAktualizacjaRejestratora::OnLoadClick()
{
    const QString file = ChooseArchive ? ChooseArchive() : QString();
    // A cancelled dialog, or a path that is not a regular file, does nothing.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // A successful OpenArchive is followed by a full refresh, which also rescans the firmware
    // folder.
    if (reader_.OpenArchive(file))
        RefreshImageList();
    else
        Show(1, "555_2", zefo::mb::Ok);
}

void TGuiAktualizacjaRejestratora::OnFormShow()
{
    // Each showing of the dialog starts from an empty gauge with everything enabled.
    if (gauge_)
        gauge_->setValue(0);
    SetEnabled(images_, true);
    SetEnabled(update_, true);
    SetEnabled(load_, true);
}

TFormAktualizacjaRejestratora::TFormAktualizacjaRejestratora(TFrameRejestrator& frame, QWidget* owner, QString archivePassword)
    : QDialog(owner), gui_(std::make_unique<TGuiAktualizacjaRejestratora>(frame, std::move(archivePassword)))
{
    // The keyboard behaviour is set before the widgets are built.
    zefo::controls::LeaveEnterToDefaultButton(*this);
    zefo::controls::OpenWithTheKeysWhereNoKeyActs(*this);
    zefo::controls::KeepOpenOnEscape(*this);
    setObjectName(QStringLiteral("FormAktualizacjaRejestratora"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* currentGroup = new QGroupBox(this);
    currentGroup->setObjectName(QStringLiteral("QMZefoGroupBox1"));
    auto* current = new TNoTypeAhead<QTableWidget>(currentGroup);
    current->setObjectName(QStringLiteral("DrawGrid1"));
    current->setMaximumHeight(80);
    (new QVBoxLayout(currentGroup))->addWidget(current);
    auto* imageGroup = new QGroupBox(this);
    imageGroup->setObjectName(QStringLiteral("QMZefoGroupBox2"));
    auto* images = new TNoTypeAhead<QTableWidget>(imageGroup);
    images->setObjectName(QStringLiteral("DrawGrid2"));
    auto* gauge = new TCGauge(imageGroup);
    gauge->setObjectName(QStringLiteral("CGauge1"));
    auto* load = new QPushButton(imageGroup);
    load->setObjectName(QStringLiteral("ButtonWczytajAkt"));
    auto* update = new QPushButton(imageGroup);
    update->setObjectName(QStringLiteral("ButtonAktualizuj"));
    // Update starts disabled; OnFormShow enables it when the dialog is shown.
    update->setEnabled(false);
    auto* imageLayout = new QVBoxLayout(imageGroup);
    imageLayout->addWidget(images, 1);
    imageLayout->addWidget(gauge);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(load);
    buttons->addStretch(1);
    buttons->addWidget(update);
    imageLayout->addLayout(buttons);
    layout->addWidget(currentGroup);
    layout->addWidget(imageGroup, 1);
    resize(520, 420);

    // The gui gets its widgets only after they all exist; SetGrids and SetButtons use them at
    // once.
    gui_->SetForm(this);
    gui_->SetGrids(current, images);
    gui_->SetButtons(update, load);
    gui_->SetProgressGauge(gauge);
}

TFormAktualizacjaRejestratora::~TFormAktualizacjaRejestratora() = default;

void TFormAktualizacjaRejestratora::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    setWindowTitle(LangText("555"));
    // findChild relies on the object names set in the constructor, so those names must stay the
    // same.
    findChild<QGroupBox*>(QStringLiteral("QMZefoGroupBox1"))->setTitle(LangText("550"));
    findChild<QGroupBox*>(QStringLiteral("QMZefoGroupBox2"))->setTitle(LangText("1020"));
    findChild<QPushButton*>(QStringLiteral("ButtonWczytajAkt"))->setText(LangText("1030"));
    findChild<QPushButton*>(QStringLiteral("ButtonAktualizuj"))->setText(LangText("1031"));
    gui_->SetVirtualZefo(controller);
}

void TFormAktualizacjaRejestratora::Process() { gui_->Process(); }

void TFormAktualizacjaRejestratora::LoadSettings(zefo::IniFile& ini)
{
    // An empty password is used when the ProgramOptions section has no UpdateArchivePassword.
    gui_->SetArchivePassword(ini.ReadString(QStringLiteral("ProgramOptions"), QStringLiteral("UpdateArchivePassword"), QString()));
}

void TFormAktualizacjaRejestratora::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The gauge and buttons are reset after the base show has run, on every showing.
    gui_->OnFormShow();
}
