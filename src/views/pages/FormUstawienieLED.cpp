/*
 * Builds the LED-threshold dialog in code and hands its widgets to a TGuiUstawienieLED logic
 * object that owns the behaviour. A sunken panel holds five round LEDs on its top row, with four
 * sign labels and masked edits below them. Under the panel are a live voltage value, a sensor-type
 * combo box and a close button. SetVirtualZefo must come before Process does useful work: it binds
 * and initialises the value source, sets the title and gives the controller to the logic. Each
 * Process call then runs the source and then the logic.
 */
#include "FormUstawienieLED.h"

#include "DialogEnterKey.h"
#include "FixedBorder.h"
#include "FrameSetUp.h"
#include "FrameView.h"
#include "GuiUstawienieLED.h"
#include "KoloShape.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoBitBtn.h"
#include "QMZefoComboBox_2wer.h"
#include "QMZefoLabel.h"
#include "QMZefoLabelValue.h"
#include "QMZefoLangTranslator.h"
#include "WidgetNaming.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The LEDs are fixed at 16 by 16 pixels, so the grid cannot stretch them with the panel.
constexpr int kLedSize = 16;
// The parameter number the voltage label shows, in a two-decimal format.
constexpr unsigned kSensorVoltage = 1090;

using zefo::views::Named;

} // namespace

