/*
 * Binds the indicator column's value captions, check boxes and engine-load gauge to the
 * oscilloscope and to the settings file. The boxes of the two injection-time columns, petrol and
 * gas, must arrive through SetInjectionTimeCheckBoxes before the first SetVirtualZefo, which then
 * binds every click and state handler once. Each click or box change ends in
 * ApplyChannelSelection. That step enables the column boxes, tells the oscilloscope which series
 * to draw and in what colour, and copies the oscilloscope's per-cylinder shades back onto the
 * column captions. The ValueChannels table drives that step, SaveSettings and LoadSettings alike.
 * Process follows the load and lambda-emulation parameters.
 */
#include "GuiWskazniki.h"

#include "ClickWatcher.h"
#include "FittedFont.h"
#include "FrameOscyloskop.h"
#include "GenerationNumbers.h"
#include "GuiOscyloskop.h"
#include "IndicatorWidgets.h"
#include "IniFile.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerZefo_v2.h"
#include "NiceGauge.h"
#include "QMZefoCheckBox.h"
#include "QMZefoGroupBox.h"
#include "QMZefoLabel.h"
#include "QMZefoLabelValue.h"
#include "VirtualZefoInterfaces.h"
#include "ZmienionyCheckBox.h"
#include "Zefo_v2.h"

#include <QColorDialog>

#include <stdexcept>

namespace {

constexpr unsigned kEngineLoad = 719;
constexpr unsigned kLambdaEmulation = 900;
using zefo::gen::kGasValveOpen;
constexpr std::uint8_t kHardwareWithoutSecondProbe = 5;
constexpr int kEmulationCaptionPointSize = 10;
const QString kSection = QStringLiteral("Indicator");

using zefo::indicators::CaptionColour;
using zefo::indicators::FittedFont;
using zefo::indicators::SetCaptionColour;

// The settings store box states as 0 unchecked, 1 checked, 2 grayed.
int StateNumber(Qt::CheckState state)
{
    switch (state) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    case Qt::Unchecked:
        break;
    }
    return 0;
}

