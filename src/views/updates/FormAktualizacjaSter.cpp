#include "FormAktualizacjaSter.h"

#include "IniFile.h"
#include "KontrolerAplikacjiMarki.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

const QString TFormAktualizacjaSter::kPasswordSection = QStringLiteral("ProgramOptions");
const QString TFormAktualizacjaSter::kPasswordKey = QStringLiteral("UpdateArchivePassword");

namespace {

QTableWidget* MakeGrid(QWidget* parent, const char* name)
{
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return grid;
}

} // namespace

TFormAktualizacjaSter::TFormAktualizacjaSter(QWidget* parent)
    : QDialog(parent), gui_(std::make_unique<TGuiAktualizacjaSter>())
{
    setObjectName(QStringLiteral("FormAktualizacjaSter"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    QMZefoGroupBox1 = new QGroupBox(this);
    DrawGrid1 = MakeGrid(QMZefoGroupBox1, "DrawGrid1");
    DrawGrid1->setFixedHeight(DrawGrid1->horizontalHeader()->sizeHint().height() +
                              DrawGrid1->verticalHeader()->defaultSectionSize() + 4);
    (new QVBoxLayout(QMZefoGroupBox1))->addWidget(DrawGrid1);
    layout->addWidget(QMZefoGroupBox1);

    QMZefoGroupBox2 = new QGroupBox(this);
    auto* images = new QVBoxLayout(QMZefoGroupBox2);
    DrawGrid2 = MakeGrid(QMZefoGroupBox2, "DrawGrid2");
    images->addWidget(DrawGrid2);
    CGauge1 = new QProgressBar(QMZefoGroupBox2);
    CGauge1->setObjectName(QStringLiteral("CGauge1"));
    CGauge1->setRange(0, 100);
    CGauge1->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: #00C000; }"));
    images->addWidget(CGauge1);
    auto* buttons = new QHBoxLayout;
    ButtonWczytajAkt = new QPushButton(QMZefoGroupBox2);
    ButtonWczytajAkt->setObjectName(QStringLiteral("ButtonWczytajAkt"));
    ButtonAktualizuj = new QPushButton(QMZefoGroupBox2);
    ButtonAktualizuj->setObjectName(QStringLiteral("ButtonAktualizuj"));
    ButtonAktualizuj->setEnabled(false);
    buttons->addWidget(ButtonWczytajAkt);
    buttons->addStretch();
    buttons->addWidget(ButtonAktualizuj);
    images->addLayout(buttons);
    layout->addWidget(QMZefoGroupBox2);
    resize(622, 409);

    gui_->SetForm(this);
    gui_->SetGrids(DrawGrid1, DrawGrid2);
    gui_->SetButtons(ButtonAktualizuj, ButtonWczytajAkt);
    gui_->SetProgressGauge(CGauge1);
    connect(ButtonAktualizuj, &QPushButton::clicked, this, [this] { gui_->OnUpdateClick(); });
    connect(ButtonWczytajAkt, &QPushButton::clicked, this, [this] { gui_->OnLoadClick(); });
    Retranslate();
}

TFormAktualizacjaSter::~TFormAktualizacjaSter() = default;

void TFormAktualizacjaSter::Retranslate()
{
    setWindowTitle(_LANG(QStringLiteral("1000")));
    QMZefoGroupBox1->setTitle(_LANG(QStringLiteral("1010")));
    QMZefoGroupBox2->setTitle(_LANG(QStringLiteral("1020")));
    ButtonWczytajAkt->setText(_LANG(QStringLiteral("1030")));
    ButtonAktualizuj->setText(_LANG(QStringLiteral("1031")));
}

void TFormAktualizacjaSter::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo)
{
    Retranslate();
    gui_->SetVirtualZefo(zefo);
}

void TFormAktualizacjaSter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    gui_->OnFormShow();
}

void TFormAktualizacjaSter::done(int result)
{
    gui_->OnFormClose();
    QDialog::done(result);
}

zefo::BrandView TFormAktualizacjaSter::AsBrandView()
{
    zefo::BrandView view;
    view.widget = this;
    view.setVirtualZefo = [this](const std::shared_ptr<TAVirtualZefo>& zefo) { SetVirtualZefo(zefo); };
    view.process = [this] { Process(); };
    view.setLanguageFile = [this](const QString&) { Retranslate(); };
    view.loadSettings = [this](zefo::IniFile& ini) {
        gui_->SetArchivePassword(ini.ReadString(kPasswordSection, kPasswordKey, QString()));
    };
    return view;
}

zefo::BrandView TFormAktualizacjaSter::AsGuiBrandView()
{
    zefo::BrandView view;
    view.setVirtualZefo = [this](const std::shared_ptr<TAVirtualZefo>& zefo) { SetVirtualZefo(zefo); };
    view.run = [this] { gui_->ShowUpdateForm(); };
    return view;
}
