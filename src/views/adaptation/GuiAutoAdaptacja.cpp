/*
 * Drives the adaptation window: it binds the window to a controller's scalar parameters, reads
 * them in Process, and turns their changes into legend item states, coloured shapes, status texts,
 * mode radio buttons and prompts given once. SetVirtualZefo connects the oscilloscope and widget
 * signals on its first call only, then re-fetches the parameter pointers into Parameters and
 * subscribes to controller events, dropping the previous subscriptions first. Process acts only on
 * parameters whose handler reports a change. Prompts wait in pending flags until no dialog box
 * shows, and busy_ makes the click handlers ignore anything raised while the code sets the
 * controls itself. The window's height follows the shown rows, or a height chosen by the fitter,
 * which is saved and loaded with the window's place.
 */
#include "GuiAutoAdaptacja.h"

#include "AdaptationShape.h"
#include "ChartSeries.h"
#include "ControllerParameters.h"
#include "DialogBox.h"
#include "FormMsgBoxMapaNieZebrana.h"
#include "GuiOscyloskop.h"
#include "IniFile.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerZefo_v7.h"
#include "LegendaWykresu.h"
#include "NumberFormats.h"
#include "OpeningFocus.h"
#include "QMZefoCheckBox.h"
#include "QMZefoRXSpinEdit.h"
#include "VZParMapa3D.h"
#include "WindowPlace.h"
#include "Zefo_v7.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

using zefo::TColor;

// Shape brush colours; BlinkNewFrameShape toggles the new-frame shape by comparing its brush with
// kRed.
constexpr TColor kRed = 255;
constexpr TColor kYellow = 65535;
constexpr TColor kGreen = 32768;
constexpr TColor kVlm2OpenLoop = 712702;

// Least heights of the adaptation group for the folded OBD view, the VLM2 view and the unfolded
// OBD view; ArrangeHeights takes the larger of this and the group's own size hint.
constexpr int kAdaptationHeightObd = 105;
constexpr int kAdaptationHeightVlm2 = 210;
constexpr int kAdaptationHeightAdvanced = 308;
// Upper bound for the client width and height read from settings, and the width used when none is
// saved.
constexpr int kLargestClientSize = 1000;

// One legend item: the check box name it attaches by, its group (only group 2 is treated apart, as
// VLM2), default colour, dashed line and the oscilloscope channel its series comes from.
struct ItemRow {
    const char* name;
    std::uint8_t group;
    TColor colour;
    bool dashed;
    EKanal channel;
};

// Row i configures items_[i] in the constructor and in BindSeries, so the order here is the order
// of the items.
constexpr std::array<ItemRow, TGuiAutoAdaptacja::ItemCount> kItems{{
    {"OBDLiczbaBledow", 0, 255, true, EKanal::OBD_IloscBledow},
    {"OBD_STFT_B1", 0, 9868950, false, EKanal::OBD_STFT_B1},
    {"OBD_LTFT_B1", 0, 0, false, EKanal::OBD_LTFT_B1},
    {"OBDObroty", 0, 33023, false, EKanal::OBD_Obroty},
    {"STFT_B1", 1, 59624, false, EKanal::STFT_B1},
    {"LTFT_B1", 1, 50886, false, EKanal::LTFT_B1},
    {"OBD_STFT_B2", 0, 16758639, false, EKanal::OBD_STFT_B2},
    {"OBD_LTFT_B2", 0, 16744448, false, EKanal::OBD_LTFT_B2},
    {"STFT_B2", 1, 16745152, false, EKanal::STFT_B2},
    {"LTFT_B2", 1, 14221420, false, EKanal::LTFT_B2},
    {"OBDPetlaZamknieta", 0, 712702, true, EKanal::OBD_PetlaZamknieta},
    {"VLM2_STFT", 2, 16745152, false, EKanal::VLM2_STFT},
    {"VLM2_Odchylka", 2, 14221420, false, EKanal::VLM2_Odchylka},
}};

// VLM2 items are enabled by whether the 3D adaptation parameter exists, and the OBD enable and
// disable loops skip them.
constexpr std::uint8_t kVlm2Group = 2;
// The controller's own trims and the loop item: meaningless when the OBD data
// carry no loop information.
constexpr std::array kItemsWithoutLoopInfo{TGuiAutoAdaptacja::STFT_B1, TGuiAutoAdaptacja::LTFT_B1,
                                           TGuiAutoAdaptacja::STFT_B2, TGuiAutoAdaptacja::LTFT_B2,
                                           TGuiAutoAdaptacja::OBDPetlaZamknieta};

// Tolerance for Is1 and Is0 only; for example 0.99995 passes Is1 but fails Exactly(p, 1.0f).
constexpr double kSameValue = 0.0001;

double ValueOf(const TAVirtualZefoScalarParam* p) { return p->GetValue(); }
// A null handler is neither 1 nor 0, so a parameter the controller lacks leaves both tests false.
bool Is1(const TAVirtualZefoScalarParam* p) { return p && std::abs(ValueOf(p) - 1.0) <= kSameValue; }
bool Is0(const TAVirtualZefoScalarParam* p) { return p && std::abs(ValueOf(p)) <= kSameValue; }
// 4.0f and 1.0f convert to double without loss, so this is plain equality with the stored value.
bool Exactly(const TAVirtualZefoScalarParam* p, float value) { return p && ValueOf(p) == static_cast<double>(value); }
// A null handler never counts as changed, so each update tied to an absent parameter is skipped.
bool Changed(const TAVirtualZefoParamHandler* p) { return p && p->IsChanged(); }

// These helpers ignore null pointers, so any control left unset in Controls is passed over without
// effect.
void SetShown(QWidget* widget, bool shown)
{
    if (widget)
        widget->setVisible(shown);
}
void SetEnabled(QWidget* widget, bool enabled)
{
    if (widget)
        widget->setEnabled(enabled);
}
void SetText(QLabel* label, const QString& text)
{
    if (label)
        label->setText(text);
}
void SetColour(TAdaptationShape* shape, TColor colour)
{
    if (shape)
        shape->SetBrushColor(colour);
}
// True while the shared dialog box is showing; prompts wait until this is false.
bool BoxOpen() { return DialogBox && DialogBox->IsShowing(); }

} // namespace

