/*
 * Builds the data-logger tab: a status box, the Auto/folder mode buttons, a grid of recordings and
 * their events, Open/Close/Clear buttons, and a vertical splitter whose lower oscilloscope panel
 * is shown only while a recording is open. A TLoggerStatusCycle drives the tab. While the tab is
 * shown, the status timer calls cycle_.Tick once a second, and the cycle calls back to rebuild the
 * list (OnRefresh), to leave playback and forget the rows (OnBeforeLost) and to repaint the labels
 * (OnShowStatus). Grid rows are tracked in selectedRow and openedRow as 1-based numbers, with -1
 * meaning none, and PaintRows colours the rows from those two numbers. The playback object reports
 * back through HandleLoggerFileOpened and HandlePlaybackEnded, which show or hide the lower panel
 * and keep the upper panel's height for the settings file.
 */
#include "FrameRejestrator.h"

#include "DialogBox.h"
#include "ExceptionReport.h"
#include "FrameView.h"
#include "GuiAktualizacjaRejestratora.h"
#include "IniFile.h"
#include "KontrolerAplikacjiMarki.h"
#include "MessageBoxPresenter.h"
#include "NoTypeAhead.h"
#include "ReadOnlyItemView.h"
#include "RecordingRowDelegate.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <numeric>

using namespace zefo::logger;

namespace {

// Section and key of the settings file that hold the upper panel's height in pixels; LoadSettings
// reads them and SaveSettings writes them.
const QString kSection = QStringLiteral("DataRecorder");
const QString kSplitterKey = QStringLiteral("Splitter1Position");
constexpr int kColumns = 4;
// Only the first three columns get a fixed width; the fourth stretches to the grid's width through
// setStretchLastSection.
constexpr int kColumnWidths[] = {140, 120, 80};
// Row backgrounds used by PaintRows; where one row is both opened and selected, the opened colour
// wins.
const QColor kSelectedRowColour(225, 225, 225);
const QColor kOpenedRowColour(128, 255, 128);
// Text colours of LabelStatus, chosen in ShowStatus from cycle_.IsPresent().
const QColor kPresentColour(0, 128, 0);
const QColor kAbsentColour(0, 0, 128);

// Looks up a language text by its key through _LANG.
QString Lang(const char* key) { return _LANG(QString::fromLatin1(key)); }

// A right-pointing arrow: a line from the top left down and across to a
// filled triangle.
QPixmap MarkerBitmap()
{
    QPixmap bitmap(35, 15);
    // White is the key colour: the mask built at the end makes every white pixel transparent, so
    // only the black arrow paints over the row's background.
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygon({QPoint(20, 2), QPoint(20, 12), QPoint(35, 7)}));
    painter.drawLine(0, 0, 0, 7);
    // The horizontal stroke reaches x = 25, inside the triangle that spans x = 20 to 35, so the
    // line and the head join without a gap.
    painter.drawLine(0, 7, 25, 7);
    painter.end();
    bitmap.setMask(bitmap.createMaskFromColor(Qt::white));
    return bitmap;
}

// Runs a handler of the GUI's own; nothing escapes into the event loop.
template <typename Handler>
void Guarded(Handler&& handler)
{
    // Only exceptions derived from std::exception are caught; each one goes to
    // zefo::ReportException, and the rest of the handler is skipped.
    try {
        handler();
    } catch (const std::exception& error) {
        zefo::ReportException(error);
    }
}

// A grid that hands its Delete and Enter keys to the frame.
class RecordingGrid : public TNoTypeAhead<QTableWidget> {
public:
    using TNoTypeAhead::TNoTypeAhead;
    // Both handlers are empty until the frame sets them; while one is empty its key falls through
    // to the table's own handling.
    std::function<void()> onDelete;
    std::function<void()> onEnter;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The key is consumed, and not passed on to the table, only when a handler is set.
        // Key_Return and Key_Enter cover the main and the keypad Enter keys.
        if (event->key() == Qt::Key_Delete && onDelete) {
            onDelete();
            return;
        }
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter) {
            onEnter();
            return;
        }
        QTableWidget::keyPressEvent(event);
    }
};

} // namespace

