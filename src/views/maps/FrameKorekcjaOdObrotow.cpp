/*
 * Builds the RPM correction frame's widgets and connects them to TGuiKorekcjaOdObrotow, which
 * holds the table's state; the frame itself routes events and redraws. Keys on the grid and
 * presses on its viewport arrive through eventFilter. A key goes to the gui by way of GridKey,
 * together with the current selection and the neighbour box's state. A press opens the header
 * editor over an editable heading, or opens the lock menu. The gui asks for a redraw through
 * OnRepaint, which refits the headings, refreshes the model and repaints the viewport. The two
 * check boxes are stored in the settings file.
 */
#include "FrameKorekcjaOdObrotow.h"

#include "DialogBox.h"
#include "GuiKorekcjaOdObrotow.h"
#include "IniFile.h"
#include "KontrolerAplikacjiMarki.h"
#include "RpmCorrectionGridView.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace zefo::maps {

namespace {

const QString kFormSection = QStringLiteral("FormRPMCorrection");
const QString kChangeNeighbourKey = QStringLiteral("ChangeNeighbour");
const QString kShowValuesKey = QStringLiteral("ShowValues");
constexpr int kGridLineWidth = 1;
// Height of the bottom strip; LayOutGrid subtracts it from the frame's height.
constexpr int kStripHeight = 30;
// Point size of the header editor, used only with the small header font.
constexpr int kHeaderEditorFontSize = 8;

} // namespace

TFrameKorekcjaOdObrotow::TFrameKorekcjaOdObrotow(QWidget* owner)
    : QWidget(owner), gui(std::make_unique<TGuiKorekcjaOdObrotow>())
{
    resize(599, 393);
    grid = new TCorrectionGridView(this);
    grid->setObjectName(QStringLiteral("StringGrid"));
    model = new TRpmCorrectionModel(*gui, grid);
    delegate = new TRpmCorrectionDelegate(grid);
    SetUpCorrectionGrid(*grid, *model, *delegate);

    changeNeighbours = new QCheckBox(this);
    changeNeighbours->setObjectName(QStringLiteral("CheckBoxZmieniajSasiednie"));
    // Checked by default, matching the default LoadSettings uses when the key is missing.
    changeNeighbours->setChecked(true);
    showValues = new QCheckBox(this);
    showValues->setObjectName(QStringLiteral("CheckBoxWyswietlWartosci"));
    showValues->setChecked(true);
    clearButton = new QPushButton(this);
    clearButton->setObjectName(QStringLiteral("ButtonKasujMape"));
    clearButton->setFixedSize(60, 25);

    auto* strip = new QHBoxLayout;
    strip->addWidget(changeNeighbours);
    strip->addWidget(showValues);
    strip->addStretch();
    strip->addWidget(clearButton);
    auto* stripWidget = new QWidget(this);
    stripWidget->setFixedHeight(kStripHeight);
    stripWidget->setLayout(strip);
    strip->setContentsMargins(4, 0, 4, 0);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(grid, 1);
    column->addWidget(stripWidget);

    // The delegate reads the box at paint time, so the toggle handler only has to repaint.
    delegate->ShowValues = [this] { return showValues->isChecked(); };
    connect(showValues, &QCheckBox::toggled, this, [this] { Repaint(); });
    gui->OnRepaint = [this] { Repaint(); };
    homeKey = new THomeKeyTracker(this, this);
    // The gui learns the Home key's state each time it changes, not by polling.
    homeKey->OnChange = [this] { gui->SetHomeKeyDown(homeKey->IsDown()); };
    gui->ConfirmClearAll() = [] { return AskClearMap(); };
    // Mouse presses on a QTableView arrive at its viewport rather than at the view, so both need
    // the filter.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    connect(clearButton, &QPushButton::clicked, this, [this] { gui->ClearControllerMap(); });

    // The editor is a child of the viewport, so the visualRect that BeginHeaderEdit uses is
    // already in the editor's coordinates.
    headerEditor = new QLineEdit(grid->viewport());
    headerEditor->setObjectName(QStringLiteral("HeaderEditor"));
    headerEditor->setFrame(false);
    QPalette palette = headerEditor->palette();
    // The Button colour as its base makes the editor look like the heading it covers.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    palette.setColor(QPalette::Text, Qt::black);
    headerEditor->setPalette(palette);
    // Breakpoints are never negative: digits and one decimal comma.
    headerEditor->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*,?[0-9]*")), headerEditor));
    headerEditor->hide();
    headerEditor->installEventFilter(this);
    connect(headerEditor, &QLineEdit::returnPressed, this, [this] { ApplyHeaderEdit(); });

    popupMenu = new QMenu(this);
    turnOnItem = popupMenu->addAction(QString());
    turnOnItem->setObjectName(QStringLiteral("TurnOnAutoAdaptacje"));
    turnOffItem = popupMenu->addAction(QString());
    turnOffItem->setObjectName(QStringLiteral("TurnOffAutoAdaptacje"));
    // "Turn on" frees the selected cells for adaptation, and "turn off" locks them.
    connect(turnOnItem, &QAction::triggered, this, [this] { SetSelectionLocked(false); });
    connect(turnOffItem, &QAction::triggered, this, [this] { SetSelectionLocked(true); });
    Translate();
}

