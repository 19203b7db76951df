/*
 * Builds a dialog in code with five running-time rows of hours, minutes and seconds, petrol and
 * gas shares in percent, a history grid and a serial-number label. The unbound time labels, the
 * grid and the serial label are handed to the TGuiInfoOSter helper. SetVirtualZefo binds a
 * controller to the form's parameter source, to the two time parameters and to the helper.
 * Process, called repeatedly afterwards, refreshes the source and the helper, and it recomputes
 * the shares when either time parameter reports a change.
 */
#include "FormInfoOSter.h"

#include "DialogEnterKey.h"
#include "FixedBorder.h"
#include "FrameSetUp.h"
#include "FrameView.h"
#include "GuiInfoOSter.h"
#include "IndicatorWidgets.h"
#include "NoTypeAhead.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoBitBtn.h"
#include "QMZefoGroupBox.h"
#include "QMZefoLabel.h"
#include "QMZefoLabelValue.h"
#include "QMZefoLangTranslator.h"
#include "VirtualZefoInterfaces.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The grid's design width becomes its minimum width, and the row height becomes its default row
// height.
constexpr int kGridDesignWidth = 439;
constexpr int kGridDesignRowHeight = 18;
constexpr unsigned kPetrolTime = 600;
constexpr unsigned kGasTime = 601;
constexpr const char* kWholeFormat = "0;-0;0";

// One running-time row: title, then hours, minutes and seconds with their units.
std::array<TQMZefoLabelValue*, 3> TimeRow(QGridLayout* grid, int row, QWidget* parent, const char* titleKey,
                                          const QColor& colour, int parameter, TQMZefoLangTranslator* translator)
{
    auto* title = new TQMZefoLabel(parent);
    title->SetLangTranslator(translator);
    title->SetCaptionTranslate(QString::fromLatin1(titleKey));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, colour);
    title->setPalette(palette);
    grid->addWidget(title, row, 0);
    std::array<TQMZefoLabelValue*, 3> values{};
    // Each column takes one element of the bound scalar parameter: the hours column takes element
    // 3, minutes 2 and seconds 1.
    const unsigned elements[] = {3, 2, 1};
    const char* units[] = {"1117", "1118", "1119"};
    for (int i = 0; i < 3; ++i) {
        auto* value = new TQMZefoLabelValue(parent);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->SetLangTranslator(translator);
        value->SetFloatFormat(QString::fromLatin1(kWholeFormat));
        // Unbound, it shows 0 until the code writes it.
        if (parameter > 0) {
            value->SetParameterNumber(parameter);
            value->SetParameterScalarIndex(static_cast<int>(elements[i]));
        }
        auto* unit = new TQMZefoLabel(parent);
        unit->SetLangTranslator(translator);
        unit->SetCaptionTranslate(QString::fromLatin1(units[i]));
        // Values and units alternate in columns 1 to 6, leaving column 7 for the share labels and
        // the service button.
        grid->addWidget(value, row, 1 + 2 * i);
        grid->addWidget(unit, row, 2 + 2 * i);
        values[static_cast<std::size_t>(i)] = value;
    }
    return values;
}

} // namespace