TFrameRejestrator::TFrameRejestrator(VolumeSource volumes, QWidget* owner)
    : QWidget(owner), cycle_(std::move(volumes))
{
    setObjectName(QStringLiteral("FrameRejestrator"));
    ChooseFolder = [this] { return QFileDialog::getExistingDirectory(this, Lang("554_1")); };
    // The controls must exist before the cycle's callbacks are set, since every callback reaches
    // into the widgets.
    BuildControls();
    markerBitmap = MarkerBitmap();

    // OnBeforeLost leaves playback and sets both row numbers to -1, so that neither one points
    // into the list that BuildRecordingList is about to empty.
    cycle_.OnRefresh = [this] { BuildRecordingList(); };
    cycle_.OnBeforeLost = [this] {
        LeavePlayback();
        selectedRow = -1;
        openedRow = -1;
    };
    cycle_.OnShowStatus = [this] { ShowStatus(); };

    // The status timer is only created here; showEvent starts it and hideEvent stops it, so the
    // logger is looked for only while the tab is visible.
    TimerRefresStatus = new QTimer(this);
    TimerRefresStatus->setObjectName(QStringLiteral("TimerRefresStatus"));
    TimerRefresStatus->setInterval(kStatusIntervalMs);
    connect(TimerRefresStatus, &QTimer::timeout, this, [this] { TimerRefresStatusTimer(); });
    blinkTimer_ = new QTimer(this);
    blinkTimer_->setInterval(kBlinkIntervalMs);
    connect(blinkTimer_, &QTimer::timeout, this, [this] { OnBlink(); });
    // The blink timer starts at once, so LabelStatus toggles every 300 ms until ShowStatus sees a
    // logger and stops it.
    blinkTimer_->start();

    // The form keeps a reference to this frame; ShowUpdateForm reaches it through Gui().
    updateForm_ = std::make_unique<TFormAktualizacjaRejestratora>(*this);
    ShowUpdateForm = [this] { updateForm_->Gui().ShowUpdateForm(); };
}

TFrameRejestrator::~TFrameRejestrator() = default;