TFrameKorekcjaOdObrotow::~TFrameKorekcjaOdObrotow()
{
    // Cleared here so that nothing the gui does while it is destroyed can call back into Repaint,
    // which uses the grid and model.
    gui->OnRepaint = nullptr;
}

QTableView* TFrameKorekcjaOdObrotow::StringGrid() const
{
    return grid;
}

void TFrameKorekcjaOdObrotow::SetMap(TEditableMap_v2* correctionMap)
{
    gui->SetMap(correctionMap);
}

void TFrameKorekcjaOdObrotow::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    // Closed without applying, since the heading being edited may not exist under the new
    // controller's axes.
    CloseHeaderEditor();
    gui->SetVirtualZefo(controller);
    Translate();
}

void TFrameKorekcjaOdObrotow::Process()
{
    gui->Process();
}

void TFrameKorekcjaOdObrotow::LoadSettings(const zefo::IniFile& ini)
{
    changeNeighbours->setChecked(ini.ReadBool(kFormSection, kChangeNeighbourKey, true));
    showValues->setChecked(ini.ReadBool(kFormSection, kShowValuesKey, true));
    // setChecked emits toggled only when the state changes, so the repaint is asked for here
    // explicitly.
    Repaint();
}

void TFrameKorekcjaOdObrotow::SaveSettings(zefo::IniFile& ini) const
{
    ini.WriteBool(kFormSection, kChangeNeighbourKey, changeNeighbours->isChecked());
    ini.WriteBool(kFormSection, kShowValuesKey, showValues->isChecked());
}

bool TFrameKorekcjaOdObrotow::SmallHeaderFont() const
{
    return delegate->smallHeaderFont;
}

bool TFrameKorekcjaOdObrotow::HomeKeyDown() const
{
    return homeKey->IsDown();
}

void TFrameKorekcjaOdObrotow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOutGrid();
    // The editor would stand over a heading that has moved: the entry is
    // sent as Enter sends it.
    ApplyHeaderEdit();
}

bool TFrameKorekcjaOdObrotow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true swallows the key, so the table does not also move its selection.
        return GridKeyDown(key->key(), key->modifiers());
    }
    if (watched == grid->viewport() && event->type() == QEvent::MouseButtonPress)
        return GridMouseDown(*static_cast<QMouseEvent*>(event));
    if (watched == headerEditor && event->type() == QEvent::FocusOut)
        CloseHeaderEditor();
    return QWidget::eventFilter(watched, event);
}

std::optional<TGridSelection> TFrameKorekcjaOdObrotow::GridSelection() const
{
    return SelectedCells(*grid);
}