// The reverse of StateNumber; any number other than 1 or 2, a corrupt setting included, reads as
// unchecked.
Qt::CheckState StateOf(int number)
{
    switch (number) {
    case 1:
        return Qt::Checked;
    case 2:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

// A null box counts as neither checked nor grayed.
bool IsChecked(const TQMZefoCheckBox* box) { return box != nullptr && box->checkState() == Qt::Checked; }

bool IsGrayed(const TQMZefoCheckBox* box) { return box != nullptr && box->checkState() == Qt::PartiallyChecked; }

} // namespace

// One value with its own caption, box and oscilloscope channel.
struct TGuiWskazniki::ValueChannel {
    // Pointers to members let one static table serve every instance: caption and box are read from
    // this, and show is called on the oscilloscope.
    QPointer<TQMZefoLabel> TGuiWskazniki::*caption;
    QPointer<TQMZefoCheckBox> TGuiWskazniki::*box;
    void (TGuiOscyloskop::*show)(bool, zefo::TColor);
    // Settings keys for the caption colour and the box state.
    const char* colourKey;
    const char* stateKey;
};

const std::vector<TGuiWskazniki::ValueChannel>& TGuiWskazniki::ValueChannels()
{
    using T = TGuiWskazniki;
    using O = TGuiOscyloskop;
    // Built once on first use; its order is the order in which the series are set, saved and
    // loaded.
    static const std::vector<ValueChannel> channels{
        {&T::LabelCisnienieGazu, &T::CheckBoxCisnienieGazu, &O::SetCisnGazuSeries, "Label1Color", "CheckBoxCisnienieGazuState"},
        {&T::LabelCisnienieMAP, &T::CheckBoxCisnienieMAP, &O::SetCisnMAPSeries, "Label2Color", "CheckBoxCisnienieMAPState"},
        {&T::LabelTemperaturaGaz, &T::CheckBoxTemperaturaGaz, &O::SetTempGazuSeries, "Label5Color", "CheckBoxTemperaturaGazState"},
        {&T::LabelTemperaturaReduktora, &T::CheckBoxTemperaturaReduktora, &O::SetTempReduktoraSeries, "Label6Color",
         "CheckBoxTemperaturaReduktoraState"},
        {&T::LabelNapiecieLambda1, &T::CheckBoxNapiecieLambda1, &O::SetLambda1Series, "Label7Color", "CheckBoxNapiecieLambda1State"},
        {&T::LabelNapiecieLambda2, &T::CheckBoxNapiecieLambda2, &O::SetLambda2Series, "Label8Color", "CheckBoxNapiecieLambda2State"},
        {&T::LabelNapiecieZasilanie, &T::CheckBoxNapiecieZasilanie, &O::SetZasilanieSeries, "Label9Color",
         "CheckBoxNapiecieZasilanieState"},
        {&T::LabelRPM, &T::CheckBoxRPM, &O::SetRPMSeries, "Label10Color", "CheckBoxRPMState"},
    };
    return channels;
}

TGuiWskazniki::TGuiWskazniki() : clicks_(std::make_unique<ClickWatcher>())
{
    // The default chooser opens the colour dialog at the given colour; a cancelled dialog gives an
    // invalid colour, reported as no choice.
    ChooseColour = [](zefo::TColor start) -> std::optional<zefo::TColor> {
        const QColor chosen = QColorDialog::getColor(zefo::ToQColor(start));
        if (!chosen.isValid())
            return std::nullopt;
        return zefo::FromQColor(chosen);
    };
}

TGuiWskazniki::~TGuiWskazniki() = default;

void TGuiWskazniki::SetOscilloscope(TFrameOscyloskop* oscilloscope) { oscilloscope_ = oscilloscope; }

TNiceGauge* TGuiWskazniki::LoadGauge() const { return gauge_; }

// Null when no oscilloscope is set or it has been destroyed, since oscilloscope_ is a QPointer.
TGuiOscyloskop* TGuiWskazniki::Oscilloscope() const { return oscilloscope_ ? &oscilloscope_->Gui() : nullptr; }

void TGuiWskazniki::SetLoadGauge(TNiceGauge* gauge, TQMZefoGroupBox* groupBox)
{
    gauge_ = gauge;
    gaugeOwner_ = groupBox;
}

TGuiWskazniki::Column TGuiWskazniki::TakeColumn(const std::vector<TQMZefoCheckBox*>& boxes)
{
    Column column;
    // boxes needs at least kCylinders entries, or at() throws std::out_of_range. The first box may
    // be any check box; the rest must keep a remembered state for SaveColumn and LoadColumn.
    column.first = boxes.at(0);
    for (int cylinder = 2; cylinder <= kCylinders; ++cylinder) {
        auto* remembering = dynamic_cast<TZmienionyCheckBox*>(boxes.at(static_cast<std::size_t>(cylinder - 1)));
        if (remembering == nullptr)
            throw std::invalid_argument("TGuiWskazniki: the boxes of cylinders 2 to 8 must remember their state");
        column.others.emplace_back(remembering);
    }
    return column;
}

void TGuiWskazniki::SetInjectionTimeCheckBoxes(const std::vector<TQMZefoCheckBox*>& petrol,
                                               const std::vector<TQMZefoCheckBox*>& gas)
{
    petrol_ = TakeColumn(petrol);
    gas_ = TakeColumn(gas);
    checkBoxesReceived_ = true;
}

// Cylinder 1 maps to first, and cylinders 2 to kCylinders map to others[cylinder - 2]; any other
// number, or a column never received, gives null.
TQMZefoCheckBox* TGuiWskazniki::Box(const Column& column, int cylinder)
{
    if (cylinder == 1)
        return column.first;
    if (cylinder < 2 || cylinder > kCylinders || column.others.empty())
        return nullptr;
    return column.others[static_cast<std::size_t>(cylinder - 2)];
}

void TGuiWskazniki::BindHandlers()
{
    // Each watched widget calls the handler with itself as sender, which OnValueLabelClick uses to
    // tell a caption from the gauge.
    const auto watch = [this](QObject* widget, void (TGuiWskazniki::*handler)(QObject*)) {
        clicks_->Watch(widget, [this, handler](QObject* sender) { (this->*handler)(sender); });
    };
    watch(LabelCisnienieGazu, &TGuiWskazniki::OnValueLabelClick);
    watch(LabelCisnienieMAP, &TGuiWskazniki::OnValueLabelClick);
    for (const auto& label : LabelB)
        watch(label, &TGuiWskazniki::OnPetrolLabelClick);
    for (const auto& label : LabelG)
        watch(label, &TGuiWskazniki::OnGasLabelClick);
    for (auto* caption : {LabelTemperaturaGaz.data(), LabelTemperaturaReduktora.data(), LabelNapiecieLambda1.data(),
                          LabelNapiecieLambda2.data(), LabelNapiecieZasilanie.data(), LabelRPM.data()})
        watch(caption, &TGuiWskazniki::OnValueLabelClick);
    // The gauge takes its click through its own OnClick rather than the watcher.
    if (gauge_)
        gauge_->OnClick = [this](QObject* sender) { OnValueLabelClick(sender); };

    // Value boxes report clicks through OnClickVZ; the column boxes below use stateChanged
    // instead.
    const auto apply = [this](QObject* sender) { ApplyChannelSelection(sender); };
    for (auto* box : {CheckBoxCisnienieGazu.data(), CheckBoxCisnienieMAP.data(), CheckBoxTemperaturaGaz.data(),
                      CheckBoxTemperaturaReduktora.data(), CheckBoxNapiecieLambda1.data(),
                      CheckBoxNapiecieLambda2.data(), CheckBoxNapiecieZasilanie.data(), CheckBoxRPM.data(),
                      CheckBoxObciazenie.data()})
        if (box)
            box->OnClickVZ = apply;
    // The column boxes carry no parameter: any change of what they show,
    // grayed included, is a new selection.
    for (int cylinder = 1; cylinder <= kCylinders; ++cylinder)
        for (TQMZefoCheckBox* box : {PetrolBox(cylinder), GasBox(cylinder)})
            if (box)
                QObject::connect(box, &QCheckBox::stateChanged, box, [this, box](int) { ApplyChannelSelection(box); });
}

void TGuiWskazniki::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    // Binding happens only on the first call; later calls only swap the controller and refresh.
    if (!handlersBound_) {
        handlersBound_ = true;
        // The handlers need the column boxes, so SetInjectionTimeCheckBoxes must come first;
        // otherwise this throws std::logic_error.
        if (!checkBoxesReceived_)
            throw std::logic_error("TGuiWskazniki::Init");
        BindHandlers();
        // Starts the remembered size afresh, so ShowLambda2Caption learns it from the caption's
        // own font.
        rememberedFontSize_ = 0;
    }
    controller_ = controller;
    // Cleared first so that with a null controller every handle is null, which hides the gauge and
    // shows the caption without emulation.
    load_ = emulation_ = gasValve_ = nullptr;
    if (controller_) {
        controller_->GetScalarParam(kEngineLoad, load_);
        controller_->GetScalarParam(kLambdaEmulation, emulation_);
        controller_->GetScalarParam(kGasValveOpen, gasValve_);
    }
    ShowLambda2Caption();
    ShowLoadGauge();
    ApplyChannelSelection();
    if (gaugeOwner_)
        gaugeOwner_->update();
}

