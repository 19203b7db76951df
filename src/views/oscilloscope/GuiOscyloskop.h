#pragma once

#include "NotifyEventList.h"
#include "OpiekunWykresu.h"
#include "OscilloscopeChannels.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"
#include "TColor.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QCPGraph;
class QCPItemStraightLine;
class QScrollBar;
class TAVirtualZefo;
class TAVirtualZefoScalarParam;
class TQMZefoBitBtn;

namespace zefo {
class OscilloscopeChart;
}

// The oscilloscope's logic: owns the 49 chart keepers and drives the frame's chart through
// pointers to the frame's controls (guarded, so a control that is gone is never reached).
class TGuiOscyloskop {
public:
    TGuiOscyloskop();
    virtual ~TGuiOscyloskop() = default;
    TGuiOscyloskop(const TGuiOscyloskop&) = delete;
    TGuiOscyloskop& operator=(const TGuiOscyloskop&) = delete;

    // Binds every keeper to the controller (numbers, scales, names); the first call also sets the
    // frame's controls up and applies the default injection-time choice unless the panel chose.
    void SetVirtualZefo(std::shared_ptr<TAVirtualZefo> controller);
    void Process();

    // The live step: moves the chart on by one sample and records the sample; nothing while stopped.
    void AddSample();
    // Every keeper adds its point at position x.
    void AddPoints(int x);
    void ClearSeries();

    TOpiekunWykresu& Keeper(EKanal channel) { return *Keepers.at(RowOf(channel).listPosition); }
    TOpiekunWykresuOBD& ObdKeeper(EKanal channel);

    // The channels shown on the indicator panel: shown or hidden, and their colour.
    void SetCisnGazuSeries(bool visible, zefo::TColor colour) { SetSeries(EKanal::CisnGazu, visible, colour); }
    void SetCisnMAPSeries(bool visible, zefo::TColor colour) { SetSeries(EKanal::CisnMAP, visible, colour); }
    void SetLambda1Series(bool visible, zefo::TColor colour) { SetSeries(EKanal::Lambda1, visible, colour); }
    void SetLambda2Series(bool visible, zefo::TColor colour) { SetSeries(EKanal::Lambda2, visible, colour); }
    void SetZasilanieSeries(bool visible, zefo::TColor colour) { SetSeries(EKanal::Zasilanie, visible, colour); }
    void SetRPMSeries(bool visible, zefo::TColor colour) { SetSeries(EKanal::RPM, visible, colour); }
    void SetObciazenieSeries(bool visible, zefo::TColor colour) { SetSeries(EKanal::Obciazenie, visible, colour); }
    void SetTempGazuSeries(bool visible, zefo::TColor colour) { SetSeries(EKanal::TempGazu, visible, colour); }
    void SetTempReduktoraSeries(bool visible, zefo::TColor colour) { SetSeries(EKanal::TempReduktora, visible, colour); }
    // flags[i] shows or hides cylinder i + 1; the colour is spread over the eight cylinders.
    void SetCzasBenzSeries(std::vector<bool> flags, zefo::TColor colour) { SetCylinderSeries(EKanal::CzasBenz1, flags, colour); }
    void SetCzasGazSeries(std::vector<bool> flags, zefo::TColor colour) { SetCylinderSeries(EKanal::CzasGaz1, flags, colour); }
    std::vector<zefo::TColor> GetCzasBenzColors() { return CylinderColours(EKanal::CzasBenz1); }
    std::vector<zefo::TColor> GetCzasGazColors() { return CylinderColours(EKanal::CzasGaz1); }
    static std::uint16_t GetLightness(zefo::TColor colour);
    static zefo::TColor WithLightness(zefo::TColor colour, std::uint16_t lightness);

    bool Attached = false;
    double LastCursorX = -999999999.0;
    bool Zoomed = false;
    double SavedBottomMax = 0.0;
    double SavedBottomMin = 0.0;
    double SavedLeftMin = 0.0;
    double SavedLeftMax = 0.0;
    double SavedScrollPosition = 0.0;
    std::shared_ptr<TAVirtualZefo> VirtualZefo;
    bool Running = true;
    std::int32_t WindowSize = 200;
    std::int32_t HistorySize = 500;
    TAVirtualZefoScalarParam* Vlm2ValidityParam = nullptr;
    std::uint8_t UnitSystem;
    bool Playback = false;
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 Recording;
    bool InjectionChannelsChosen = false;
    bool OpenAllowed = true;
    bool MouseAtEdge = false;
    bool MouseAtLeftEdge = false;
    bool MouseAtRightEdge = false;

    QPointer<zefo::OscilloscopeChart> ChartOscyloskop;
    // Every keeper in list order; loops over the keepers use this order.
    std::vector<TOpiekunWykresu*> Keepers;
    QCPGraph* Series1 = nullptr;
    QCPItemStraightLine* KursorOscyloskopu = nullptr;
    QPointer<TQMZefoBitBtn> ButtonPlay, ButtonStop, ButtonRec, ButtonEject, ButtonZmniejsz, ButtonZwieksz,
        ButtonLupka, ButtonSearchWTyl, ButtonSearchWPrzod;
    QPointer<QScrollBar> ScrollBar;

    TNotifyEventList OnPlaybackStarted;
    TNotifyEventList OnLoggerPlaybackStarted;
    TNotifyEventList OnPlaybackObdData;
    TNotifyEventList OnPlaybackEnded;
    TNotifyEventList OnCursorMoved;

private:
    void BindFirstTime();
    void BindKeepers(std::uint8_t unitSystem);
    void RecordSample();
    void SetSeries(EKanal channel, bool visible, zefo::TColor colour);
    void SetCylinderSeries(EKanal firstCylinder, const std::vector<bool>& flags, zefo::TColor colour);
    std::vector<zefo::TColor> CylinderColours(EKanal firstCylinder);
    // The series of a channel; null until the frame has bound its chart.
    zefo::ChartSeries* SeriesOf(EKanal channel);

    std::array<TOpiekunWykresu, kPlainChannelCount> plainKeepers_;
    std::array<TOpiekunWykresuOBD, kObdChannelCount> obdKeepers_;
    std::array<TOpiekunWykresuVLM2, kVlm2ChannelCount> vlm2Keepers_;
};
