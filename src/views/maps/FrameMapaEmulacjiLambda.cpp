/*
 * Shows the lambda-emulation map in the same grid view, delegate and key handling as the RPM
 * table, connected to TGuiMapaEmulacjiLambda, but with no header editing and no lock menu. Keys
 * reach the gui through the grid's event filter. The gui's OnCellsChanged event calls Repaint; the
 * handler is added in the constructor and removed in the destructor. The strip below is built but
 * hidden, and the grid gets its height only when it shows.
 */
#include "FrameMapaEmulacjiLambda.h"

#include "DialogBox.h"
#include "GuiMapaEmulacjiLambda.h"
#include "KontrolerAplikacjiMarki.h"
#include "RpmCorrectionGridView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zefo::maps {

// The lambda map's cells: no locks, no deviation.
class TLambdaMapModel : public TCorrectionGridModelOf<TGuiMapaEmulacjiLambda> {
public:
    using TCorrectionGridModelOf::TCorrectionGridModelOf;
};

namespace {

constexpr int kLambdaStripHeight = 30;

} // namespace

TFrameMapaEmulacjiLambda::TFrameMapaEmulacjiLambda(QWidget* owner)
    : QWidget(owner), gui(std::make_unique<TGuiMapaEmulacjiLambda>())
{
    setObjectName(QStringLiteral("FrameMapaEmulacjiLambda"));
    resize(736, 372);
    auto* panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    grid = new TCorrectionGridView(panel1);
    grid->setObjectName(QStringLiteral("StringGrid"));
    model = new TLambdaMapModel(*gui, grid);
    delegate = new TRpmCorrectionDelegate(grid);
    SetUpCorrectionGrid(*grid, *model, *delegate);
    auto* fill = new QVBoxLayout(panel1);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(grid);

    strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("Panel2"));
    strip->setFixedHeight(kLambdaStripHeight);
    // Built hidden; resizeEvent takes it into account only once it is shown.
    strip->hide();
    changeNeighbours = new QCheckBox(strip);
    changeNeighbours->setObjectName(QStringLiteral("CheckBoxZmieniajSasiednie"));
    changeNeighbours->setChecked(true);
    clearButton = new QPushButton(strip);
    clearButton->setObjectName(QStringLiteral("ButtonKasujMape"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 0, 4, 0);
    row->addWidget(changeNeighbours);
    row->addStretch();
    row->addWidget(clearButton);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(panel1, 1);
    column->addWidget(strip);

    // Connected after setChecked(true), so the gui hears only of later changes and keeps its own
    // starting value until then.
    connect(changeNeighbours, &QCheckBox::toggled, this, [this](bool on) { gui->SetChangeNeighbours(on); });
    connect(clearButton, &QPushButton::clicked, this, [this] { ClearAfterAsking(); });
    gui->OnCellsChanged.Add(this, &TFrameMapaEmulacjiLambda::Repaint);
    gui->ConfirmClearAll() = [] { return AskClearMap(); };
    // Only the view is filtered, for keys; mouse presses go to the table untouched.
    grid->installEventFilter(this);
    Translate();
}

TFrameMapaEmulacjiLambda::~TFrameMapaEmulacjiLambda()
{
    gui->OnCellsChanged.Remove(this, &TFrameMapaEmulacjiLambda::Repaint);
}

QTableView* TFrameMapaEmulacjiLambda::StringGrid() const
{
    return grid;
}

void TFrameMapaEmulacjiLambda::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    gui->SetVirtualZefo(controller);
    Translate();
}

void TFrameMapaEmulacjiLambda::Process()
{
    gui->Process();
}

bool TFrameMapaEmulacjiLambda::SmallHeaderFont() const
{
    return delegate->smallHeaderFont;
}

void TFrameMapaEmulacjiLambda::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // For example, a frame 372 high gives the grid 372 while the strip is hidden and 342 once it
    // shows.
    const int gridHeight = strip->isHidden() ? height() : height() - kLambdaStripHeight;
    LayOutCorrectionGrid(*grid, *delegate, width(), gridHeight);
    Repaint();
}

bool TFrameMapaEmulacjiLambda::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        return GridKeyDown(key->key(), key->modifiers());
    }
    return QWidget::eventFilter(watched, event);
}

bool TFrameMapaEmulacjiLambda::GridKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    return GridKey(*grid, *gui, key, modifiers,
                   [this, key, modifiers](TGridSelection& selection) { return gui->OnKeyDown(key, modifiers, selection); });
}

void TFrameMapaEmulacjiLambda::ClearAfterAsking()
{
    // Declining the dialog leaves the map as it is.
    if (AskClearMap())
        gui->Clear();
}

void TFrameMapaEmulacjiLambda::Translate()
{
    changeNeighbours->setText(_LANG(QStringLiteral("481")));
    clearButton->setText(_LANG(QStringLiteral("421")));
    clearButton->setToolTip(_LANG(QStringLiteral("485_H")));
}

void TFrameMapaEmulacjiLambda::Repaint()
{
    model->Refresh();
    grid->viewport()->update();
}

} // namespace zefo::maps