void TGuiWskazniki::ShowLambda2Caption()
{
    if (!LabelNapiecieLambda2)
        return;
    // The caption's own size, not the smaller one it may be fitted to.
    QFont font = FittedFont::OwnFont(*LabelNapiecieLambda2);
    // Keeps the largest own size seen, so the smaller emulation size never becomes the remembered
    // one. Worked: an own size of 12 is remembered as 12; emulation sets 10; on a later call
    // without emulation the own size reads 10, 12 stays remembered and is put back.
    rememberedFontSize_ = std::max(rememberedFontSize_, font.pointSize());
    // With emulation, the enabled state is left to Process, which follows the emulation and
    // gas-valve values.
    if (emulation_ != nullptr) {
        LabelNapiecieLambda2->setText(_LANG(QStringLiteral("631")) + QStringLiteral("/E"));
        font.setPointSize(kEmulationCaptionPointSize);
    } else {
        const auto* definition = dynamic_cast<TZefo_v2*>(controller_.get());
        const TKontrolerZefo_v2* kontroler = definition ? definition->GetKontrolerZefo() : nullptr;
        // Hardware type 5 has no second probe, so its caption and value are disabled; they stay
        // enabled without a TZefo_v2 controller or when it has no controller.
        EnableLambda2(!(kontroler && kontroler->GetHardwareType() == kHardwareWithoutSecondProbe));
        if (rememberedFontSize_ > 0)
            font.setPointSize(rememberedFontSize_);
        LabelNapiecieLambda2->setText(_LANG(QStringLiteral("632")));
    }
    FittedFont::SetFont(*LabelNapiecieLambda2, font);
}