// Pointers to the controller's scalar parameters, fetched by the numbers in the trailing comments;
// everywhere below a null pointer means the controller lacks that parameter.
struct TGuiAutoAdaptacja::Parameters {
    TAVirtualZefoScalarParam* lambdaKind = nullptr;         // 120
    TAVirtualZefoScalarParam* calibrated = nullptr;         // 174
    TAVirtualZefoScalarParam* obdActive = nullptr;          // 680
    TAVirtualZefoScalarParam* newFrame = nullptr;           // 681
    TAVirtualZefoScalarParam* cannotConnect = nullptr;      // 682
    TAVirtualZefoScalarParam* connecting = nullptr;         // 683
    TAVirtualZefoScalarParam* openLoop = nullptr;           // 686
    TAVirtualZefoScalarParam* noLoopInfo = nullptr;         // 687
    TAVirtualZefoScalarParam* obdAdaptation = nullptr;      // 720
    TAVirtualZefoScalarParam* deviation = nullptr;          // 807
    TAVirtualZefoScalarParam* deviationValid = nullptr;     // 808
    TAVirtualZefoScalarParam* vlm2OpenLoop = nullptr;       // 821
    TAVirtualZefoScalarParam* lambdaThreshold = nullptr;    // 823
    TAVirtualZefoScalarParam* warmingUp = nullptr;          // 827
    TAVirtualZefoScalarParam* adaptation3d = nullptr;       // 1232
    TAVirtualZefoScalarParam* ignition = nullptr;           // 1300

    explicit Parameters(TAVirtualZefo* zefo)
    {
        // Built with no controller, every pointer stays null.
        if (!zefo)
            return;
        const auto fetch = [zefo](unsigned number) { return zefo::maps::ScalarOf(*zefo, number); };
        lambdaKind = fetch(120);
        calibrated = fetch(174);
        obdActive = fetch(680);
        newFrame = fetch(681);
        cannotConnect = fetch(682);
        connecting = fetch(683);
        openLoop = fetch(686);
        noLoopInfo = fetch(687);
        obdAdaptation = fetch(720);
        deviation = fetch(807);
        deviationValid = fetch(808);
        vlm2OpenLoop = fetch(821);
        lambdaThreshold = fetch(823);
        warmingUp = fetch(827);
        adaptation3d = fetch(1232);
        ignition = fetch(1300);
    }
};

// p_ starts as an empty Parameters, so Process and the handlers can dereference it before the
// first SetVirtualZefo.
TGuiAutoAdaptacja::TGuiAutoAdaptacja()
    : p_(std::make_unique<Parameters>(nullptr)), adaptationHeight_(kAdaptationHeightObd)
{
    for (std::size_t i = 0; i < ItemCount; ++i) {
        auto item = std::make_unique<TLegendaWykresu>();
        item->ItemName = QString::fromLatin1(kItems[i].name);
        item->Group = kItems[i].group;
        if (kItems[i].dashed)
            item->SetDashed();
        item->SetDefaultColor(kItems[i].colour);
        items_[i] = std::move(item);
    }
}

// Oscilloscope events are removed only when WireOnce ran, since only it adds them.
TGuiAutoAdaptacja::~TGuiAutoAdaptacja()
{
    Unsubscribe();
    if (TGuiOscyloskop* oscilloscope = oscilloscope_.Gui(); oscilloscope && wired_) {
        oscilloscope->OnPlaybackStarted.Remove(this, &TGuiAutoAdaptacja::OnPlaybackStarted);
        oscilloscope->OnPlaybackEnded.Remove(this, &TGuiAutoAdaptacja::OnPlaybackEnded);
        oscilloscope->OnPlaybackObdData.Remove(this, &TGuiAutoAdaptacja::OnObdRecordingOpened);
    }
    Item(OBDPetlaZamknieta).OnChange.Remove(this, &TGuiAutoAdaptacja::UpdateObdLoopState);
}

// Each legend item finds its check box in the form by its name; the form is also the context of
// the connections WireOnce makes, so set it before the first SetVirtualZefo.
void TGuiAutoAdaptacja::SetForm(QWidget* form)
{
    form_ = form;
    if (form) {
        for (const auto& item : items_)
            item->AttachCheckBoxByName(*form);
    }
}

// Controls are connected once, by the first SetVirtualZefo, so they must be set before it.
void TGuiAutoAdaptacja::SetControls(const Controls& controls) { c_ = controls; }

void TGuiAutoAdaptacja::SetObdDataControls(const std::vector<QWidget*>& controls)
{
    obdDataControls_.assign(controls.begin(), controls.end());
}

void TGuiAutoAdaptacja::SetObdAdaptationControls(const std::vector<QWidget*>& controls)
{
    obdAdaptationControls_.assign(controls.begin(), controls.end());
}

void TGuiAutoAdaptacja::SetMapBox(TFormMsgBoxMapaNieZebrana* box) { mapBox_ = box; }

// ---------------------------------------------------------------- binding

