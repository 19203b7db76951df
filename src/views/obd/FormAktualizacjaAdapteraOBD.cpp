/*
 * Builds the OBD adapter update dialog on the shared update-form body, fixes its two grids, adds a
 * hidden wait panel and hands the controls to TGuiAktualizacjaAdapteraOBD, which holds the
 * window's logic. The form itself mostly forwards calls. SetVirtualZefo and Process go on to the
 * gui object, showing the dialog starts the adapter search, and done ends it. Texts are set by
 * Retranslate, which both the constructor and SetVirtualZefo run.
 */
#include "FormAktualizacjaAdapteraOBD.h"

#include "DialogEnterKey.h"
#include "OpeningFocus.h"
#include "KontrolerAplikacjiMarki.h"

#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

// A QPointer turns null by itself when the form it points at is destroyed.
QPointer<TFormAktualizacjaAdapteraOBD> FormAktualizacjaAdapteraOBD;

namespace {

// The grids keep their design width; the window's logic sizes their columns.
void FixGrid(QTableWidget& grid, int rows)
{
    // The column count comes from the gui class, so the grid and the logic that fills it agree on
    // it.
    grid.setColumnCount(TGuiAktualizacjaAdapteraOBD::kColumns);
    grid.setRowCount(rows);
    grid.setFixedWidth(TFormAktualizacjaAdapteraOBD::kGridWidth);
    // With both scroll bars off, any content past the fixed width or past the rows is cut off
    // rather than scrolled.
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Interactive mode keeps the header from stretching or fitting columns on its own, so only
    // explicit column widths apply.
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid.verticalHeader()->setDefaultSectionSize(TFormAktualizacjaAdapteraOBD::kRowHeight);
}

} // namespace

TFormAktualizacjaAdapteraOBD::TFormAktualizacjaAdapteraOBD(QWidget* owner)
    : QDialog(owner), gui_(std::make_unique<TGuiAktualizacjaAdapteraOBD>())
{
    zefo::controls::LeaveEnterToDefaultButton(*this);
    zefo::controls::OpenWithTheKeysWhereNoKeyActs(*this);
    zefo::controls::KeepOpenOnEscape(*this);
    setObjectName(QStringLiteral("FormAktualizacjaAdapteraOBD"));
    auto* layout = new QVBoxLayout(this);

    // The body is built into this layout first; the members assigned below alias its widgets, so
    // the rest of the code uses the form's own names.
    body_ = zefo::updates::UpdateFormBody::Build(*this, *layout);
    GroupBox1 = body_.deviceGroup;
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    DrawGrid1 = body_.deviceGrid;
    // Each grid starts with a single row.
    FixGrid(*DrawGrid1, 1);
    GroupBox2 = body_.imageGroup;
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    DrawGrid2 = body_.imageGrid;
    FixGrid(*DrawGrid2, 1);
    CGauge1 = body_.gauge;
    ButtonWczytajAkt = body_.loadButton;
    ButtonAktualizuj = body_.updateButton;

    // Over the middle of the form while the adapter is searched for.
    PanelProszeCzekac = new QFrame(this);
    PanelProszeCzekac->setObjectName(QStringLiteral("PanelProszeCzekac"));
    PanelProszeCzekac->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PanelProszeCzekac->setLineWidth(2);
    PanelProszeCzekac->setFixedSize(311, 80);
    LabelProszeCzekac = new QLabel(PanelProszeCzekac);
    LabelProszeCzekac->setObjectName(QStringLiteral("LabelProszeCzekac"));
    LabelProszeCzekac->setAlignment(Qt::AlignCenter);
    LabelProszeCzekac->setWordWrap(true);
    (new QVBoxLayout(PanelProszeCzekac))->addWidget(LabelProszeCzekac);
    // The panel sits centred in the same layout and starts hidden; it is among the controls handed
    // to the gui below.
    layout->addWidget(PanelProszeCzekac, 0, Qt::AlignCenter);
    PanelProszeCzekac->hide();

    // SetControls must come after every widget exists, because it receives their pointers.
    gui_->SetControls({this, DrawGrid1, DrawGrid2, ButtonAktualizuj, GroupBox1, GroupBox2, PanelProszeCzekac,
                       LabelProszeCzekac});
    Retranslate();
}

TFormAktualizacjaAdapteraOBD::~TFormAktualizacjaAdapteraOBD() = default;

void TFormAktualizacjaAdapteraOBD::Retranslate()
{
    body_.Translate(*this);
    LabelProszeCzekac->setText(_LANG(QStringLiteral("1040")));
}

void TFormAktualizacjaAdapteraOBD::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo)
{
    // Texts are set again before the controller is handed on, so they follow the language that is
    // current at attach time.
    Retranslate();
    gui_->SetVirtualZefo(zefo);
}

void TFormAktualizacjaAdapteraOBD::Process() { gui_->Process(); }

void TFormAktualizacjaAdapteraOBD::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The base class runs first, so the search starts only once the dialog is being shown.
    gui_->StartAdapterSearch();
}

void TFormAktualizacjaAdapteraOBD::done(int result)
{
    QDialog::done(result);
    // Both accept and reject pass through done, so the search ends however the dialog is closed.
    gui_->EndAdapterSearch(true);
}