void TGuiWskazniki::EnableLambda2(bool enabled)
{
    if (LabelNapiecieLambda2)
        LabelNapiecieLambda2->setEnabled(enabled);
    if (LabelValueNapiecieLambda2)
        LabelValueNapiecieLambda2->setEnabled(enabled);
}

void TGuiWskazniki::ShowLoadGauge()
{
    if (!gaugeOwner_)
        return;
    // The gauge's group shows only when the controller has the engine-load parameter.
    if (load_ != nullptr) {
        gaugeOwner_->setVisible(true);
        if (gauge_)
            gauge_->setToolTip(_LANG(QStringLiteral("661_H")));
    } else {
        gaugeOwner_->setVisible(false);
    }
}

void TGuiWskazniki::Process()
{
    if (load_ != nullptr && gauge_ && load_->IsChanged())
        gauge_->SetProgress(static_cast<int>(load_->GetValue()));
    // Rechecked when either parameter changes: the lambda-2 caption is enabled only while
    // emulation and the gas valve both read exactly 1.
    if (emulation_ != nullptr && (emulation_->IsChanged() || (gasValve_ != nullptr && gasValve_->IsChanged())))
        EnableLambda2(emulation_->GetValue() == 1.0 && gasValve_ != nullptr && gasValve_->GetValue() == 1.0);
}

void TGuiWskazniki::EnableColumn(const Column& column)
{
    // A grayed first box disables the column's other boxes; any other state enables them.
    const bool enabled = !IsGrayed(column.first);
    for (const auto& box : column.others)
        if (box)
            box->SetEnabled(enabled);
}

std::vector<bool> TGuiWskazniki::ColumnFlags(const Column& column) const
{
    std::vector<bool> flags(kCylinders, false);
    // A grayed first box turns off every series of the column; otherwise each cylinder's flag is
    // whether its own box is checked.
    if (IsGrayed(column.first))
        return flags;
    for (int cylinder = 1; cylinder <= kCylinders; ++cylinder)
        flags[static_cast<std::size_t>(cylinder - 1)] = IsChecked(Box(column, cylinder));
    return flags;
}

void TGuiWskazniki::ApplyChannelSelection(QObject*)
{
    // Enabling a column box can change what it shows, which comes back here;
    // the outer run reads every box afterwards, so the inner one has nothing to add.
    if (applying_)
        return;
    applying_ = true;
    // Clears applying_ on every way out, the early return without an oscilloscope included, so
    // later selections are not ignored.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{applying_};

    // The columns are enabled even when no oscilloscope is set.
    EnableColumn(petrol_);
    EnableColumn(gas_);
    TGuiOscyloskop* const oscilloscope = Oscilloscope();
    if (oscilloscope == nullptr)
        return;
    // Held until this run ends, around all the series changes below.
    const TGuiOscyloskop::ChannelChanges changes(*oscilloscope);
    for (const ValueChannel& channel : ValueChannels()) {
        const TQMZefoLabel* caption = this->*channel.caption;
        if (caption != nullptr)
            (oscilloscope->*channel.show)(IsChecked(this->*channel.box), CaptionColour(caption));
    }
    // A column's series take the colour of its caption at index 1, the one that ChooseColumnColour
    // sets.
    if (LabelB[1])
        oscilloscope->SetCzasBenzSeries(ColumnFlags(petrol_), CaptionColour(LabelB[1]));
    if (LabelG[1])
        oscilloscope->SetCzasGazSeries(ColumnFlags(gas_), CaptionColour(LabelG[1]));
    if (gauge_)
        oscilloscope->SetObciazenieSeries(IsChecked(CheckBoxObciazenie), gauge_->GetForeColor());
    // The oscilloscope's per-cylinder shades are copied back so the captions match the drawn
    // series.
    TakeShades(LabelB, oscilloscope->GetCzasBenzColors());
    TakeShades(LabelG, oscilloscope->GetCzasGazColors());
}