void TGuiAutoAdaptacja::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    // Later calls skip the wiring, so controls or a form set afterwards are never connected.
    if (!wired_)
        WireOnce();
    // While an OBD recording opened by the oscilloscope is shown, the binding stays as it is and
    // only rows, modes and panels are refreshed.
    if (!obdPlaybackShown_) {
        // neutral_, the window's background colour, is the unlit colour of the status shapes.
        if (form_)
            neutral_ = zefo::FromQColor(form_->palette().color(QPalette::Window));
        BindSeries();
        // A colour change of the loop item redraws the loop shape, which takes that colour for a
        // closed loop.
        Item(OBDPetlaZamknieta).OnChange.Add(this, &TGuiAutoAdaptacja::UpdateObdLoopState);
        // Replaces p_, so every read below already sees the new controller's parameters.
        BindController(controller);
        if (p_->newFrame) {
            blink_ = Is1(p_->newFrame);
            SetNewFrameShape(blink_ ? kRed : neutral_);
        }
        // Only a TZefo_v2 controller supplies frame events; each one toggles the new-frame shape
        // while blink_ is set.
        if (auto* definition = dynamic_cast<TZefo_v2*>(controller_.get()))
            if (TKontrolerZefo_v2* kontroler = definition->GetKontrolerZefo()) {
                kontroler->ParametersChangedEvent.Add(this, &TGuiAutoAdaptacja::BlinkNewFrameShape);
                framesSource_ = kontroler;
            }
        // With both adaptations the window starts hidden; Process shows it once OBD becomes
        // active.
        if (p_->obdAdaptation && p_->adaptation3d)
            SetWindowVisible(false);
        UpdateObdState();
    }
    ShowRowsByPresence();
    EnableModesByPresence();
    UpdateAdaptationMode();
    ArrangePanels();
    UpdateVlm2LoopState();
    // A controller with neither adaptation has nothing to show, so the window is closed.
    if (!p_->obdAdaptation && !p_->adaptation3d && form_)
        form_->close();
    // Comparing with the held source keeps a single subscription when the bound parameter has not
    // changed, as on the recording path that skips BindController.
    if (p_->lambdaKind && lambdaKindSource_ != p_->lambdaKind) {
        p_->lambdaKind->ValueSetEvent.Add(this, &TGuiAutoAdaptacja::OnLambdaKindSent);
        lambdaKindSource_ = p_->lambdaKind;
    }
    zefoV7_ = std::dynamic_pointer_cast<TZefo_v7>(controller_);
    if (zefoV7_)
        if (auto* kontroler = dynamic_cast<TKontrolerZefo_v7*>(zefoV7_->GetKontrolerZefo());
            kontroler && switchSource_ != kontroler) {
            kontroler->Adaptation3DSwitchedEvent.Add(this, &TGuiAutoAdaptacja::OnAdaptationSwitched);
            switchSource_ = kontroler;
        }
}

void TGuiAutoAdaptacja::WireOnce()
{
    // Set first, so the destructor removes the oscilloscope handlers even if no oscilloscope
    // exists now.
    wired_ = true;
    if (TGuiOscyloskop* oscilloscope = oscilloscope_.Gui()) {
        oscilloscope->OnPlaybackStarted.Add(this, &TGuiAutoAdaptacja::OnPlaybackStarted);
        oscilloscope->OnPlaybackEnded.Add(this, &TGuiAutoAdaptacja::OnPlaybackEnded);
        oscilloscope->OnPlaybackObdData.Add(this, &TGuiAutoAdaptacja::OnObdRecordingOpened);
    }
    // Qt drops connections made with a context object when that object is destroyed; with no form,
    // no button is connected.
    QObject* const context = form_;
    if (context) {
        for (QRadioButton* radio : {c_.RadioButtonAdaptacjaOBD.data(), c_.RadioButtonAdaptacjaVLM2.data()})
            if (radio)
                QObject::connect(radio, &QRadioButton::clicked, context, [this] { OnModeRadioClick(); });
        if (c_.CheckBoxAdaptacjaWlaczona)
            QObject::connect(c_.CheckBoxAdaptacjaWlaczona, &QCheckBox::clicked, context,
                             [this] { OnAdaptationCheckBoxClick(); });
        if (c_.ButtonZaawansowane)
            QObject::connect(c_.ButtonZaawansowane, &QAbstractButton::clicked, context, [this] { OnAdvancedClick(); });
        if (c_.ButtonPokazStanZebraniaMapyBenz)
            QObject::connect(c_.ButtonPokazStanZebraniaMapyBenz, &QAbstractButton::clicked, context,
                             [this] { OnShowMapStateClick(); });
    }
    if (c_.CheckBoxAsystentAdaptacji)
        c_.CheckBoxAsystentAdaptacji->vzOnValueSet = [this](bool& allow, double& value) {
            OnAssistantValueSet(allow, value);
        };
    // The window starts with the advanced options folded.
    ShowAdvancedOptions(false);
}

void TGuiAutoAdaptacja::BindController(const std::shared_ptr<TAVirtualZefo>& controller)
{
    // The old controller's events stop reaching this object before the pointers to its parameters
    // are replaced.
    Unsubscribe();
    controller_ = controller;
    p_ = std::make_unique<Parameters>(controller_.get());
    petrolMap_ = nullptr;
    TAVirtualZefoParamHandler* map = nullptr;
    // petrolMap_ stays null where the controller lacks parameter 1220 or it is not a 3D map, and
    // UpdateMapStateShape then does nothing.
    if (controller_ && controller_->GetParamHandler(1220, map))
        petrolMap_ = dynamic_cast<TVZPar_template3DMap*>(map);
}

void TGuiAutoAdaptacja::Unsubscribe()
{
    // Each source is removed and then cleared, so a second call does nothing.
    if (framesSource_)
        framesSource_->ParametersChangedEvent.Remove(this, &TGuiAutoAdaptacja::BlinkNewFrameShape);
    if (switchSource_)
        switchSource_->Adaptation3DSwitchedEvent.Remove(this, &TGuiAutoAdaptacja::OnAdaptationSwitched);
    if (lambdaKindSource_)
        lambdaKindSource_->ValueSetEvent.Remove(this, &TGuiAutoAdaptacja::OnLambdaKindSent);
    framesSource_ = nullptr;
    switchSource_ = nullptr;
    lambdaKindSource_ = nullptr;
}

void TGuiAutoAdaptacja::BindSeries()
{
    TGuiOscyloskop* const oscilloscope = oscilloscope_.Gui();
    // Without an oscilloscope every item gets a null series.
    for (std::size_t i = 0; i < ItemCount; ++i)
        items_[i]->SetSeries(oscilloscope ? oscilloscope->Keeper(kItems[i].channel).Series : nullptr);
}

