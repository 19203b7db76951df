/*
 * Builds the replica of the gas/petrol switch on a black panel in the frame's bottom-left corner.
 * The panel holds the fuel LED, the round button with its translated print, and a column of five
 * LED images that all watch one level-step parameter. After building the widgets, the constructor
 * copies their pointers into the TGuiCentralka logic. SetVirtualZefo binds the source before the
 * logic, Process advances them in that order, and the builder registers the frame as one brand
 * view.
 */
#include "FrameCentralka.h"

#include "FrameSetUp.h"
#include "FrameView.h"
#include "GuiCentralka.h"
#include "KoloShape.h"
#include "LedPictures.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoImage.h"
#include "QMZefoLabel.h"
#include "QMZefoLangTranslator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The parameter number every gas-level LED watches; each LED compares this same value with its own
// threshold.
constexpr int kLevelStep = 1100;
constexpr int kButtonSide = 56;
constexpr int kLedSide = 14;

// Builds one LED image bound to the level step. For example, at step 2, LED1 (0.5) and LED2 (1.5)
// are above their thresholds and lit, LED3 and LED4 stay dark, and the reserve (0.5) is above its
// threshold and dark. At step 0 only the reserve lights.
TQMZefoImage* MakeLed(QWidget* parent, const char* name, double threshold, zefo::ELedPicture lit,
                      TQMZefoLangTranslator* translator)
{
    auto* led = new TQMZefoImage(parent);
    led->setObjectName(QString::fromLatin1(name));
    led->SetLangTranslator(translator);
    led->SetParameterNumber(kLevelStep);
    const QPixmap dark = zefo::LedPicture(zefo::ELedPicture::Dark);
    const QPixmap on = zefo::LedPicture(lit);
    // The reserve lights below its threshold, the level steps above theirs.
    led->SetAbovePicture(lit == zefo::ELedPicture::Reserve ? dark : on);
    led->SetBelowPicture(lit == zefo::ELedPicture::Reserve ? on : dark);
    // Thresholds sit halfway between whole steps, so a whole-step value never equals one of them.
    led->SetSwitchValue(threshold);
    led->setCursor(Qt::PointingHandCursor);
    return led;
}

} // namespace

TFrameCentralka::TFrameCentralka(QWidget* owner) : QWidget(owner), gui_(std::make_unique<TGuiCentralka>())
{
    zefo::views::SetUpFrame(*this, "FrameCentralka", LangTranslator, QMVirtualZefoSource1);

    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch above and the one to the right of the panel push the replica into the frame's
    // bottom-left corner.
    frameLayout->addStretch(1);
    PanelCentralki = new QWidget(this);
    PanelCentralki->setObjectName(QStringLiteral("PanelCentralki"));
    PanelCentralki->setAutoFillBackground(true);
    QPalette black = PanelCentralki->palette();
    black.setColor(QPalette::Window, Qt::black);
    PanelCentralki->setPalette(black);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(PanelCentralki);
    bottom->addStretch(1);
    frameLayout->addLayout(bottom);

    auto* replica = new QHBoxLayout(PanelCentralki);
    replica->setContentsMargins(6, 6, 6, 6);
    LedRodzajPaliwa = new TKoloShape(PanelCentralki);
    LedRodzajPaliwa->setObjectName(QStringLiteral("LedRodzajPaliwa"));
    LedRodzajPaliwa->setFixedSize(kLedSide, kLedSide);
    // The fuel LED starts green; the logic recolours it later.
    LedRodzajPaliwa->SetBrushColor(TGuiCentralka::kGreen);

    PrzyciskShape = new TKoloShape(PanelCentralki);
    PrzyciskShape->setObjectName(QStringLiteral("PrzyciskShape"));
    PrzyciskShape->setFixedSize(kButtonSide, kButtonSide);
    PrzyciskShape->setCursor(Qt::PointingHandCursor);
    // The print label is laid out inside the round button, so it follows the button's size.
    auto* print = new QVBoxLayout(PrzyciskShape);
    PrzyciskNadrukLabel = new TQMZefoLabel(PrzyciskShape);
    PrzyciskNadrukLabel->setObjectName(QStringLiteral("PrzyciskNadrukLabel"));
    PrzyciskNadrukLabel->SetLangTranslator(LangTranslator);
    PrzyciskNadrukLabel->SetCaptionTranslate(QStringLiteral("1600"));
    PrzyciskNadrukLabel->SetShowHint(true);
    PrzyciskNadrukLabel->SetParentShowHint(false);
    PrzyciskNadrukLabel->SetHintTranslate(QStringLiteral("1600_H"));
    PrzyciskNadrukLabel->setAlignment(Qt::AlignCenter);
    PrzyciskNadrukLabel->setCursor(Qt::PointingHandCursor);
    QPalette white = PrzyciskNadrukLabel->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    PrzyciskNadrukLabel->setPalette(white);
    print->addWidget(PrzyciskNadrukLabel);

    auto* arc = new QVBoxLayout;
    arc->setSpacing(2);
    // Created from the top down. LED[0] is LED1, the lowest green step, so each array index is one
    // less than the number in the LED's name.
    LED[3] = MakeLed(PanelCentralki, "LED4", 3.5, zefo::ELedPicture::Level, LangTranslator);
    LED[2] = MakeLed(PanelCentralki, "LED3", 2.5, zefo::ELedPicture::Level, LangTranslator);
    LED[1] = MakeLed(PanelCentralki, "LED2", 1.5, zefo::ELedPicture::Level, LangTranslator);
    LED[0] = MakeLed(PanelCentralki, "LED1", 0.5, zefo::ELedPicture::Level, LangTranslator);
    LED0Rezerwa = MakeLed(PanelCentralki, "LED0Rezerwa", 0.5, zefo::ELedPicture::Reserve, LangTranslator);
    // Added top to bottom: LED4 is at the top of the column and the reserve at the bottom.
    for (TQMZefoImage* led : {LED[3], LED[2], LED[1], LED[0], LED0Rezerwa})
        arc->addWidget(led);

    replica->addWidget(LedRodzajPaliwa);
    replica->addWidget(PrzyciskShape);
    replica->addLayout(arc);

    zefo::views::ServeControls(*this, *QMVirtualZefoSource1);
    // The logic receives the same widget pointers only after every widget exists.
    gui_->LED0Rezerwa = LED0Rezerwa;
    for (std::size_t i = 0; i < LED.size(); ++i)
        gui_->LED[i] = LED[i];
    gui_->LedRodzajPaliwa = LedRodzajPaliwa;
    gui_->PrzyciskShape = PrzyciskShape;
    gui_->PrzyciskNadrukLabel = PrzyciskNadrukLabel;
}

TFrameCentralka::~TFrameCentralka() = default;

// The controller is stored, then the source is bound and initialized, and only then does the logic
// receive the controller.
void TFrameCentralka::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    bound_ = controller;
    QMVirtualZefoSource1->SetVirtualZefo(controller.get());
    QMVirtualZefoSource1->Initialize();
    gui_->SetVirtualZefo(controller);
}

void TFrameCentralka::Process()
{
    QMVirtualZefoSource1->Process();
    gui_->Process();
}

namespace zefo {

// The host is not used. The frame yields one registration, under FrameCentralka.
BuiltFrame BuildFrameCentralka(const FrameHost&)
{
    auto frame = std::make_unique<TFrameCentralka>();
    BrandView view = views::FrameView(frame.get());
    BuiltFrame result{std::move(frame), {}};
    result.registrations.emplace_back(EBrandView::FrameCentralka, std::move(view));
    return result;
}

} // namespace zefo