void TGuiWskazniki::TakeShades(const std::vector<QPointer<TQMZefoLabel>>& labels,
                               const std::vector<zefo::TColor>& shades)
{
    // labels must hold kCylinders + 1 entries and shades at least kCylinders; empty shades leave
    // the captions as they are. Captions 0 and 1 both take the first shade, then caption n takes
    // shade n - 1.
    if (shades.empty())
        return;
    if (labels[0])
        SetCaptionColour(labels[0], shades.at(0));
    for (int cylinder = 1; cylinder <= kCylinders; ++cylinder)
        if (labels[static_cast<std::size_t>(cylinder)])
            SetCaptionColour(labels[static_cast<std::size_t>(cylinder)], shades.at(static_cast<std::size_t>(cylinder - 1)));
}

std::optional<zefo::TColor> TGuiWskazniki::AskColour()
{
    // Without a chooser there is no choice; only an accepted colour becomes the next dialog's
    // start.
    const std::optional<zefo::TColor> chosen = ChooseColour ? ChooseColour(lastChosen_) : std::nullopt;
    if (chosen)
        lastChosen_ = *chosen;
    return chosen;
}

void TGuiWskazniki::OnValueLabelClick(QObject* sender)
{
    if (const std::optional<zefo::TColor> chosen = AskColour()) {
        if (auto* caption = qobject_cast<TQMZefoLabel*>(sender))
            SetCaptionColour(caption, *chosen);
        else if (auto* gauge = qobject_cast<TNiceGauge*>(sender))
            gauge->SetForeColor(*chosen);
    }
    // Reapplied even after a cancelled dialog, so the oscilloscope's colours stay in step with the
    // captions.
    ApplyChannelSelection();
}

// Only caption 1 takes the chosen colour; the per-cylinder captions get their shades from the
// oscilloscope in ApplyChannelSelection.
void TGuiWskazniki::ChooseColumnColour(const std::vector<QPointer<TQMZefoLabel>>& labels)
{
    const std::optional<zefo::TColor> chosen = AskColour();
    if (!chosen)
        return;
    if (labels[1])
        SetCaptionColour(labels[1], *chosen);
    ApplyChannelSelection();
}

void TGuiWskazniki::OnPetrolLabelClick(QObject*) { ChooseColumnColour(LabelB); }

void TGuiWskazniki::OnGasLabelClick(QObject*) { ChooseColumnColour(LabelG); }

// Keys are the prefix, the cylinder number and State, such as CheckBoxBenz1State. Box 1 saves the
// state it shows; the others save the state they remember rather than the one shown.
void TGuiWskazniki::SaveColumn(zefo::IniFile& ini, const Column& column, const char* prefix)
{
    if (column.first)
        ini.WriteInteger(kSection, QStringLiteral("%1%2State").arg(QLatin1String(prefix)).arg(1),
                         StateNumber(column.first->checkState()));
    for (int cylinder = 2; cylinder <= kCylinders; ++cylinder)
        if (const auto& box = column.others[static_cast<std::size_t>(cylinder - 2)])
            ini.WriteInteger(kSection, QStringLiteral("%1%2State").arg(QLatin1String(prefix)).arg(cylinder),
                             StateNumber(box->GetRememberedState()));
}

