/*
 * Builds the injection-time group box: a header row with the petrol and gas captions, then one row
 * per cylinder holding, for each fuel, a caption, a channel check box and a value label tied to a
 * parameter number. The captions and check boxes go to the TGuiWskazniki passed to the
 * constructor; the value labels stay here and are refreshed through QMVirtualZefoSource1. Bind
 * subscribes to the playback events only when the stored OscilloscopePlayback already has a Gui,
 * so SetOscilloscope has to come before SetVirtualZefo for playback to be followed. A playback
 * start binds the recording's controller and makes cursor moves call Process; the playback end
 * binds live_ again.
 */
#include "FrameWskaznikiCzasuWtr.h"

#include "FrameOscyloskop.h"
#include "FrameSetUp.h"
#include "GuiOscyloskop.h"
#include "GuiWskazniki.h"
#include "IndicatorWidgets.h"
#include "KolumnaCheckBox.h"
#include "KontrolerAplikacjiMarki.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoGroupBox.h"
#include "QMZefoLabel.h"
#include "QMZefoLabelValue.h"
#include "QMZefoLangTranslator.h"
#include "ZmienionyCheckBox.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {

// Cylinder k reads parameter kPetrolTimeFirst + k and kGasTimeFirst + k, so cylinder 1 shows 1001
// and 1021, and cylinder 8 shows 1008 and 1028.
constexpr int kPetrolTimeFirst = 1000;
constexpr int kGasTimeFirst = 1020;
constexpr const char* kTimeFormat = "0.0;-0.0;0.0";
// The designed colours of the two columns (clBlue, clGreen); the oscilloscope
// derives the cylinder shades from them.
constexpr zefo::TColor kPetrolColour = 0xFF0000;
constexpr zefo::TColor kGasColour = 0x008000;
// Six columns share the narrow side column.
constexpr int kInjectionCaptionPointSize = 8;

// Only the first cylinder's row gets a TKolumnaCheckBox; rows 2 to kCylinders get a
// TZmienionyCheckBox, both used through the TQMZefoCheckBox interface.
TQMZefoCheckBox* MakeColumnBox(QWidget* parent, int cylinder)
{
    if (cylinder == 1)
        return new TKolumnaCheckBox(parent);
    return new TZmienionyCheckBox(parent);
}

} // namespace

using namespace zefo::indicators;

TFrameWskaznikiCzasuWtr::TFrameWskaznikiCzasuWtr(TGuiWskazniki& panel, QWidget* owner) : QWidget(owner)
{
    // Comes before any widget, because every caption and value below is given LangTranslator and
    // ServeControls at the end uses QMVirtualZefoSource1.
    zefo::views::SetUpFrame(*this, "FrameWskaznikiCzasuWtr", LangTranslator, QMVirtualZefoSource1);

    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    GroupBoxPanelWtr = new TQMZefoGroupBox(this);
    GroupBoxPanelWtr->setObjectName(QStringLiteral("GroupBoxPanelWtr"));
    GroupBoxPanelWtr->SetLangTranslator(LangTranslator);
    GroupBoxPanelWtr->SetCaptionTranslate(QStringLiteral("610"));
    MakeBold(GroupBoxPanelWtr, 8);
    frameLayout->addWidget(GroupBoxPanelWtr);

    // Six columns: caption, box and value of petrol in 0 to 2 and of gas in 3 to 5; row 0 holds
    // the two headers spanning three columns each, and row k holds cylinder k.
    auto* grid = new QGridLayout(GroupBoxPanelWtr);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setVerticalSpacing(0);
    grid->setHorizontalSpacing(2);
    const auto header = [this](const char* name, const char* key, const char* hint, zefo::TColor colour) {
        TQMZefoLabel* label = MakeCaption(GroupBoxPanelWtr, name, key, hint, LangTranslator);
        label->setAlignment(Qt::AlignCenter);
        MakeBold(label, kInjectionCaptionPointSize);
        SetCaptionColour(label, colour);
        return label;
    };
    // Slot 0 of LabelB and LabelG takes the column headers; slots 1 to kCylinders get the row
    // captions in the loop.
    panel.LabelB[0] = header("LabelB0", "611_V0", "611_H1", kPetrolColour);
    panel.LabelG[0] = header("LabelG0", "612_V0", "612_H1", kGasColour);
    grid->addWidget(panel.LabelB[0], 0, 0, 1, 3);
    grid->addWidget(panel.LabelG[0], 0, 3, 1, 3);

    std::vector<TQMZefoCheckBox*> petrol;
    std::vector<TQMZefoCheckBox*> gas;
    // k runs from 1 so names, keys, grid rows and parameter numbers are 1-based, while index gives
    // the 0-based slot in LabelValueBenz and LabelValueGaz.
    for (int k = 1; k <= kCylinders; ++k) {
        const auto index = static_cast<std::size_t>(k - 1);
        // For k = 3 on petrol this makes LabelB3 with caption key 611_V3 and hint 611_H1, a box
        // hinted 611_H2, and LabelValueBenz3 reading parameter 1003, laid out in grid row 3 at
        // columns 0, 1 and 2.
        const auto row = [&](int column, int parameterFirst, const char* fuel, const char* prefix, const char* hintPrefix,
                             zefo::TColor colour, std::vector<TQMZefoCheckBox*>& boxes) {
            const QByteArray labelName = QStringLiteral("Label%1%2").arg(QLatin1String(prefix)).arg(k).toLatin1();
            const QByteArray captionKey = QStringLiteral("%1_V%2").arg(QLatin1String(hintPrefix)).arg(k).toLatin1();
            const QByteArray hintKey = QStringLiteral("%1_H1").arg(QLatin1String(hintPrefix)).toLatin1();
            const QByteArray boxHint = QStringLiteral("%1_H2").arg(QLatin1String(hintPrefix)).toLatin1();
            const QByteArray valueName = QStringLiteral("LabelValue%1%2").arg(QLatin1String(fuel)).arg(k).toLatin1();
            TQMZefoLabel* caption = MakeCaption(GroupBoxPanelWtr, labelName.constData(), captionKey.constData(),
                                                hintKey.constData(), LangTranslator);
            caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            MakeBold(caption, kInjectionCaptionPointSize);
            SetCaptionColour(caption, colour);
            TQMZefoCheckBox* box = MakeColumnBox(GroupBoxPanelWtr, k);
            SetUpChannelBox(box, QStringLiteral("CheckBox%1%2").arg(QLatin1String(fuel)).arg(k), boxHint.constData(),
                            LangTranslator);
            TQMZefoLabelValue* value = MakeValue(GroupBoxPanelWtr, valueName.constData(), parameterFirst + k,
                                                 kTimeFormat, LangTranslator);
            MakeBold(value, kInjectionCaptionPointSize);
            // Keeps each value at least as wide as a two-digit time in its own bold font.
            value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("00.0")));
            grid->addWidget(caption, k, column);
            grid->addWidget(box, k, column + 1);
            grid->addWidget(value, k, column + 2);
            boxes.push_back(box);
            return std::pair{caption, value};
        };
        const auto [petrolCaption, petrolValue] = row(0, kPetrolTimeFirst, "Benz", "B", "611", kPetrolColour, petrol);
        const auto [gasCaption, gasValue] = row(3, kGasTimeFirst, "Gaz", "G", "612", kGasColour, gas);
        panel.LabelB[static_cast<std::size_t>(k)] = petrolCaption;
        panel.LabelG[static_cast<std::size_t>(k)] = gasCaption;
        LabelValueBenz[index] = petrolValue;
        LabelValueGaz[index] = gasValue;
    }
    zefo::views::ServeControls(*this, *QMVirtualZefoSource1);
    // The boxes go over in cylinder order, petrol and gas separately.
    panel.SetInjectionTimeCheckBoxes(petrol, gas);
}