void TGuiAutoAdaptacja::ShowRowsByPresence()
{
    TAVirtualZefo* const zefo = controller_.get();
    const auto has = [zefo](unsigned number) { return zefo && zefo->HasParameter(number); };
    // For example, a controller with 730 alone gets an editable spin edit bound to 730; one with
    // 731, alone or with 730, gets a read-only one bound to 731.
    const bool threshold = has(730);
    const bool thresholdShownOnly = has(731);
    SetShown(c_.PanelProgWlaczeniaAdaptacjiOBD, threshold || thresholdShownOnly);
    if (c_.RxSpinEditProgWlaczeniaAdaptacjiOBD && (threshold || thresholdShownOnly)) {
        // The read-only copy wins where a controller has both.
        c_.RxSpinEditProgWlaczeniaAdaptacjiOBD->setEnabled(!thresholdShownOnly);
        c_.RxSpinEditProgWlaczeniaAdaptacjiOBD->SetParameterNumber(thresholdShownOnly ? 731 : 730);
    }
    // Each option panel shows only where the controller has its parameter number.
    SetShown(c_.PanelZadanaKorekcjaB1, has(910));
    SetShown(c_.PanelZadanaKorekcjaB2, has(911));
    SetShown(c_.PanelAkceptowanyZakresB1, has(914));
    SetShown(c_.PanelAkceptowanyZakresB2, has(915));
    SetShown(c_.PanelAdaptacjaPrzyPetliOtwartej, has(1357));
    SetShown(c_.PanelRedukcjaKorekcjiOBD, has(2120));
}

void TGuiAutoAdaptacja::EnableModesByPresence()
{
    // busy_ stays set until return, so the click handlers, which return while it is set, do
    // nothing meanwhile.
    const QScopedValueRollback<bool> busy(busy_, true);
    // Hidden first and shown again below if either adaptation exists, so with neither it stays
    // hidden.
    SetShown(c_.GroupBoxAdaptacja, false);
    QRadioButton* const obd = c_.RadioButtonAdaptacjaOBD;
    QRadioButton* const vlm2 = c_.RadioButtonAdaptacjaVLM2;
    if (!p_->obdAdaptation) {
        // The tick moves off a mode the controller lacks before its button is disabled.
        if (obd && obd->isChecked() && vlm2)
            vlm2->setChecked(true);
        SetEnabled(obd, false);
        SetShown(c_.GroupBoxDaneOBD, false);
        SetShown(c_.PanelStatus, false);
    } else {
        SetEnabled(obd, true);
        SetShown(c_.GroupBoxDaneOBD, true);
        SetShown(c_.PanelStatus, true);
        SetShown(c_.GroupBoxAdaptacja, true);
    }
    if (!p_->adaptation3d) {
        if (vlm2 && vlm2->isChecked() && obd)
            obd->setChecked(true);
        SetEnabled(vlm2, false);
    } else {
        SetEnabled(vlm2, true);
        SetShown(c_.GroupBoxAdaptacja, true);
    }
}

// ---------------------------------------------------------------- refresh

void TGuiAutoAdaptacja::Process()
{
    Parameters& p = *p_;
    // A change of the OBD activity or of the 3D adaptation refreshes legend items and OBD
    // controls.
    if (Changed(p.obdActive))
        UpdateObdState();
    if (Changed(p.adaptation3d))
        UpdateObdState();
    if (Changed(p.newFrame)) {
        blink_ = Is1(p.newFrame);
        SetNewFrameShape(blink_ ? kRed : neutral_);
    }
    // The loop shape depends on the loop flag and on OBD activity, so a change of either redraws
    // it.
    if (p.openLoop && (Changed(p.openLoop) || Changed(p.obdActive)))
        UpdateObdLoopState();
    if (Changed(p.obdActive)) {
        const bool active = Is1(p.obdActive);
        SetText(c_.LabelStatus, _LANG(active ? QStringLiteral("1925_1") : QStringLiteral("1925_2")));
        // The new-frame shape is lit on activation only during playback.
        SetNewFrameShape(active && Playing() ? kRed : neutral_);
    }
    // The window shows by itself once per connection; OnConnected and OnPlaybackEnded clear
    // autoShown_.
    if (!autoShown_ && Is1(p.obdActive)) {
        SetWindowVisible(true);
        autoShown_ = true;
    }
    UpdateStatusLine();
    if (IsPortOpen()) {
        // Message 1931 is given at most once per connection; with the port closed the flag is set,
        // so no message comes until OnConnected clears it.
        if (!shown1931_ && Changed(p.noLoopInfo) && Is1(p.noLoopInfo) && !BoxOpen()) {
            shown1931_ = true;
            UpdateObdState();
            Message(0, "1931");
        }
    } else {
        shown1931_ = true;
    }
    // Each changed mode parameter recomputes the mode; repeated calls in one cycle reach the same
    // result.
    for (const TAVirtualZefoScalarParam* modeParameter : {p.adaptation3d, p.obdAdaptation, p.obdActive})
        if (Changed(modeParameter))
            UpdateAdaptationMode();
    UpdateMapStateShape();
    UpdateDeviation();
    if (Changed(p.vlm2OpenLoop))
        UpdateVlm2LoopState();
    if (Changed(p.warmingUp))
        UpdateVlm2LoopState();
    // Message 1828 is queued once, only when both parameters change in the same cycle to exactly 4
    // and 1.
    if (!done1828_ && p.lambdaKind && p.adaptation3d && Changed(p.lambdaKind) && Changed(p.adaptation3d) &&
        Exactly(p.lambdaKind, 4.0f) && Exactly(p.adaptation3d, 1.0f)) {
        done1828_ = true;
        pending1828_ = true;
    }
    GivePendingPrompts();
}

void TGuiAutoAdaptacja::UpdateStatusLine()
{
    const Parameters& p = *p_;
    // With an ignition parameter absent, neither Is1 nor Is0 holds and the status line is left as
    // it is.
    if (p.connecting && (Changed(p.connecting) || Changed(p.ignition))) {
        if (Is1(p.connecting) && Is1(p.ignition)) {
            SetNewFrameShape(kYellow);
            SetText(c_.LabelStatus, _LANG(QStringLiteral("1925_3")));
        }
        if (Is0(p.ignition)) {
            SetNewFrameShape(neutral_);
            SetText(c_.LabelStatus, _LANG(QStringLiteral("1925_2")));
        }
    }
    // A failed connection sets the shape and text back to the unconnected state.
    if (Changed(p.cannotConnect) && Is1(p.cannotConnect)) {
        SetNewFrameShape(neutral_);
        SetText(c_.LabelStatus, _LANG(QStringLiteral("1925_2")));
    }
}