void TFrameRejestrator::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    SplitterMapyIOsc = new QSplitter(Qt::Vertical, this);
    SplitterMapyIOsc->setObjectName(QStringLiteral("SplitterMapyIOsc"));
    // Together with the minimum heights of 170 and 100, this keeps either panel from being dragged
    // down to nothing.
    SplitterMapyIOsc->setChildrenCollapsible(false);
    layout->addWidget(SplitterMapyIOsc);

    PanelRejestrator = new QWidget(SplitterMapyIOsc);
    PanelRejestrator->setObjectName(QStringLiteral("PanelRejestrator"));
    PanelRejestrator->setMinimumHeight(kPanelMinimumHeight);
    PanelOscyloskop = new QWidget(SplitterMapyIOsc);
    PanelOscyloskop->setObjectName(QStringLiteral("PanelOscyloskop"));
    PanelOscyloskop->setMinimumHeight(kOscilloscopeMinimumHeight);
    // The oscilloscope panel gets an empty layout without margins and starts hidden;
    // HandleLoggerFileOpened shows it.
    new QVBoxLayout(PanelOscyloskop);
    PanelOscyloskop->layout()->setContentsMargins(0, 0, 0, 0);
    PanelOscyloskop->hide();
    SplitterMapyIOsc->addWidget(PanelRejestrator);
    SplitterMapyIOsc->addWidget(PanelOscyloskop);

    auto* upper = new QVBoxLayout(PanelRejestrator);
    auto* top = new QHBoxLayout();
    upper->addLayout(top);

    GroupBox1 = new QGroupBox(PanelRejestrator);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* status = new QGridLayout(GroupBox1);
    // Makes a named label inside GroupBox1; its text is set later in SetVirtualZefo.
    const auto label = [this](const char* name) {
        auto* made = new QLabel(GroupBox1);
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };
    Label2 = label("Label2");
    LabelStatus = label("LabelStatus");
    Label3 = label("Label3");
    LabelFirmware = label("LabelFirmware");
    Label6 = label("Label6");
    LabelData = label("LabelData");
    LabelStatus->setStyleSheet(QStringLiteral("font-weight: bold"));
    // Three rows, each a caption in column 0 and its value in column 1; only the value column
    // stretches.
    status->addWidget(Label2, 0, 0);
    status->addWidget(LabelStatus, 0, 1);
    status->addWidget(Label3, 1, 0);
    status->addWidget(LabelFirmware, 1, 1);
    status->addWidget(Label6, 2, 0);
    status->addWidget(LabelData, 2, 1);
    status->setColumnStretch(1, 1);
    top->addWidget(GroupBox1, 1);

    auto* modes = new QGroupBox(PanelRejestrator);
    modes->setObjectName(QStringLiteral("GroupBox2"));
    auto* modeRow = new QHBoxLayout(modes);
    ButtonAuto = new QToolButton(modes);
    ButtonAuto->setObjectName(QStringLiteral("ButtonAuto"));
    ButtonAuto->setText(QStringLiteral("Auto"));
    ButtonFolder = new QToolButton(modes);
    ButtonFolder->setObjectName(QStringLiteral("ButtonFolder"));
    ButtonFolder->setText(QStringLiteral("..."));
    // The button group makes Auto and folder mode exclusive, and Auto starts checked.
    auto* group = new QButtonGroup(modes);
    for (QToolButton* button : {ButtonAuto, ButtonFolder}) {
        button->setCheckable(true);
        group->addButton(button);
        modeRow->addWidget(button);
    }
    ButtonAuto->setChecked(true);
    connect(ButtonAuto, &QToolButton::clicked, this, [this] { Guarded([this] { ButtonAutoClick(); }); });
    connect(ButtonFolder, &QToolButton::clicked, this, [this] { Guarded([this] { ButtonFolderClick(); }); });
    top->addWidget(modes);

    ButtonAktualizacja = new QPushButton(PanelRejestrator);
    ButtonAktualizacja->setObjectName(QStringLiteral("ButtonAktualizacja"));
    // The update button stays disabled until ShowStatus sees a logger outside folder mode.
    ButtonAktualizacja->setEnabled(false);
    connect(ButtonAktualizacja, &QPushButton::clicked, this, [this] {
        if (ShowUpdateForm)
            Guarded(ShowUpdateForm);
    });
    top->addWidget(ButtonAktualizacja, 0, Qt::AlignTop);

    auto* grid = new RecordingGrid(0, kColumns, PanelRejestrator);
    StringGrid = grid;
    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    zefo::controls::MakeReadOnlyItemView(*StringGrid);
    StringGrid->setItemDelegate(new RecordingRowDelegate(StringGrid));
    StringGrid->verticalHeader()->hide();
    StringGrid->horizontalHeader()->setStretchLastSection(true);
    for (int column = 0; column < 3; ++column)
        StringGrid->setColumnWidth(column, kColumnWidths[column]);
    grid->onDelete = [this] { Guarded([this] { DeleteSelected(); }); };
    grid->onEnter = [this] { Guarded([this] { ButtonOtworzClick(); }); };
    // currentCellChanged gives 0-based rows and -1 when there is no current cell. Adding 1 gives
    // the 1-based row number, so "none" becomes 0, and SelectRow then disables Open.
    connect(StringGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { SelectRow(row + 1); });
    // A double click opens only when a row is selected, the same as Enter except for that check.
    connect(StringGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        if (selectedRow > 0)
            Guarded([this] { ButtonOtworzClick(); });
    });
    upper->addWidget(StringGrid, 1);

    auto* buttons = new QWidget(PanelRejestrator);
    buttons->setObjectName(QStringLiteral("Panel1"));
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    // Each button calls its member function through Guarded, so an exception in a click is
    // reported and does not leave the handler.
    const auto button = [&](const char* name, auto handler) {
        auto* made = new QPushButton(buttons);
        made->setObjectName(QString::fromLatin1(name));
        connect(made, &QPushButton::clicked, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
        buttonRow->addWidget(made);
        return made;
    };
    ButtonOtworz = button("ButtonOtworz", &TFrameRejestrator::ButtonOtworzClick);
    ButtonZamknij = button("ButtonZamknij", &TFrameRejestrator::ButtonZamknijClick);
    ButtonClear = button("ButtonClear", &TFrameRejestrator::ButtonClearClick);
    buttonRow->addStretch(1);
    // All three start disabled: Open waits for a selection, Close for an opened recording and
    // Clear for a logger.
    ButtonOtworz->setEnabled(false);
    ButtonZamknij->setEnabled(false);
    ButtonClear->setEnabled(false);
    upper->addWidget(buttons);
}

