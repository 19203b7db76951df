/*
 * Builds the auto-calibration tab: START on the left, and beside it a column with the instruction
 * text, progress bar, status text, a separator, the all-injectors option and STOP. Once built, the
 * controls go to the frame's TGuiAutoKalibracja, both buttons' clicks are routed to it, and it is
 * published in the GuiAutoKalibracja global, which the destructor clears only while it still holds
 * this frame's procedure. SetVirtualZefo hands the controller to the frame's source and to the
 * procedure, and Process forwards the refresh.
 */
#include "FrameAutoKalibracja.h"

#include "FrameSetUp.h"
#include "FrameView.h"
#include "GuiAutoKalibracja.h"
#include "GuiWykresMap.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoBitBtn.h"
#include "QMZefoCheckBox.h"
#include "QMZefoLabel.h"
#include "QMZefoLangTranslator.h"
#include "QMZefoPanel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

// Each frame's constructor overwrites it, so it holds the procedure of the most recently made
// frame.
std::shared_ptr<TGuiAutoKalibracja> GuiAutoKalibracja;

namespace {

constexpr int kTextPixelSize = 19;
constexpr int kStatusHeight = 43;
constexpr int kProgressHeight = 16;

void SetTextPixelSize(QWidget& widget, int pixels)
{
    QFont font = widget.font();
    font.setPixelSize(pixels);
    widget.setFont(font);
}

// The default colour is invalid and leaves the palette alone; a given one changes only ButtonText,
// the text colour of buttons.
void MakeBold(QWidget& widget, const QColor& colour = {})
{
    QFont font = widget.font();
    font.setBold(true);
    widget.setFont(font);
    if (colour.isValid()) {
        QPalette palette = widget.palette();
        palette.setColor(QPalette::ButtonText, colour);
        widget.setPalette(palette);
    }
}

QFrame* Separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

TFrameAutoKalibracja::TFrameAutoKalibracja(QWidget* owner)
    : QWidget(owner), gui_(std::make_shared<TGuiAutoKalibracja>())
{
    zefo::views::SetUpFrame(*this, "FrameAutoKalibracja", LangTranslator, QMVirtualZefoSource1);

    // START sits left of Panel2, which takes all remaining width through its stretch factor of 1.
    auto* layout = new QHBoxLayout(this);
    ButtonStart = new TQMZefoBitBtn(this);
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    layout->addWidget(ButtonStart);
    layout->addWidget(Panel2, 1);
    // The order matters: BuildStatusArea gives Panel2 the QVBoxLayout that BuildOptions and
    // BuildButtons cast and append to, so the column reads texts, options, then STOP.
    BuildStatusArea();
    BuildOptions();
    BuildButtons();

    // The procedure gets the controls only now, when every builder has created them.
    gui_->SetLabels(LabelInfoKalibracji, LabelStatusKalibracji, ProgressBar1);
    gui_->SetButtons(ButtonStart, ButtonStop);
    gui_->SetOptions(CheckBoxWszystkieWtrJedn, PanelOpcji);
    // Each handler holds its own shared_ptr, so the procedure lives at least as long as the
    // buttons keep their handlers.
    ButtonStart->OnClick = [gui = gui_](QObject*) { gui->ButtonStartClick(); };
    ButtonStop->OnClick = [gui = gui_](QObject*) { gui->ButtonStopClick(); };
    GuiAutoKalibracja = gui_;
}

TFrameAutoKalibracja::~TFrameAutoKalibracja()
{
    // The procedure keeps pointers to this frame's controls: it goes with it.
    if (GuiAutoKalibracja == gui_)
        GuiAutoKalibracja.reset();
}

void TFrameAutoKalibracja::BuildStatusArea()
{
    auto* column = new QVBoxLayout(Panel2);
    column->setContentsMargins(0, 0, 0, 0);
    LabelInfoKalibracji = new QLabel(Panel2);
    LabelInfoKalibracji->setObjectName(QStringLiteral("LabelInfoKalibracji"));
    LabelInfoKalibracji->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The instructions to the fitter are read whole however narrow the tab:
    // a long one goes on over a second line.
    LabelInfoKalibracji->setWordWrap(true);
    // An auto-filled background makes a palette colour set on the label show behind its text.
    LabelInfoKalibracji->setAutoFillBackground(true);
    SetTextPixelSize(*LabelInfoKalibracji, kTextPixelSize);
    ProgressBar1 = new QProgressBar(Panel2);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setFixedHeight(kProgressHeight);
    LabelStatusKalibracji = new QLabel(Panel2);
    LabelStatusKalibracji->setObjectName(QStringLiteral("LabelStatusKalibracji"));
    LabelStatusKalibracji->setAlignment(Qt::AlignCenter);
    LabelStatusKalibracji->setWordWrap(true);
    LabelStatusKalibracji->setMinimumHeight(kStatusHeight);
    LabelStatusKalibracji->setAutoFillBackground(true);
    SetTextPixelSize(*LabelStatusKalibracji, kTextPixelSize);
    column->addWidget(LabelInfoKalibracji);
    column->addWidget(ProgressBar1);
    column->addWidget(LabelStatusKalibracji);
    column->addWidget(Separator(Panel2));
}

void TFrameAutoKalibracja::BuildOptions()
{
    // The procedure's SetVirtualZefo hides this panel when the controller doesn't offer the
    // option.
    PanelOpcji = new TQMZefoPanel(Panel2);
    PanelOpcji->setObjectName(QStringLiteral("PanelOpcji"));
    PanelOpcji->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* row = new QHBoxLayout(PanelOpcji);
    CheckBoxWszystkieWtrJedn = new TQMZefoCheckBox(PanelOpcji);
    CheckBoxWszystkieWtrJedn->setObjectName(QStringLiteral("CheckBoxWszystkieWtrJedn"));
    MakeBold(*CheckBoxWszystkieWtrJedn);
    QMZefoLabel1 = new TQMZefoLabel(PanelOpcji);
    QMZefoLabel1->setObjectName(QStringLiteral("QMZefoLabel1"));
    // The label's mnemonic moves focus to the check box.
    QMZefoLabel1->setBuddy(CheckBoxWszystkieWtrJedn);
    MakeBold(*QMZefoLabel1);
    QMZefoLabel1->SetLangTranslator(LangTranslator);
    QMZefoLabel1->SetCaptionTranslate(QStringLiteral("210"));
    row->addWidget(CheckBoxWszystkieWtrJedn);
    row->addWidget(QMZefoLabel1, 1);
    static_cast<QVBoxLayout*>(Panel2->layout())->addWidget(PanelOpcji);
}

void TFrameAutoKalibracja::BuildButtons()
{
    const auto setUp = [this](TQMZefoBitBtn* button, const char* name, const char* caption, const char* hint,
                              const QColor& colour) {
        button->setObjectName(QString::fromLatin1(name));
        button->SetSendCommandOnClick(false);
        MakeBold(*button, colour);
        button->SetLangTranslator(LangTranslator);
        button->SetCaptionTranslate(QString::fromLatin1(caption));
        button->SetHintTranslate(QString::fromLatin1(hint));
    };
    // ButtonStart already exists in the outer row; only ButtonStop is made here, under Panel2, at
    // the foot of the column.
    setUp(ButtonStart, "ButtonStart", "202", "202_H", Qt::darkGreen);
    ButtonStop = new TQMZefoBitBtn(Panel2);
    setUp(ButtonStop, "ButtonStop", "203", "203_H", Qt::red);
    static_cast<QVBoxLayout*>(Panel2->layout())->addWidget(ButtonStop);
}

void TFrameAutoKalibracja::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    controller_ = controller;
    QMVirtualZefoSource1->SetVirtualZefo(controller.get());
    QMVirtualZefoSource1->Initialize();
    // The multiplier points reach the procedure before the controller does, and BuildSteps hands
    // them to the closing step; with no map chart the earlier points stay.
    if (::GuiWykresMap)
        gui_->SetMultiplierPoints(::GuiWykresMap->GetMultiplierPoints());
    gui_->SetVirtualZefo(controller);
}

void TFrameAutoKalibracja::Process() { gui_->Process(); }

namespace zefo {

// The host is not used; the frame is built without a parent and registered.
BuiltFrame BuildFrameAutoKalibracja(const FrameHost&)
{
    return views::RegisteredFrame(EBrandView::FrameAutoKalibracja, std::make_unique<TFrameAutoKalibracja>());
}

} // namespace zefo