void TGuiAutoAdaptacja::UpdateMapStateShape()
{
    if (!Changed(petrolMap_))
        return;
    // Green when approximation is allowed and the status flag is set, yellow when only
    // approximation is allowed, button face otherwise.
    if (petrolMap_->IsApproximationAllowed() && petrolMap_->IsStatusFlagSet())
        SetColour(c_.ShapeStanZebraniaMapy, kGreen);
    else if (petrolMap_->IsApproximationAllowed())
        SetColour(c_.ShapeStanZebraniaMapy, kYellow);
    else
        SetColour(c_.ShapeStanZebraniaMapy, zefo::clBtnFace);
}

void TGuiAutoAdaptacja::UpdateDeviation()
{
    const Parameters& p = *p_;
    // Both the value and its validity flag must exist, and one of them must have changed.
    if (!p.deviation || !p.deviationValid || !(Changed(p.deviation) || Changed(p.deviationValid)))
        return;
    // A valid value shows with one decimal place, an invalid one as "--".
    SetText(c_.LabelValueIOdchylkaVLM2,
            Is1(p.deviationValid) ? zefo::FormatFloatPattern(p.deviation->GetValue(), QStringLiteral("0.0"))
                                  : QStringLiteral("--"));
}

void TGuiAutoAdaptacja::GivePendingPrompts()
{
    const Parameters& p = *p_;
    // Each prompt waits until no dialog box shows; its flag is cleared before it is given, so it
    // is given once.
    if (!BoxOpen() && pending1826_) {
        pending1826_ = false;
        // The message names the threshold edit only where that edit is visible.
        const bool editShown = c_.EditProgMieszankiSondyLambda && !c_.EditProgMieszankiSondyLambda->isHidden();
        Message(0, editShown ? "1826" : "1826_1");
    }
    if (!BoxOpen() && pending1828_) {
        pending1828_ = false;
        // Dropped, not kept, when the port has closed, since the flag is already cleared.
        if (IsPortOpen())
            Message(2, "1828");
    }
    if (!BoxOpen() && p.lambdaKind && p.adaptation3d && p.lambdaThreshold &&
        (Changed(p.lambdaKind) || Changed(p.lambdaThreshold)) && IsPortOpen())
        UpdateLambdaThresholdPanel();
    if (!BoxOpen() && mapBoxPending_) {
        mapBoxPending_ = false;
        if (IsPortOpen() && mapBox_)
            mapBox_->ShowText(_LANG(QStringLiteral("1892")));
    }
}

// ---------------------------------------------------------------- states

void TGuiAutoAdaptacja::UpdateObdState()
{
    const Parameters& p = *p_;
    if (p.obdActive) {
        const bool active = Is1(p.obdActive);
        // During playback the legend items are left to the playback handlers; the OBD controls
        // still follow the activity.
        if (!Playing()) {
            if (active)
                EnableObdLegendItems();
            else
                DisableObdLegendItems();
        }
        if (active)
            EnableObdControls();
        else
            DisableObdDataControls();
    } else {
        DisableObdLegendItems();
        DisableObdDataControls();
    }
    // VLM2 items follow only the presence of the 3D adaptation parameter.
    for (const auto& item : items_)
        if (item->Group == kVlm2Group)
            item->SetEnabled(p.adaptation3d != nullptr);
}

void TGuiAutoAdaptacja::EnableObdLegendItems()
{
    for (const auto& item : items_)
        if (item->Group != kVlm2Group)
            item->SetEnabled(true);
}

void TGuiAutoAdaptacja::DisableObdLegendItems()
{
    for (const auto& item : items_)
        if (item->Group != kVlm2Group)
            item->SetEnabled(false);
}

void TGuiAutoAdaptacja::DisableObdDataControls()
{
    for (QWidget* control : obdDataControls_)
        SetEnabled(control, false);
}

void TGuiAutoAdaptacja::EnableObdControls()
{
    for (QWidget* control : obdDataControls_)
        SetEnabled(control, true);
    for (QWidget* control : obdAdaptationControls_)
        SetEnabled(control, true);
    // Without loop information the controller's trims, the loop item and every adaptation control
    // are disabled again after being enabled above.
    if (Is1(p_->noLoopInfo)) {
        for (const EItem item : kItemsWithoutLoopInfo)
            Item(item).SetEnabled(false);
        for (QWidget* control : obdAdaptationControls_)
            SetEnabled(control, false);
    }
}

void TGuiAutoAdaptacja::UpdateObdLoopState()
{
    const Parameters& p = *p_;
    if (!p.openLoop || !p.obdActive)
        return;
    // The loop counts as open when its flag is 1 or OBD is inactive; a closed loop is drawn in the
    // loop item's colour so that it matches the chart legend.
    const bool open = Is1(p.openLoop) || Is0(p.obdActive);
    SetColour(c_.ShapeOBDPetlaOtwarta, open ? neutral_ : Item(OBDPetlaZamknieta).GetColor());
    SetText(c_.LabelOfShapeOBDPetlaOtwarta, open ? QStringLiteral("OL") : QStringLiteral("CL"));
    SetText(c_.LabelOBDPetlaOtwarta, _LANG(open ? QStringLiteral("1930_1") : QStringLiteral("1930_2")));
}

void TGuiAutoAdaptacja::UpdateVlm2LoopState()
{
    const Parameters& p = *p_;
    SetShown(c_.ShapeVLM2PetlaOtwarta, p.vlm2OpenLoop != nullptr);
    SetShown(c_.LabelOfShapeVLM2PetlaOtwarta, p.vlm2OpenLoop != nullptr);
    if (p.vlm2OpenLoop) {
        // Exactly 1 shows M2 in the neutral colour; any other value shows M1.
        const bool m2 = Exactly(p.vlm2OpenLoop, 1.0f);
        SetText(c_.LabelOfShapeVLM2PetlaOtwarta, m2 ? QStringLiteral("M2") : QStringLiteral("M1"));
        SetColour(c_.ShapeVLM2PetlaOtwarta, m2 ? neutral_ : kVlm2OpenLoop);
    }
    // Without a warming-up parameter, Exactly gives false and the labels stay enabled.
    const bool warmingUp = Exactly(p.warmingUp, 1.0f);
    SetEnabled(c_.LabelSTFT_VLM2, !warmingUp);
    SetEnabled(c_.LabelOfShapeVLM2PetlaOtwarta, !warmingUp);
    SetShown(c_.LabelRozgrzewanieSilnika, warmingUp);
}