TFormInfoOSter::TFormInfoOSter(QWidget* owner) : QDialog(owner), gui_(std::make_unique<TGuiInfoOSter>())
{
    zefo::views::SetUpFrame(*this, "FormInfoOSter", LangTranslator, QMVirtualZefoSource1);
    zefo::controls::KeepOpenOnEscape(*this);
    auto* column = new QVBoxLayout(this);

    auto* times = new TQMZefoGroupBox(this);
    times->setObjectName(QStringLiteral("QMZefoGroupBox1"));
    times->SetLangTranslator(LangTranslator);
    times->SetCaptionTranslate(QStringLiteral("1110"));
    auto* grid = new QGridLayout(times);
    const QColor blue(0, 0, 255);
    const QColor green(0, 128, 0);
    PetrolTotal = TimeRow(grid, 0, times, "1111", blue, kPetrolTime, LangTranslator);
    // The since-connection rows pass parameter 0 and stay unbound; their labels are handed to gui_
    // further down.
    PetrolSinceConnection = TimeRow(grid, 1, times, "1112", blue, 0, LangTranslator);
    GasTotal = TimeRow(grid, 2, times, "1113", green, kGasTime, LangTranslator);
    GasSinceConnection = TimeRow(grid, 3, times, "1114", green, 0, LangTranslator);
    ServiceTime = TimeRow(grid, 4, times, "1115", QColor(255, 0, 255), 0, LangTranslator);
    // The service time shows nothing until the controller gives one.
    for (TQMZefoLabelValue* label : ServiceTime)
        label->setText(QString());
    LabelPercentTimeBenz = new QLabel(times);
    LabelPercentTimeBenz->setObjectName(QStringLiteral("LabelPercentTimeBenz"));
    LabelPercentTimeGaz = new QLabel(times);
    LabelPercentTimeGaz->setObjectName(QStringLiteral("LabelPercentTimeGaz"));
    grid->addWidget(LabelPercentTimeBenz, 0, 7);
    grid->addWidget(LabelPercentTimeGaz, 2, 7);
    QMZefoBitBtn1 = new TQMZefoBitBtn(times);
    QMZefoBitBtn1->setObjectName(QStringLiteral("QMZefoBitBtn1"));
    QMZefoBitBtn1->SetLangTranslator(LangTranslator);
    QMZefoBitBtn1->SetCaptionTranslate(QStringLiteral("1116"));
    // The button sends no command of its own; a click only calls ShowServiceInterval when a
    // handler is set.
    QMZefoBitBtn1->SetSendCommandOnClick(false);
    connect(QMZefoBitBtn1, &QAbstractButton::clicked, this, [this] {
        if (ShowServiceInterval)
            ShowServiceInterval();
    });
    grid->addWidget(QMZefoBitBtn1, 4, 7);
    column->addWidget(times);

    StringGrid1 = new TNoTypeAhead<QTableWidget>(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves the focus on to the next control, not from cell to cell.
    StringGrid1->setTabKeyNavigation(false);
    // The grid starts at the design width; FitGridToItsRows later makes that its minimum.
    StringGrid1->resize(kGridDesignWidth, StringGrid1->height());
    StringGrid1->verticalHeader()->setDefaultSectionSize(kGridDesignRowHeight);
    column->addWidget(StringGrid1);

    auto* serialRow = new QHBoxLayout;
    auto* serialTitle = new TQMZefoLabel(this);
    serialTitle->setObjectName(QStringLiteral("QMZefoLabel6"));
    serialTitle->SetLangTranslator(LangTranslator);
    serialTitle->SetCaptionTranslate(QStringLiteral("1130"));
    LabelNumerSeryjnySter = new QLabel(this);
    LabelNumerSeryjnySter->setObjectName(QStringLiteral("LabelNumerSeryjnySter"));
    LabelNumerSeryjnySter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    zefo::indicators::MakeBold(LabelNumerSeryjnySter, LabelNumerSeryjnySter->font().pointSize());
    QPalette navy = LabelNumerSeryjnySter->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    LabelNumerSeryjnySter->setPalette(navy);
    serialRow->addWidget(serialTitle);
    serialRow->addWidget(LabelNumerSeryjnySter, 1);
    column->addLayout(serialRow);

    zefo::views::ServeControls(*this, *QMVirtualZefoSource1);
    gui_->SetForm(this);
    // The helper gets only the unbound rows; the total rows are bound to their parameters instead.
    gui_->SetPetrolLabels(PetrolSinceConnection[0], PetrolSinceConnection[1], PetrolSinceConnection[2]);
    gui_->SetGasLabels(GasSinceConnection[0], GasSinceConnection[1], GasSinceConnection[2]);
    gui_->SetServiceLabels(ServiceTime[0], ServiceTime[1], ServiceTime[2]);
    gui_->SetGrid(StringGrid1);
    // This is called once here so the grid has its height before any row is resized.
    FitGridToItsRows();
    // The rows grow with the width the grid is laid out at, and the grid with them.
    connect(StringGrid1->verticalHeader(), &QHeaderView::sectionResized, this, [this] { FitGridToItsRows(); });
    gui_->SetSerialNumberLabel(LabelNumerSeryjnySter);
    zefo::GiveFixedBorder(*this);
}

TFormInfoOSter::~TFormInfoOSter() = default;

// As high as the header and every history row, no higher: the rows follow the grid's width, and
// the grid ends under its last row.
void TFormInfoOSter::FitGridToItsRows()
{
    // The header's length is the sum of all row heights.
    const int rowsHeight = StringGrid1->verticalHeader()->length();
    const int frame = 2 * StringGrid1->frameWidth();
    StringGrid1->setMinimumWidth(kGridDesignWidth);
    // For example, a 20-pixel header, five rows of 18 pixels and a 1-pixel frame give 20 + 90 + 2
    // = 112 pixels.
    StringGrid1->setFixedHeight(StringGrid1->horizontalHeader()->height() + rowsHeight + frame);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TFormInfoOSter::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    // bound_ keeps the controller alive while the source holds only its raw pointer.
    bound_ = controller;
    QMVirtualZefoSource1->SetVirtualZefo(controller.get());
    QMVirtualZefoSource1->Initialize();
    // Both pointers are reset first, so a null controller leaves no pointer from the previous one.
    petrolTime_ = gasTime_ = nullptr;
    if (controller) {
        controller->GetScalarParam(kPetrolTime, petrolTime_);
        controller->GetScalarParam(kGasTime, gasTime_);
    }
    setWindowTitle(LangTranslator->Translate(QStringLiteral("1100")));
    gui_->SetVirtualZefo(controller);
}

void TFormInfoOSter::Process()
{
    QMVirtualZefoSource1->Process();
    gui_->Process();
    // The shares are recomputed only when either time parameter changed; a missing parameter is
    // skipped.
    if ((petrolTime_ != nullptr && petrolTime_->IsChanged()) || (gasTime_ != nullptr && gasTime_->IsChanged()))
        ShowShares();
}

std::array<int, 2> TFormInfoOSter::Shares(double petrolSeconds, double gasSeconds)
{
    const double sum = petrolSeconds + gasSeconds;
    // Shares round half up and always add up to 100. With no time at all, petrol is 0 and gas is
    // 100.
    int petrol = sum == 0.0 ? 0 : static_cast<int>(std::floor(petrolSeconds / sum * 100.0 + 0.5));
    int gas = 100 - petrol;
    // Any petrol time shows at least 1%. For example, 1 s of petrol against 999 s of gas gives
    // floor(0.1 + 0.5) = 0, which is raised to 1, with gas at 99.
    if (petrol == 0 && petrolSeconds > 0.0) {
        petrol = 1;
        gas = 99;
    }
    // Gas works the same way: 999 s of petrol against 1 s of gas rounds petrol to 100, which
    // becomes 99, with gas at 1.
    if (gas == 0 && gasSeconds > 0.0) {
        gas = 1;
        petrol -= 1;
    }
    return {petrol, gas};
}

void TFormInfoOSter::ShowShares()
{
    // An unbound time parameter counts as 0 seconds; otherwise its element 0 is used.
    const std::array<int, 2> shares = Shares(petrolTime_ ? petrolTime_->GetValueAt(0) : 0.0,
                                             gasTime_ ? gasTime_->GetValueAt(0) : 0.0);
    LabelPercentTimeBenz->setText(QString::number(shares[0]) + QStringLiteral("[%]"));
    LabelPercentTimeGaz->setText(QString::number(shares[1]) + QStringLiteral("[%]"));
}

zefo::BrandView TFormInfoOSter::AsBrandView() { return zefo::views::FrameView(this); }