void TFrameRejestrator::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>&)
{
    // The four header labels line up with the four texts that FillGrid puts in each row.
    GroupBox1->setTitle(Lang("550"));
    Label2->setText(Lang("551") + QLatin1Char(':'));
    Label3->setText(Lang("552") + QLatin1Char(':'));
    Label6->setText(Lang("553") + QLatin1Char(':'));
    ButtonAktualizacja->setText(Lang("555"));
    ButtonAuto->setText(Lang("554"));
    ButtonOtworz->setText(Lang("565"));
    ButtonZamknij->setText(Lang("566"));
    ButtonClear->setText(Lang("568"));
    StringGrid->setHorizontalHeaderLabels({Lang("560"), Lang("561"), Lang("562"), Lang("563")});
    ShowStatus();
    // After the labels are set, the status is marked as changed in the detection.
    cycle_.Detection().MarkStatusChanged();
}

void TFrameRejestrator::LoadSettings(zefo::IniFile& ini)
{
    // Without a stored key, splitHeight_ stays empty and KeptSplitHeight halves the frame. A
    // stored value is raised to the minimum, so 100 becomes 170.
    splitHeight_.reset();
    if (ini.ValueExists(kSection, kSplitterKey))
        splitHeight_ = std::max(ini.ReadInteger(kSection, kSplitterKey, 0), kPanelMinimumHeight);
    // The stored height takes effect at once only while a recording is open; otherwise
    // HandleLoggerFileOpened applies it later.
    if (!PanelOscyloskop->isHidden())
        ApplySplit(KeptSplitHeight());
}

void TFrameRejestrator::SaveSettings(zefo::IniFile& ini) const
{
    // A frame never shown has no height to halve: the file keeps what it had.
    if (splitHeight_ || shownOnce_)
        ini.WriteInteger(kSection, kSplitterKey, SplitHeight());
}

int TFrameRejestrator::SplitHeight() const
{
    // While no recording is open the upper panel fills the frame: its height
    // then is no split.
    return PanelOscyloskop->isHidden() ? KeptSplitHeight() : SplitterMapyIOsc->sizes().value(0);
}

// Example: a frame 500 pixels high with no kept split gives max(250, 170) = 250, and a frame 300
// high gives 170.
int TFrameRejestrator::KeptSplitHeight() const
{
    // Without a split of its own the frame is halved. A page of a tab first
    // gets its height when it is shown, so that is asked only when needed.
    return splitHeight_.value_or(std::max(static_cast<int>(height() * 0.5), kPanelMinimumHeight));
}

void TFrameRejestrator::ApplySplit(int upper)
{
    // The splitter must have the frame's height before it shares it out.
    layout()->activate();
    // Example: splitter sizes of {400, 200} share 600, so ApplySplit(250) sets {250, 350}. Before
    // the splitter has been laid out, the sizes sum to 0 and the frame's own height is shared out
    // instead. The lower size never drops below 0.
    const QList<int> current = SplitterMapyIOsc->sizes();
    const int shared = std::accumulate(current.begin(), current.end(), 0);
    SplitterMapyIOsc->setSizes({upper, std::max(0, (shared > 0 ? shared : this->height()) - upper)});
}