TFormUstawienieLED::TFormUstawienieLED(QWidget* owner)
    : QDialog(owner), gui_(std::make_unique<TGuiUstawienieLED>())
{
    // Comes first because every later step reads LangTranslator and QMVirtualZefoSource1, which
    // the header starts as null and which are passed to this call.
    zefo::views::SetUpFrame(*this, "FormUstawienieLED", LangTranslator, QMVirtualZefoSource1);
    zefo::controls::KeepOpenOnEscape(*this);
    // Together with the non-modal setting below, the dialog stays above its owner while the rest
    // of the program still takes input.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* grid = new QGridLayout(this);

    QMZefoPanel1 = Named(new QFrame(this), QStringLiteral("QMZefoPanel1"));
    QMZefoPanel1->setFrameShape(QFrame::Panel);
    QMZefoPanel1->setFrameShadow(QFrame::Sunken);
    auto* panel = new QGridLayout(QMZefoPanel1);
    // Round LEDs outlined in black, lit or in the panel's own colour.
    const zefo::TColor unlit = zefo::FromQColor(QMZefoPanel1->palette().color(QPalette::Window));
    // LED i goes in row 0, column 2i+1, so the five LEDs take columns 1, 3, 5, 7 and 9.
    for (int i = 0; i < static_cast<int>(Shapes.size()); ++i) {
        Shapes[i] = Named(new TKoloShape(QMZefoPanel1), QStringLiteral("Shape%1").arg(i + 1));
        Shapes[i]->setFixedSize(kLedSize, kLedSize);
        Shapes[i]->SetPenColor(0x000000);
        Shapes[i]->SetBrushColor(unlit);
        panel->addWidget(Shapes[i], 0, 2 * i + 1, Qt::AlignCenter);
    }
    // MaskEdits and LabelZnak both hold four entries, so one index serves both. Sign label i sits
    // in column 2i+2 and edit i in column 2i+3. For i = 0 that puts '>' in column 2, between LED 1
    // and LED 2, and the edit in column 3, under LED 2.
    for (int i = 0; i < static_cast<int>(MaskEdits.size()); ++i) {
        LabelZnak[i] = Named(new QLabel(QStringLiteral(">"), QMZefoPanel1), QStringLiteral("LabelZnak%1").arg(i + 1));
        MaskEdits[i] = Named(new QLineEdit(QMZefoPanel1), QStringLiteral("MaskEdit%1").arg(i + 1));
        // Digits around a fixed comma; a position left empty reads as 0.
        MaskEdits[i]->setInputMask(QStringLiteral("0,00; "));
        MaskEdits[i]->setFrame(false);
        panel->addWidget(LabelZnak[i], 1, 2 * i + 2);
        panel->addWidget(MaskEdits[i], 1, 2 * i + 3);
    }
    // The unit goes in column 11, one column past the last LED and its edit in column 9.
    panel->addWidget(new QLabel(QStringLiteral("[V]"), QMZefoPanel1), 1, 2 * static_cast<int>(Shapes.size()) + 1);

    QMZefoLabel1 = Named(new TQMZefoLabel(this), QStringLiteral("QMZefoLabel1"));
    QMZefoLabel1->SetLangTranslator(LangTranslator);
    QMZefoLabel1->SetCaptionTranslate(QStringLiteral("82"));
    QMZefoLabelValue1 = Named(new TQMZefoLabelValue(this), QStringLiteral("QMZefoLabelValue1"));
    QMZefoLabelValue1->SetLangTranslator(LangTranslator);
    QMZefoLabelValue1->SetParameterNumber(kSensorVoltage);
    QMZefoLabelValue1->SetFloatFormat(QStringLiteral("0.00;-0.00;0.00"));
    QMZefoLabelValue1->SetHintTranslate(QStringLiteral("82_H"));
    QMZefoLabel2 = Named(new TQMZefoLabel(this), QStringLiteral("QMZefoLabel2"));
    QMZefoLabel2->SetLangTranslator(LangTranslator);
    QMZefoLabel2->SetCaptionTranslate(QStringLiteral("83"));
    CheckBoxTypCzujnika = Named(new TQMZefoComboBox_2wer(this), QStringLiteral("CheckBoxTypCzujnika"));
    CheckBoxTypCzujnika->setMaxVisibleItems(16);
    CheckBoxTypCzujnika->SetLangTranslator(LangTranslator);
    CheckBoxTypCzujnika->SetHintTranslate(QStringLiteral("83_H"));
    ButtonClose = Named(new TQMZefoBitBtn(this), QStringLiteral("ButtonClose"));
    ButtonClose->SetLangTranslator(LangTranslator);
    ButtonClose->SetCaptionTranslate(QStringLiteral("84"));
    // The button sends no command of its own; its click is left to the logic, which is given the
    // button below.
    ButtonClose->SetSendCommandOnClick(false);

    // The panel spans all three columns of the top row; rows 1 to 3 hold the value, the combo box
    // and the button.
    grid->addWidget(QMZefoPanel1, 0, 0, 1, 3);
    grid->addWidget(QMZefoLabel1, 1, 0);
    grid->addWidget(QMZefoLabelValue1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("[V]"), this), 1, 2);
    grid->addWidget(QMZefoLabel2, 2, 0);
    grid->addWidget(CheckBoxTypCzujnika, 2, 1, 1, 2);
    grid->addWidget(ButtonClose, 3, 0, 1, 3, Qt::AlignCenter);
    // Runs only after every bound control has been created and parented to the dialog.
    zefo::views::ServeControls(*this, *QMVirtualZefoSource1);

    // The logic is given the widgets only once they exist and are laid out; the lists follow array
    // order, LEDs 1 to 5 and edits 1 to 4.
    gui_->SetForm(this, CheckBoxTypCzujnika, ButtonClose);
    gui_->SetLeds({Shapes[0], Shapes[1], Shapes[2], Shapes[3], Shapes[4]});
    gui_->SetThresholdEdits({MaskEdits[0], MaskEdits[1], MaskEdits[2], MaskEdits[3]});
    gui_->SetSignLabels({LabelZnak[0], LabelZnak[1], LabelZnak[2], LabelZnak[3]});
    zefo::GiveFixedBorder(*this);
}

// A dialog that goes while it is shown closes first, as the fitter's close
// does, while the logic that hears of the close is still there.
TFormUstawienieLED::~TFormUstawienieLED() { hide(); }

// The form keeps no copy of the shared pointer. The source gets the raw pointer and is initialised
// before the title is translated and before the logic receives the controller.
void TFormUstawienieLED::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    QMVirtualZefoSource1->SetVirtualZefo(controller.get());
    QMVirtualZefoSource1->Initialize();
    setWindowTitle(LangTranslator->Translate(QStringLiteral("81")));
    gui_->SetVirtualZefo(controller);
}

void TFormUstawienieLED::Process()
{
    // The source runs first and the logic second, each once per call.
    QMVirtualZefoSource1->Process();
    gui_->Process();
}

// Wraps this dialog through FrameView so it can be registered like the other views.
zefo::BrandView TFormUstawienieLED::AsBrandView() { return zefo::views::FrameView(this); }
