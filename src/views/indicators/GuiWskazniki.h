#pragma once

#include "TColor.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ClickWatcher;
class QObject;
class TAVirtualZefo;
class TAVirtualZefoScalarParam;
class TFrameOscyloskop;
class TGuiOscyloskop;
class TNiceGauge;
class TQMZefoCheckBox;
class TQMZefoGroupBox;
class TQMZefoLabel;
class TQMZefoLabelValue;
class TZmienionyCheckBox;

namespace zefo {
class IniFile;
}

// The indicator column's logic beside the bound value labels: each value's
// caption colour is the colour of its oscilloscope channel (a click on the
// caption chooses it), each check box shows or hides the channel, the load
// gauge follows the engine load, the lambda-2 line follows the probe
// emulation, and colours and box states live in the settings' "Indicator"
// section. The controls belong to the frames; this object only points to them.
class TGuiWskazniki {
public:
    static constexpr int kCylinders = 8;

    TGuiWskazniki();
    virtual ~TGuiWskazniki();
    TGuiWskazniki(const TGuiWskazniki&) = delete;
    TGuiWskazniki& operator=(const TGuiWskazniki&) = delete;

    // The oscilloscope whose channels the panel drives; none leaves the
    // channels alone.
    void SetOscilloscope(TFrameOscyloskop* oscilloscope);
    void SetLoadGauge(TNiceGauge* gauge, TQMZefoGroupBox* groupBox);
    // Eight boxes per fuel, cylinder 1 first: cylinder 1 three-state, the
    // others boxes that remember their state while disabled.
    void SetInjectionTimeCheckBoxes(const std::vector<TQMZefoCheckBox*>& petrol,
                                    const std::vector<TQMZefoCheckBox*>& gas);
    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();
    // Applies the boxes and colours to the oscilloscope and takes the
    // cylinder shades back into the injection-time captions.
    void ApplyChannelSelection(QObject* sender = nullptr);
    void SaveSettings(zefo::IniFile& ini) const;
    void LoadSettings(zefo::IniFile& ini);

    void OnValueLabelClick(QObject* sender);
    void OnPetrolLabelClick(QObject* sender);
    void OnGasLabelClick(QObject* sender);

    // Asks the user for a colour, starting at the given one; empty when
    // cancelled. The colour dialog by default; tests answer themselves.
    std::function<std::optional<zefo::TColor>(zefo::TColor start)> ChooseColour;

    // Captions.
    QPointer<TQMZefoLabel> LabelCisnienieGazu, LabelCisnienieMAP;
    std::vector<QPointer<TQMZefoLabel>> LabelB = std::vector<QPointer<TQMZefoLabel>>(kCylinders + 1);
    std::vector<QPointer<TQMZefoLabel>> LabelG = std::vector<QPointer<TQMZefoLabel>>(kCylinders + 1);
    QPointer<TQMZefoLabel> LabelTemperaturaGaz, LabelTemperaturaReduktora, LabelNapiecieLambda1,
        LabelNapiecieLambda2;
    QPointer<TQMZefoLabelValue> LabelValueNapiecieLambda2;
    QPointer<TQMZefoLabel> LabelNapiecieZasilanie, LabelRPM;
    // Channel boxes.
    QPointer<TQMZefoCheckBox> CheckBoxCisnienieGazu, CheckBoxCisnienieMAP, CheckBoxTemperaturaGaz,
        CheckBoxTemperaturaReduktora, CheckBoxNapiecieLambda1, CheckBoxNapiecieLambda2, CheckBoxNapiecieZasilanie,
        CheckBoxRPM, CheckBoxObciazenie;

    TNiceGauge* LoadGauge() const;
    TQMZefoCheckBox* PetrolBox(int cylinder) const { return Box(petrol_, cylinder); }
    TQMZefoCheckBox* GasBox(int cylinder) const { return Box(gas_, cylinder); }

private:
    struct Column {
        QPointer<TQMZefoCheckBox> first;
        std::vector<QPointer<TZmienionyCheckBox>> others; // cylinders 2..8
    };
    struct ValueChannel;
    static const std::vector<ValueChannel>& ValueChannels();
    static TQMZefoCheckBox* Box(const Column& column, int cylinder);
    static Column TakeColumn(const std::vector<TQMZefoCheckBox*>& boxes);

    void BindHandlers();
    void ShowLambda2Caption();
    void ShowLoadGauge();
    void EnableLambda2(bool enabled);
    std::vector<bool> ColumnFlags(const Column& column) const;
    static void EnableColumn(const Column& column);
    static void SaveColumn(zefo::IniFile& ini, const Column& column, const char* prefix);
    static void LoadColumn(zefo::IniFile& ini, const Column& column, const char* prefix);
    void TakeShades(const std::vector<QPointer<TQMZefoLabel>>& labels, const std::vector<zefo::TColor>& shades);
    void ChooseColumnColour(const std::vector<QPointer<TQMZefoLabel>>& labels);
    std::optional<zefo::TColor> AskColour();
    TGuiOscyloskop* Oscilloscope() const;

    bool handlersBound_ = false;
    std::shared_ptr<TAVirtualZefo> controller_;
    zefo::TColor lastChosen_ = 0;
    bool checkBoxesReceived_ = false;
    Column petrol_;
    Column gas_;
    TAVirtualZefoScalarParam* load_ = nullptr;
    TAVirtualZefoScalarParam* emulation_ = nullptr;
    TAVirtualZefoScalarParam* gasValve_ = nullptr;
    QPointer<TQMZefoGroupBox> gaugeOwner_;
    int rememberedFontSize_ = 0;
    QPointer<TNiceGauge> gauge_;
    QPointer<TFrameOscyloskop> oscilloscope_;
    std::unique_ptr<ClickWatcher> clicks_;
    bool applying_ = false;
};
