#include "FormAktualizacjaAdapteraOBD.h"

#include "KontrolerAplikacjiMarki.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

QPointer<TFormAktualizacjaAdapteraOBD> FormAktualizacjaAdapteraOBD;

namespace {

QTableWidget* MakeGrid(QWidget* parent, const char* name, int rows)
{
    auto* grid = new QTableWidget(rows, TGuiAktualizacjaAdapteraOBD::kColumns, parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setFixedWidth(TFormAktualizacjaAdapteraOBD::kGridWidth);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(TFormAktualizacjaAdapteraOBD::kRowHeight);
    return grid;
}

} // namespace

TFormAktualizacjaAdapteraOBD::TFormAktualizacjaAdapteraOBD(QWidget* owner)
    : QDialog(owner), gui_(std::make_unique<TGuiAktualizacjaAdapteraOBD>())
{
    setObjectName(QStringLiteral("FormAktualizacjaAdapteraOBD"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    DrawGrid1 = MakeGrid(GroupBox1, "DrawGrid1", 1);
    DrawGrid1->setFixedHeight(DrawGrid1->horizontalHeader()->sizeHint().height() + kRowHeight + 4);
    (new QVBoxLayout(GroupBox1))->addWidget(DrawGrid1);
    layout->addWidget(GroupBox1);

    GroupBox2 = new QGroupBox(this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* images = new QVBoxLayout(GroupBox2);
    DrawGrid2 = MakeGrid(GroupBox2, "DrawGrid2", 1);
    images->addWidget(DrawGrid2);
    CGauge1 = new QProgressBar(GroupBox2);
    CGauge1->setObjectName(QStringLiteral("CGauge1"));
    CGauge1->setRange(0, 100);
    CGauge1->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: #00C000; }"));
    images->addWidget(CGauge1);
    auto* buttons = new QHBoxLayout;
    ButtonWczytajAkt = new QPushButton(GroupBox2);
    ButtonWczytajAkt->setObjectName(QStringLiteral("ButtonWczytajAkt"));
    ButtonAktualizuj = new QPushButton(GroupBox2);
    ButtonAktualizuj->setObjectName(QStringLiteral("ButtonAktualizuj"));
    ButtonAktualizuj->setEnabled(false);
    buttons->addWidget(ButtonWczytajAkt);
    buttons->addStretch();
    buttons->addWidget(ButtonAktualizuj);
    images->addLayout(buttons);
    layout->addWidget(GroupBox2);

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
    layout->addWidget(PanelProszeCzekac, 0, Qt::AlignCenter);
    PanelProszeCzekac->hide();
    resize(622, 409);

    gui_->SetControls({this, DrawGrid1, DrawGrid2, ButtonAktualizuj, GroupBox1, GroupBox2, PanelProszeCzekac,
                       LabelProszeCzekac});
    Retranslate();
}

TFormAktualizacjaAdapteraOBD::~TFormAktualizacjaAdapteraOBD() = default;

void TFormAktualizacjaAdapteraOBD::Retranslate()
{
    setWindowTitle(_LANG(QStringLiteral("1000")));
    GroupBox1->setTitle(_LANG(QStringLiteral("1010")));
    GroupBox2->setTitle(_LANG(QStringLiteral("1020")));
    ButtonWczytajAkt->setText(_LANG(QStringLiteral("1030")));
    ButtonAktualizuj->setText(_LANG(QStringLiteral("1031")));
    LabelProszeCzekac->setText(_LANG(QStringLiteral("1040")));
}

void TFormAktualizacjaAdapteraOBD::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo)
{
    Retranslate();
    gui_->SetVirtualZefo(zefo);
}

void TFormAktualizacjaAdapteraOBD::Process() { gui_->Process(); }

void TFormAktualizacjaAdapteraOBD::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    gui_->StartAdapterSearch();
}

void TFormAktualizacjaAdapteraOBD::done(int result)
{
    QDialog::done(result);
    gui_->EndAdapterSearch(true);
}