void TFrameRejestrator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Once the tab has been shown, SaveSettings may write a height even when none was loaded.
    shownOnce_ = true;
    StartStatusRefresh();
}

void TFrameRejestrator::hideEvent(QHideEvent* event)
{
    StopStatusRefresh();
    QWidget::hideEvent(event);
}

void TFrameRejestrator::StartStatusRefresh()
{
    TimerRefresStatus->start();
    // The first tick runs immediately instead of a second after the tab appears.
    TimerRefresStatusTimer();
}

void TFrameRejestrator::StopStatusRefresh() { TimerRefresStatus->stop(); }

void TFrameRejestrator::TimerRefresStatusTimer()
{
    // A call made while a tick runs finds the timer stopped and returns, so ticks never nest.
    if (!isVisible() || !TimerRefresStatus->isActive())
        return;
    // Message boxes inside a tick are modal: no tick may start meanwhile.
    TimerRefresStatus->stop();
    Guarded([this] { cycle_.Tick(); });
    // The timer restarts even after a tick threw, because Guarded has already caught and reported
    // the exception.
    TimerRefresStatus->start();
}

void TFrameRejestrator::ShowStatus()
{
    const bool present = cycle_.IsPresent();
    LabelStatus->setText(Lang(present ? "551_V2" : "551_V1"));
    QPalette palette = LabelStatus->palette();
    palette.setColor(QPalette::WindowText, present ? kPresentColour : kAbsentColour);
    LabelStatus->setPalette(palette);
    LabelFirmware->setText(cycle_.GetFirmwareVersionText());
    LabelData->setText(cycle_.GetDateText());
    ButtonClear->setEnabled(present);
    // Update is offered only with a logger present and outside folder mode, the same condition
    // that StartFirmwareUpdate checks.
    ButtonAktualizacja->setEnabled(present && !cycle_.Detection().IsFolderMode());
    if (present) {
        LabelStatus->setVisible(true);
        blinkTimer_->stop();
    } else {
        // Without a logger Open is disabled, but selectedRow is kept as it is.
        ButtonOtworz->setEnabled(false);
        LabelStatus->setVisible(false);
        blinkTimer_->start();
    }
}

// Runs only while the tab shows no logger.
void TFrameRejestrator::OnBlink() { LabelStatus->setVisible(!LabelStatus->isVisible()); }

void TFrameRejestrator::BuildRecordingList()
{
    // With no logger the list is empty. Example: with selectedRow 7 and a new list of 5 rows, the
    // selection becomes -1.
    list_ = cycle_.IsPresent() ? zefo::logger::BuildRecordingList(cycle_.Detection().GetDataFolder()) : RecordingList{};
    // Rows are numbers into the list: one that the new list lacks means nothing.
    const int rows = static_cast<int>(list_.rows.size());
    if (selectedRow > rows)
        selectedRow = -1;
    if (openedRow > rows)
        openedRow = -1;
    // Open follows whatever selection survives the new list.
    ButtonOtworz->setEnabled(selectedRow > 0);
    FillGrid();
}

void TFrameRejestrator::FillGrid()
{
    // Blocking signals keeps setCurrentCell and setRowCount from firing currentCellChanged, and so
    // SelectRow, while the rows are being replaced.
    const QSignalBlocker blocker(StringGrid);
    StringGrid->setRowCount(static_cast<int>(list_.rows.size()));
    for (int row = 0; row < static_cast<int>(list_.rows.size()); ++row) {
        const TZdarzenieRekordu& event = *list_.rows[static_cast<std::size_t>(row)];
        const bool marker = IsMarkerRow(event);
        // A marker row shows no value text; column 2 carries the arrow bitmap instead.
        const QString texts[kColumns] = {event.dateText, event.owner->name, marker ? QString() : event.owner->valueText,
                                         event.description};
        for (int column = 0; column < kColumns; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            item->setTextAlignment(Qt::AlignCenter);
            QFont font = item->font();
            // The first three columns are bold; the description column is not.
            font.setBold(column < 3);
            item->setFont(font);
            if (column == 2 && marker)
                item->setData(Qt::DecorationRole, markerBitmap);
            StringGrid->setItem(row, column, item);
        }
    }
    // Colours go on last, since PaintRows only sets the background of items that already exist.
    PaintRows();
}