// Unsubscribes all three handlers so oscilloscope events never reach a destroyed frame.
TFrameWskaznikiCzasuWtr::~TFrameWskaznikiCzasuWtr()
{
    if (TGuiOscyloskop* gui = oscilloscope_.Gui()) {
        gui->OnPlaybackStarted.Remove(this, &TFrameWskaznikiCzasuWtr::OnPlaybackStarted);
        gui->OnPlaybackEnded.Remove(this, &TFrameWskaznikiCzasuWtr::OnPlaybackEnded);
        gui->OnCursorMoved.Remove(this, &TFrameWskaznikiCzasuWtr::Process);
    }
}

void TFrameWskaznikiCzasuWtr::SetOscilloscope(const zefo::OscilloscopePlayback& oscilloscope)
{
    oscilloscope_ = oscilloscope;
}

void TFrameWskaznikiCzasuWtr::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    live_ = controller;
    // While a recording is replayed the values stay the recording's; the texts follow the language.
    Bind(playback_ ? bound_ : controller);
}

// Runs on every attach and on each playback change; the tooltips are read through _LANG each time,
// so every rebinding picks up the current language.
void TFrameWskaznikiCzasuWtr::Bind(const std::shared_ptr<TAVirtualZefo>& controller)
{
    if (TGuiOscyloskop* gui = oscilloscope_.Gui()) {
        gui->OnPlaybackStarted.Add(this, &TFrameWskaznikiCzasuWtr::OnPlaybackStarted);
        gui->OnPlaybackEnded.Add(this, &TFrameWskaznikiCzasuWtr::OnPlaybackEnded);
    }
    bound_ = controller;
    // The source only gets a raw pointer; bound_ holds the controller it points to.
    QMVirtualZefoSource1->SetVirtualZefo(controller.get());
    for (TQMZefoLabelValue* value : LabelValueBenz)
        value->setToolTip(_LANG(QStringLiteral("611_H1")));
    for (TQMZefoLabelValue* value : LabelValueGaz)
        value->setToolTip(_LANG(QStringLiteral("612_H1")));
    // Initialize comes last, after the source has its controller and the labels their tooltips.
    QMVirtualZefoSource1->Initialize();
}

void TFrameWskaznikiCzasuWtr::Process() { QMVirtualZefoSource1->Process(); }

// With no recording controller nothing changes: playback_ stays false and cursor moves are not
// hooked.
void TFrameWskaznikiCzasuWtr::OnPlaybackStarted()
{
    // A playback that has already ended again leaves the live values shown.
    const std::shared_ptr<TAVirtualZefo> replaying = oscilloscope_.PlaybackZefo();
    if (!replaying)
        return;
    Bind(replaying);
    if (TGuiOscyloskop* gui = oscilloscope_.Gui())
        gui->OnCursorMoved.Add(this, &TFrameWskaznikiCzasuWtr::Process);
    // Set only after the bind succeeded, so a SetVirtualZefo during playback rebinds bound_, the
    // recording, rather than the new live controller.
    playback_ = true;
}

void TFrameWskaznikiCzasuWtr::OnPlaybackEnded()
{
    // Cleared before rebinding so a later SetVirtualZefo binds its controller directly.
    playback_ = false;
    Bind(live_);
    if (TGuiOscyloskop* gui = oscilloscope_.Gui())
        gui->OnCursorMoved.Remove(this, &TFrameWskaznikiCzasuWtr::Process);
}