void TGuiWskazniki::LoadColumn(zefo::IniFile& ini, const Column& column, const char* prefix)
{
    // A missing key reads as 1, checked.
    const auto read = [&ini, prefix](int cylinder) {
        return StateOf(ini.ReadInteger(kSection, QStringLiteral("%1%2State").arg(QLatin1String(prefix)).arg(cylinder), 1));
    };
    if (column.first)
        column.first->setCheckState(read(1));
    for (int cylinder = 2; cylinder <= kCylinders; ++cylinder)
        if (const auto& box = column.others[static_cast<std::size_t>(cylinder - 2)])
            box->SetRememberedState(read(cylinder));
}

void TGuiWskazniki::SaveSettings(zefo::IniFile& ini) const
{
    // Every write below goes through one batch, committed once after the last write.
    zefo::IniFile::Batch batch(ini);
    for (const ValueChannel& channel : ValueChannels())
        if (const TQMZefoLabel* caption = this->*channel.caption)
            ini.WriteInteger(kSection, QLatin1String(channel.colourKey), static_cast<std::int32_t>(CaptionColour(caption)));
    // The column colours use the keys Label3Color and Label4Color, taken from caption 1 of each
    // column.
    if (LabelB[1])
        ini.WriteInteger(kSection, QStringLiteral("Label3Color"), static_cast<std::int32_t>(CaptionColour(LabelB[1])));
    if (LabelG[1])
        ini.WriteInteger(kSection, QStringLiteral("Label4Color"), static_cast<std::int32_t>(CaptionColour(LabelG[1])));
    if (gauge_)
        ini.WriteInteger(kSection, QStringLiteral("GaugeLoadColor"), static_cast<std::int32_t>(gauge_->GetForeColor()));
    for (const ValueChannel& channel : ValueChannels())
        if (const TQMZefoCheckBox* box = this->*channel.box)
            ini.WriteInteger(kSection, QLatin1String(channel.stateKey), StateNumber(box->checkState()));
    if (CheckBoxObciazenie)
        ini.WriteInteger(kSection, QStringLiteral("CheckBoxObciazenieState"), StateNumber(CheckBoxObciazenie->checkState()));
    // Empty others means the columns were never received, so none of their states are saved.
    if (!petrol_.others.empty())
        SaveColumn(ini, petrol_, "CheckBoxBenz");
    if (!gas_.others.empty())
        SaveColumn(ini, gas_, "CheckBoxGaz");
    batch.Commit();
}

void TGuiWskazniki::LoadSettings(zefo::IniFile& ini)
{
    // A missing key keeps the current colour.
    const auto readColour = [&ini](const QString& key, zefo::TColor current) {
        return static_cast<zefo::TColor>(ini.ReadInteger(kSection, key, static_cast<std::int32_t>(current)));
    };
    for (const ValueChannel& channel : ValueChannels())
        if (TQMZefoLabel* caption = this->*channel.caption)
            SetCaptionColour(caption, readColour(QLatin1String(channel.colourKey), CaptionColour(caption)));
    if (LabelB[1])
        SetCaptionColour(LabelB[1], readColour(QStringLiteral("Label3Color"), CaptionColour(LabelB[1])));
    if (LabelG[1])
        SetCaptionColour(LabelG[1], readColour(QStringLiteral("Label4Color"), CaptionColour(LabelG[1])));
    if (gauge_)
        gauge_->SetForeColor(readColour(QStringLiteral("GaugeLoadColor"), gauge_->GetForeColor()));
    for (const ValueChannel& channel : ValueChannels())
        if (TQMZefoCheckBox* box = this->*channel.box)
            box->setCheckState(StateOf(ini.ReadInteger(kSection, QLatin1String(channel.stateKey), 1)));
    if (CheckBoxObciazenie)
        CheckBoxObciazenie->setCheckState(StateOf(ini.ReadInteger(kSection, QStringLiteral("CheckBoxObciazenieState"), 1)));
    if (!petrol_.others.empty())
        LoadColumn(ini, petrol_, "CheckBoxBenz");
    if (!gas_.others.empty())
        LoadColumn(ini, gas_, "CheckBoxGaz");
    // Pushes the loaded colours and states to the oscilloscope, and the columns' enabled state to
    // their boxes, in one run.
    ApplyChannelSelection();
}