void TGuiAutoAdaptacja::UpdateLambdaThresholdPanel()
{
    const Parameters& p = *p_;
    if (!p.lambdaKind)
        return;
    // Lambda kind exactly 4, or no threshold parameter, disables the threshold edit and nothing
    // more.
    if (Exactly(p.lambdaKind, 4.0f) || !p.lambdaThreshold) {
        SetEnabled(c_.EditProgMieszankiSondyLambda, false);
        return;
    }
    SetEnabled(c_.EditProgMieszankiSondyLambda, true);
    // Only a threshold of exactly 0 with the 3D adaptation exactly 1 goes on to the prompt.
    if (!Exactly(p.lambdaThreshold, 0.0f) || !Exactly(p.adaptation3d, 1.0f))
        return;
    if (!IsPortOpen()) {
        // Arming here means no prompt comes until OnLambdaKindSent, a check box click or
        // OnConnected clears the flag.
        armedOff1826_ = true;
        return;
    }
    // Message 1826 is queued once per arming; GivePendingPrompts gives it.
    if (!armedOff1826_ && !BoxOpen()) {
        armedOff1826_ = true;
        pending1826_ = true;
    }
}

// ---------------------------------------------------------------- mode

void TGuiAutoAdaptacja::UpdateAdaptationMode()
{
    const Parameters& p = *p_;
    const EMode old = mode_;
    const auto tickedAndEnabled = [](const QRadioButton* radio) {
        return radio && radio->isChecked() && radio->isEnabled();
    };
    // The controller's state decides first, the radio buttons last; for example, 3D adaptation 0,
    // OBD adaptation 0 and OBD active 1 give Obd, and with all three 0 the ticked, enabled button
    // decides or the mode stays as it was.
    if (p.obdAdaptation && p.adaptation3d) {
        if (Is1(p.adaptation3d))
            mode_ = EMode::Vlm2;
        else if (Is1(p.obdAdaptation) || Is1(p.obdActive))
            mode_ = EMode::Obd;
        else if (tickedAndEnabled(c_.RadioButtonAdaptacjaVLM2))
            mode_ = EMode::Vlm2;
        else if (tickedAndEnabled(c_.RadioButtonAdaptacjaOBD))
            mode_ = EMode::Obd;
    } else if (p.obdAdaptation) {
        mode_ = EMode::Obd;
    } else if (p.adaptation3d) {
        mode_ = EMode::Vlm2;
    }
    const QScopedValueRollback<bool> busy(busy_, true);
    if (c_.CheckBoxAdaptacjaWlaczona)
        c_.CheckBoxAdaptacjaWlaczona->setChecked(Is1(p.obdAdaptation) || Is1(p.adaptation3d));
    // ShowMode runs only on a change; the playback handlers set Undecided, so the next call always
    // shows the mode.
    if (mode_ != old)
        ShowMode(mode_);
}

void TGuiAutoAdaptacja::ShowMode(EMode mode)
{
    SetShown(c_.PanelAdaptacjaOBD, false);
    const bool obd = mode == EMode::Obd;
    if (!obd)
        ArrangePanels();
    // A radio button is enabled only where its adaptation parameter exists.
    SetEnabled(c_.RadioButtonAdaptacjaOBD, p_->obdAdaptation != nullptr);
    SetEnabled(c_.RadioButtonAdaptacjaVLM2, p_->adaptation3d != nullptr);
    if (c_.RadioButtonAdaptacjaOBD && c_.RadioButtonAdaptacjaVLM2) {
        // Exclusive buttons: ticking one unticks the other.
        (obd ? c_.RadioButtonAdaptacjaOBD : c_.RadioButtonAdaptacjaVLM2)->setChecked(true);
    }
    SetShown(c_.PanelAdaptacjaOBD, obd);
    SetEnabled(c_.PanelAdaptacjaOBD, obd);
    SetShown(c_.PanelAdaptacjaVLM2, !obd);
    SetEnabled(c_.PanelAdaptacjaVLM2, !obd);
    if (obd) {
        // Folding the advanced options also sets the OBD view's height.
        ShowAdvancedOptions(false);
        for (QWidget* panel : {c_.PanelOdwrotnaKorekcjaOBD.data(), c_.PanelProgWlaczeniaAdaptacjiOBD.data(),
                               c_.PanelProgRPMWlaczeniaAdaptacjiOBD.data(), c_.PanelZadanaKorekcjaB1.data(),
                               c_.PanelZadanaKorekcjaB2.data(), c_.PanelAkceptowanyZakresB1.data(),
                               c_.PanelAkceptowanyZakresB2.data(), c_.PanelButtonKasujAdaptacje.data(),
                               c_.PanelButtonZaawansowane.data()})
            SetEnabled(panel, true);
    } else {
        // The VLM2 view has its own least height, used by ArrangeHeights below.
        adaptationHeight_ = kAdaptationHeightVlm2;
        SetEnabled(c_.PanelOdchylkaAktywujacaAdaptacjeVLM2, true);
        SetEnabled(c_.PanelAsystentAdaptacjiVLM2, true);
    }
    ArrangePanels();
    ArrangeHeights();
}

void TGuiAutoAdaptacja::ArrangePanels()
{
    // Each mode panel stacks its rows in its layout's order, the OBD panel's
    // advanced button at its bottom.
    SetShown(c_.PanelButtonZaawansowane, true);
    // Asks for the VLM2 panel to be repainted.
    if (c_.PanelAdaptacjaVLM2)
        c_.PanelAdaptacjaVLM2->update();
}