void TFrameRejestrator::PaintRows()
{
    for (int row = 0; row < StringGrid->rowCount(); ++row) {
        // Grid row 0 is row number 1, the same 1-based numbering as selectedRow and openedRow.
        const int gridRow = row + 1;
        const QColor colour = gridRow == openedRow ? kOpenedRowColour : gridRow == selectedRow ? kSelectedRowColour : QColor(Qt::white);
        for (int column = 0; column < kColumns; ++column)
            if (QTableWidgetItem* item = StringGrid->item(row, column))
                item->setBackground(colour);
    }
}

const TZdarzenieRekordu* TFrameRejestrator::RowEvent(int row) const
{
    // Row 0, negative rows and rows past the list give null. For example, -1 means none.
    if (row < 1 || row > static_cast<int>(list_.rows.size()))
        return nullptr;
    return list_.rows[static_cast<std::size_t>(row - 1)];
}

void TFrameRejestrator::SelectRow(int row)
{
    selectedRow = row;
    ButtonOtworz->setEnabled(row > 0);
    PaintRows();
}

void TFrameRejestrator::LeavePlayback()
{
    // Playback is left only while the oscilloscope panel is shown and a playback object was set;
    // otherwise nothing happens.
    if (PanelOscyloskop->isVisible() && playback_)
        playback_->ExitPlayback();
}

void TFrameRejestrator::ButtonOtworzClick()
{
    if (!openReady)
        return;
    // openReady turns away a second call while one is running. The Restore object gives the cursor
    // back and sets the flag again on every return, including an exception.
    openReady = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        bool& ready;
        ~Restore()
        {
            QApplication::restoreOverrideCursor();
            ready = true;
        }
    } restore{openReady};

    // With no row selected, Open leaves any playback instead of opening.
    if (selectedRow < 1) {
        if (playback_)
            playback_->ExitPlayback();
        PaintRows();
        return;
    }
    const TZdarzenieRekordu* event = RowEvent(selectedRow);
    if (!event)
        return;
    const TZdarzenieRekordu* opened = RowEvent(openedRow);
    // Another event of the recording that is already open only moves openedRow, and then possibly
    // jumps to a marker, without opening the file again.
    if (opened && opened->owner == event->owner) {
        openedRow = selectedRow;
    } else if (playback_ && playback_->OpenFile(event->owner->path)) {
        openedRow = selectedRow;
        StringGrid->setFocus();
    } else {
        // When playback is missing or OpenFile fails, no row counts as opened.
        openedRow = -1;
        PaintRows();
        return;
    }
    // Every marker-kind event, including a recording's first one, moves playback to the sample
    // stored in its value.
    if (event->kind == kMarkerKind && playback_)
        playback_->GoToSample(event->value);
    PaintRows();
}

void TFrameRejestrator::HandleLoggerFileOpened()
{
    if (PanelOscyloskop->isHidden()) {
        // The height is taken while the panel is still hidden, so SplitHeight returns the kept
        // height rather than the full-frame upper size. Opening another file while the panel is
        // shown leaves the split alone.
        const int upper = SplitHeight();
        PanelOscyloskop->show();
        ApplySplit(upper);
    }
    ButtonZamknij->setEnabled(true);
}

void TFrameRejestrator::HandlePlaybackEnded()
{
    // The live split is stored before hiding, so the next opening and SaveSettings both reuse it.
    splitHeight_ = SplitHeight();
    PanelOscyloskop->hide();
    ButtonZamknij->setEnabled(false);
    openedRow = -1;
    PaintRows();
}