bool TFrameKorekcjaOdObrotow::GridMouseDown(const QMouseEvent& event)
{
    // An editor that is still open loses its entry on any press in the grid.
    CloseHeaderEditor();
    const QModelIndex index = grid->indexAt(event.position().toPoint());
    if (index.isValid() && gui->CanEditHeader(index.column(), index.row())) {
        BeginHeaderEdit(index.column(), index.row());
        // Taken, so the table does not select the heading cell.
        return true;
    }
    // Taken here, so that the press leaves the selection the menu acts on.
    if (event.button() == Qt::RightButton && gui->HasAdaptationLocks()) {
        popupMenu->popup(event.globalPosition().toPoint());
        return true;
    }
    return false;
}

void TFrameKorekcjaOdObrotow::SetSelectionLocked(bool locked)
{
    // With no selection, the menu does nothing.
    if (const std::optional<TGridSelection> selection = GridSelection())
        gui->SetAdaptationLocked(*selection, locked);
}

void TFrameKorekcjaOdObrotow::BeginHeaderEdit(int column, int row)
{
    CloseHeaderEditor();
    editColumn = column;
    editRow = row;
    const QRect cell = grid->visualRect(model->index(row, column));
    QRect place;
    QFont font = delegate->cellFont;
    if (delegate->smallHeaderFont) {
        // For example, a cell at (100, 20) sized 60 by 18 gives row 0 an editor at (98, 19) that
        // is 64 wide; other rows get one at (101, 19) that is 56 wide.
        place = row == 0 ? QRect(cell.left() - 2, cell.top() - 1, cell.width() + 4, cell.height())
                         : QRect(cell.left() + kGridLineWidth, cell.top() - 1, cell.width() - 4, cell.height());
        font.setFamily(QStringLiteral("Arial"));
        font.setPointSize(kHeaderEditorFontSize);
    } else {
        // With the normal font, the same cell gives an editor at (101, 21) sized 56 by 14.
        place = QRect(cell.left() + kGridLineWidth, cell.top() + kGridLineWidth, cell.width() - 4, cell.height() - 4);
    }
    font.setBold(true);
    headerEditor->setFont(font);
    headerEditor->setGeometry(place);
    headerEditor->setText(gui->CellText(column, row));
    headerEditor->selectAll();
    headerEditor->show();
    // With focus here, typing goes to the editor, and leaving it fires the FocusOut that closes
    // it.
    headerEditor->setFocus();
}

void TFrameKorekcjaOdObrotow::ApplyHeaderEdit()
{
    // When no editor is open, this returns at once, so each resize with no edit in progress costs
    // nothing.
    if (headerEditor->isHidden())
        return;
    // The text is read before hiding. Hiding the focused editor sends FocusOut, which only hides
    // it again.
    const QString text = headerEditor->text();
    CloseHeaderEditor();
    gui->ApplyHeaderEdit(editColumn, editRow, text);
    // Focus goes back to the grid so that keys pass through eventFilter again.
    grid->setFocus();
}

void TFrameKorekcjaOdObrotow::CloseHeaderEditor()
{
    headerEditor->hide();
}

bool TFrameKorekcjaOdObrotow::GridKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    return GridKey(*grid, *gui, key, modifiers, [this, key, modifiers](TGridSelection& selection) {
        // The neighbour box is read at the moment the key arrives, not when the box is toggled.
        return gui->OnKeyDown(key, modifiers, selection, changeNeighbours->isChecked());
    });
}

void TFrameKorekcjaOdObrotow::Translate()
{
    changeNeighbours->setText(_LANG(QStringLiteral("481")));
    showValues->setText(_LANG(QStringLiteral("482")));
    clearButton->setText(_LANG(QStringLiteral("421")));
    clearButton->setToolTip(_LANG(QStringLiteral("485_H")));
    turnOnItem->setText(_LANG(QStringLiteral("480_1")));
    turnOffItem->setText(_LANG(QStringLiteral("480_2")));
}

void TFrameKorekcjaOdObrotow::LayOutGrid()
{
    // The grid's own size is known only once the layout has run.
    LayOutCorrectionGrid(*grid, *delegate, width(), height() - kStripHeight);
    Repaint();
}

void TFrameKorekcjaOdObrotow::Repaint()
{
    // The axes the controller sends change the headings' widths.
    grid->FitColumnHeadings();
    model->Refresh();
    grid->viewport()->update();
}

} // namespace zefo::maps