// The groups take the heights their rows need, so that every row is whole;
// the adaptation group at least the height of its view.
void TGuiAutoAdaptacja::ArrangeHeights()
{
    // Rows shown or hidden just now reach the layouts' sizes before these are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QWidget* const group = c_.GroupBoxAdaptacja) {
        // The minimum is cleared before the hint is read, so the new minimum comes only from
        // adaptationHeight_ and the present hint; for example, 210 with a hint of 180 gives 210,
        // with a hint of 250 gives 250.
        group->setMinimumHeight(0);
        group->setMinimumHeight(std::max(adaptationHeight_, group->minimumSizeHint().height()));
    }
    FitWindowHeight();
}

// The window as high as its groups need, or higher where the fitter or the
// settings made it so.
void TGuiAutoAdaptacja::FitWindowHeight()
{
    if (!form_ || !form_->layout())
        return;
    // Only the fitter resizes a shown window: a height above its least one
    // that it took since it was last fitted, shown, is the fitter's choice.
    const bool shown = form_->isVisible();
    // A shown window whose height differs from the last fit was resized by the fitter; a height at
    // or below the window's least one resets chosenHeight_ to 0, meaning fit the rows.
    if (const int height = form_->height(); shown && fittedShown_ && height != fittedHeight_)
        chosenHeight_ = height > form_->minimumHeight() ? height : 0;
    // The groups' new heights reach the window's least height.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    form_->layout()->activate();
    // For example, a least height of 400 with chosenHeight_ 0 gives 400, and with 520 gives 520.
    form_->resize(form_->width(), std::max(form_->minimumHeight(), chosenHeight_));
    // Recorded so that the next fit can tell a height changed by hand from its own.
    fittedHeight_ = form_->height();
    fittedShown_ = shown;
}

// ---------------------------------------------------------------- handlers

void TGuiAutoAdaptacja::OnConnected()
{
    // Clears the prompts and automatic showing that are allowed once per connection; queued
    // prompts are kept.
    autoShown_ = false;
    shown1931_ = false;
    armedOff1826_ = false;
    done1828_ = false;
    mapBoxByAssistant_ = false;
    shown1824_1_ = false;
}

void TGuiAutoAdaptacja::OnPlaybackStarted()
{
    playback_ = true;
    // Undecided makes the next UpdateAdaptationMode call ShowMode whatever the mode turns out to
    // be.
    mode_ = EMode::Undecided;
    DisableObdLegendItems();
    DisableObdDataControls();
    SetWindowVisible(false);
}

void TGuiAutoAdaptacja::OnPlaybackEnded()
{
    playback_ = false;
    mode_ = EMode::Undecided;
    obdPlaybackShown_ = false;
    autoShown_ = false;
    // visibleBefore_ is set only when a recording opens, so the window is hidden only if it was
    // hidden then.
    if (!visibleBefore_)
        SetWindowVisible(false);
    UpdateObdState();
}

void TGuiAutoAdaptacja::OnObdRecordingOpened()
{
    EnableObdLegendItems();
    // autoShown_ stops Process from showing the window again; obdPlaybackShown_ makes
    // SetVirtualZefo keep the present binding.
    autoShown_ = true;
    visibleBefore_ = form_ && form_->isVisible();
    SetWindowVisible(true);
    obdPlaybackShown_ = true;
}

void TGuiAutoAdaptacja::BlinkNewFrameShape()
{
    if (!blink_ || !c_.ShapeOBDNowaRamka)
        return;
    // Any colour other than red, such as the yellow of connecting, turns red.
    SetNewFrameShape(c_.ShapeOBDNowaRamka->GetBrushColor() == kRed ? neutral_ : kRed);
}

void TGuiAutoAdaptacja::OnAdaptationSwitched()
{
    const Parameters& p = *p_;
    if (!p.lambdaKind || !p.adaptation3d)
        return;
    // The same 1828 prompt as in Process, queued when the switch leaves lambda kind 4 and the 3D
    // adaptation on.
    if (Exactly(p.lambdaKind, 4.0f) && Exactly(p.adaptation3d, 1.0f)) {
        done1828_ = true;
        pending1828_ = true;
    }
    // The map box text is queued on every switch and shown by GivePendingPrompts if the port is
    // open.
    mapBoxPending_ = true;
    UpdateLambdaThresholdPanel();
}

void TGuiAutoAdaptacja::OnLambdaKindSent()
{
    // Sending a lambda kind rearms the 1826 prompt.
    armedOff1826_ = false;
    UpdateLambdaThresholdPanel();
}

void TGuiAutoAdaptacja::OnModeRadioClick()
{
    if (busy_)
        return;
    // The choice is written only while an adaptation is on; with both off, the click only changes
    // the view, through the radio fallback in UpdateAdaptationMode.
    if (Is1(p_->obdAdaptation) || Is1(p_->adaptation3d)) {
        if (c_.RadioButtonAdaptacjaOBD && c_.RadioButtonAdaptacjaOBD->isChecked())
            WriteAdaptation(true, false);
        else if (c_.RadioButtonAdaptacjaVLM2 && c_.RadioButtonAdaptacjaVLM2->isChecked())
            WriteAdaptation(false, true);
    }
    UpdateAdaptationMode();
}

void TGuiAutoAdaptacja::OnAdaptationCheckBoxClick()
{
    if (busy_ || !c_.CheckBoxAdaptacjaWlaczona)
        return;
    const QScopedValueRollback<bool> busy(busy_, true);
    // An uncalibrated controller refuses adaptation outside playback; without parameter 174, Is0
    // is false and nothing is refused.
    if (!playback_ && Is0(p_->calibrated)) {
        Message(0, "1920_1");
        c_.CheckBoxAdaptacjaWlaczona->setChecked(false);
        return;
    }
    if (c_.CheckBoxAdaptacjaWlaczona->isChecked()) {
        if (c_.RadioButtonAdaptacjaOBD && c_.RadioButtonAdaptacjaOBD->isChecked())
            WriteAdaptation(true, false);
        else if (c_.RadioButtonAdaptacjaVLM2 && c_.RadioButtonAdaptacjaVLM2->isChecked())
            WriteAdaptation(false, true);
    } else {
        // Unticked turns both adaptations off.
        WriteAdaptation(false, false);
    }
    UpdateAdaptationMode();
    armedOff1826_ = false;
}