void TFrameRejestrator::ButtonZamknijClick() { LeavePlayback(); }

void TFrameRejestrator::DeleteSelected()
{
    const TZdarzenieRekordu* event = RowEvent(selectedRow);
    if (!event || !DialogBox)
        return;
    const TRekordRejestratora& recording = *event->owner;
    // The recording's name fills the %s slot of the next dialog text.
    DialogBox->AddText(QStringLiteral("%s"), recording.name);
    // Deleting loses a recording: the safe answer is the default.
    if (DialogBox->Show(3, Lang("567"), zefo::mb::YesNo | zefo::mb::DefaultButton2) != zefo::mb::IdYes)
        return;
    // Row numbers are compared here, so playback is left only when the selected row is the opened
    // row itself.
    if (selectedRow == openedRow)
        LeavePlayback();
    // A log that cannot be rewritten leaves the recording and the list as they were.
    if (zefo::logger::DeleteRecording(cycle_.Detection().GetDataFolder(), recording))
        BuildRecordingList();
}

void TFrameRejestrator::ButtonClearClick()
{
    if (!cycle_.IsPresent() || !DialogBox)
        return;
    if (DialogBox->Show(3, Lang("569"), zefo::mb::YesNo | zefo::mb::DefaultButton2) != zefo::mb::IdYes)
        return;
    // Playback is closed before the folder is cleared.
    ButtonZamknijClick();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    zefo::logger::ClearRecordings(cycle_.Detection().GetDataFolder());
    BuildRecordingList();
    QApplication::restoreOverrideCursor();
}

void TFrameRejestrator::ButtonAutoClick()
{
    // The button is checked again here so that it stays checked when the click comes from code
    // rather than from the button.
    ButtonAuto->setChecked(true);
    cycle_.Detection().SelectAuto();
}

void TFrameRejestrator::ButtonFolderClick()
{
    const QString folder = ChooseFolder ? ChooseFolder() : QString();
    // A cancelled dialog gives an empty folder; Auto is checked again, and the empty string is
    // still passed to SelectFolder.
    if (folder.isEmpty())
        ButtonAuto->setChecked(true);
    else
        ButtonFolder->setChecked(true);
    cycle_.Detection().SelectFolder(folder);
}

bool TFrameRejestrator::StartFirmwareUpdate(std::span<const std::uint8_t> image)
{
    // Refused in folder mode; otherwise any playback is left before the image is handed to the
    // cycle.
    if (cycle_.Detection().IsFolderMode())
        return false;
    LeavePlayback();
    return cycle_.StartFirmwareUpdate(image);
}

namespace zefo {

BuiltFrame BuildFrameRejestrator(const FrameHost&)
{
    auto frame = std::make_unique<TFrameRejestrator>();
    // The lambdas hold QPointers, so after the frame or its form is destroyed they do nothing
    // instead of calling through a dangling pointer.
    const QPointer<TFrameRejestrator> built(frame.get());
    BrandView view = views::SettingsView(built.data());
    view.widget = built.data();
    view.setVirtualZefo = [built](const std::shared_ptr<TAVirtualZefo>& controller) {
        if (built)
            built->SetVirtualZefo(controller);
    };
    // The form is owned by the frame through updateForm_, and the frame's ownership moves into the
    // result.
    const QPointer<TFormAktualizacjaRejestratora> form(&frame->UpdateForm());
    BrandView update = views::AttachedView(form.data());
    update.loadSettings = [form](IniFile& ini) {
        if (form)
            form->LoadSettings(ini);
    };
    BuiltFrame result{std::move(frame), {}};
    result.registrations.emplace_back(EBrandView::FrameRejestrator, std::move(view));
    result.registrations.emplace_back(EBrandView::FormAktualizacjaRejestratora, std::move(update));
    return result;
}

} // namespace zefo