void TGuiAutoAdaptacja::WriteAdaptation(bool obd, bool vlm2)
{
    // Each parameter is written only where it exists; for example, (true, false) turns OBD on and
    // the 3D adaptation off.
    if (p_->obdAdaptation)
        p_->obdAdaptation->SetValue(obd ? 1.0 : 0.0);
    if (p_->adaptation3d)
        p_->adaptation3d->SetValue(vlm2 ? 1.0 : 0.0);
}

void TGuiAutoAdaptacja::OnAdvancedClick()
{
    if (!c_.AdvancedOptions)
        return;
    // Toggles: a hidden group is shown and a shown one hidden.
    ShowAdvancedOptions(c_.AdvancedOptions->isHidden());
    // The window grows and shrinks with the group, so no row is cut off.
    ArrangeHeights();
}

// Folded, the OBD adaptation shows the trims and the advanced button; unfolded,
// every option row as well.
void TGuiAutoAdaptacja::ShowAdvancedOptions(bool shown)
{
    SetShown(c_.AdvancedOptions, shown);
    // The group's least height follows the fold.
    adaptationHeight_ = shown ? kAdaptationHeightAdvanced : kAdaptationHeightObd;
    if (c_.ButtonZaawansowane)
        c_.ButtonZaawansowane->setIcon(shown ? c_.ImageStrzalkaDoGory : c_.ImageStrzalkaDoDolu);
}

void TGuiAutoAdaptacja::OnAssistantValueSet(bool&, double& newValue)
{
    // Only while the 3D adaptation is on.
    if (!Is1(p_->adaptation3d))
        return;
    // A value of 1 shows the map state once per connection; any other value gives message 1824_1
    // once per connection.
    if (newValue == 1.0) {
        if (!mapBoxByAssistant_) {
            mapBoxByAssistant_ = true;
            if (mapBox_)
                mapBox_->ShowMapState();
        }
    } else if (!shown1824_1_) {
        shown1824_1_ = true;
        Message(2, "1824_1");
    }
}

void TGuiAutoAdaptacja::OnShowMapStateClick()
{
    // The view callback may be unset, and then the button does nothing.
    if (ShowMapStateView)
        ShowMapStateView();
}

// The rows take their final heights once the window is about to show; a
// place saved on a larger screen then comes onto this one.
void TGuiAutoAdaptacja::OnFormShow()
{
    ArrangePanels();
    ArrangeHeights();
    // Moves a window saved off this screen back onto it.
    if (form_)
        zefo::KeepOnScreen(*form_);
}

// ---------------------------------------------------------------- settings

// The window's client size under the key it is saved with; files that hold it
// only as "ClientWidth" and "ClientHeight" still give it.
int TGuiAutoAdaptacja::ReadClientSize(zefo::IniFile& ini, const QString& key, int unsaved)
{
    // For example, with key "Height" it reads "Height", then "ClientHeight", then unsaved, and
    // caps the result at 1000, so a saved 1200 gives 1000.
    const QString older = QStringLiteral("Client") + key;
    return std::min(ini.ReadInteger(kSection, key, ini.ReadInteger(kSection, older, unsaved)), kLargestClientSize);
}

void TGuiAutoAdaptacja::LoadSettings(zefo::IniFile& ini)
{
    if (form_) {
        // The window moves only when both coordinates are saved; otherwise it keeps its place.
        const bool placed = ini.ValueExists(kSection, QStringLiteral("Left")) &&
                            ini.ValueExists(kSection, QStringLiteral("Top"));
        if (placed)
            form_->move(ini.ReadInteger(kSection, QStringLiteral("Left"), form_->x()),
                        ini.ReadInteger(kSection, QStringLiteral("Top"), form_->y()));
        // The width defaults to the upper bound when none is saved.
        form_->resize(ReadClientSize(ini, QStringLiteral("Width"), kLargestClientSize), form_->height());
        // Without a saved height the window takes the one that fits its rows.
        chosenHeight_ = ReadClientSize(ini, QStringLiteral("Height"), 0);
    }
    // Fits the height now that chosenHeight_ holds the saved value.
    ArrangeHeights();
    for (const auto& item : items_)
        item->LoadSettings(kSection, ini);
}

void TGuiAutoAdaptacja::SaveSettings(zefo::IniFile& ini) const
{
    if (form_) {
        int left = form_->x();
        // A left edge beyond the parent's width is pulled back so the window's right edge meets
        // the parent's; for example, parent 800, window 300 and x 900 save 500.
        if (const QWidget* main = form_->parentWidget(); main && left > main->width())
            left = main->width() - form_->width();
        // Negative results are saved as 0.
        ini.WriteInteger(kSection, QStringLiteral("Left"), std::max(left, 0));
        ini.WriteInteger(kSection, QStringLiteral("Top"), form_->y());
        ini.WriteInteger(kSection, QStringLiteral("Width"), form_->width());
        ini.WriteInteger(kSection, QStringLiteral("Height"), form_->height());
    }
    for (const auto& item : items_)
        item->SaveSettings(kSection, ini);
}

// ---------------------------------------------------------------- helpers

void TGuiAutoAdaptacja::SetNewFrameShape(TColor colour) { SetColour(c_.ShapeOBDNowaRamka, colour); }

// False with no controller bound.
bool TGuiAutoAdaptacja::IsPortOpen() const { return controller_ && controller_->IsPortOpen(); }

bool TGuiAutoAdaptacja::Playing() const
{
    const TGuiOscyloskop* oscilloscope = oscilloscope_.Gui();
    return oscilloscope && oscilloscope->IsPlayback();
}

void TGuiAutoAdaptacja::Message(std::uint8_t kind, const char* key) const
{
    // Does nothing without a dialog box.
    if (DialogBox)
        DialogBox->Show(kind, _LANG(QString::fromLatin1(key)), zefo::mb::Ok);
}

// The window shows by itself, never at the fitter's bidding (his button shows
// it through the form): the keys stay where he works.
void TGuiAutoAdaptacja::SetWindowVisible(bool visible)
{
    if (!form_)
        return;
    // Shown through a helper that leaves the keys where they are, rather than a plain show.
    if (visible)
        zefo::controls::ShowLeavingTheKeysWhereTheyAre(*form_);
    else
        form_->hide();
}
