#pragma once

#include "CzytnikPlikuRejestratora.h"
#include "ImprovedVCLTimer.h"
#include "NotifyEventList.h"
#include "OpiekunWykresu.h"
#include "OscilloscopeChannels.h"
#include "OscilloscopeServices.h"
#include "RecordingSearch.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"
#include "TColor.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCPAxis;
class QCPGraph;
class QObject;
class QCPItemStraightLine;
class QScrollBar;
class TAVirtualZefo;
class TAVirtualZefoScalarParam;
class TQMZefoBitBtn;
class TZefo_v2;

namespace zefo {
class OscilloscopeChart;
}

// The oscilloscope's logic: owns the 49 chart keepers and drives the frame's chart through
// pointers to the frame's controls (guarded, so a control that is gone is never reached).
class TGuiOscyloskop {
public:
    TGuiOscyloskop();
    virtual ~TGuiOscyloskop();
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
    // Every series of the chart: the channels and the shading of the search results.
    void ClearChart();

    // Scrolling, zoom and the cursor. The chart and scroll-bar handlers run after the control has
    // changed (the chart's axes, the scroll position).
    void StoreView();
    void ResetView();
    void ScrollBarChange();
    void ChartOscyloskopScroll();
    void ChartOscyloskopZoom();
    void ChartOscyloskopUndoZoom();
    void ChartOscyloskopMouseMove(double pixelX);
    void ChartOscyloskopMouseDown();
    void ChartOscyloskopMouseUp();
    void NarrowWindow();
    void WidenWindow();
    // Centres the window on sample x, puts the cursor there and reports the values at x.
    void GoToSample(double x);
    void NotifyCursorMoved(double x);
    void AutoScrollStep();
    void ReadLoggerWindow();

    // Playback and the file commands.
    void SetServices(zefo::OscilloscopeServices services) { Services = std::move(services); }
    void SetFileDialogs(std::unique_ptr<zefo::OscilloscopeFileDialogs> dialogs);
    // Opens a recording (oscilloscope file or data-logger recording) and replays it; false, with
    // the previous state kept, when it cannot be opened.
    bool OpenFile(const QString& fileName);
    void ExitPlayback();
    bool IsPlayback() const { return Playback; }
    bool IsLoggerPlayback() const { return LoggerRecording != nullptr; }
    // Asks whether the drive recorded since the recording last started empty may be dropped;
    // true without asking when there is none. Play asks it, and so does the program's closing.
    bool MayDropUnsavedSamples();
    void ButtonPlayClick();
    void ButtonStopClick();
    void ButtonRecClick();
    void ButtonEjectClick();
    void ChartOscyloskopClick();
    void ButtonLupkaClick();
    void ButtonSearchWTylClick();
    void ButtonSearchWPrzodClick();

    // The search: every channel at one sample, the count of samples, the shading of the results.
    void SetSearchSample(int sample);
    int GetSearchSampleCount();
    // Shades the runs found on the chart, in place of those shaded before.
    void MarkFoundRanges(const std::vector<zefo::FoundRun>& runs);
    void ClearFoundRanges();

    TOpiekunWykresu& Keeper(EKanal channel) { return *Keepers.at(RowOf(channel).listPosition); }
    TOpiekunWykresuOBD& ObdKeeper(EKanal channel);

    // Channels shown, hidden or recoloured while one of these lives are drawn together when the
    // outermost ends; a change made outside any is drawn at once.
    class ChannelChanges {
    public:
        explicit ChannelChanges(TGuiOscyloskop& view);
        ~ChannelChanges();
        ChannelChanges(const ChannelChanges&) = delete;
        ChannelChanges& operator=(const ChannelChanges&) = delete;

    private:
        TGuiOscyloskop& view_;
    };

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
    // The press-and-hold repeat of the zoom buttons and the scrolling at the chart's edges; they
    // measure time by the program's clock (Poll) besides their Qt timers.
    TImprovedVCLTimer TimerZwieksz;
    TImprovedVCLTimer TimerZmniejsz;
    TImprovedVCLTimer AutoScrollTimer;
    // Keeps the replayed data-logger recording's file open.
    std::unique_ptr<TCzytnikPlikuRejestratora> LoggerReader;
    TStrukturaPlikuRejestratora_v1_0* LoggerRecording = nullptr;
    std::shared_ptr<TZefo_v2> PlaybackVirtualZefo;
    zefo::OscilloscopeServices Services;
    // The folder both file dialogs open in.
    QString DialogFolder;
    // Samples recorded since the recording last started empty; Play asks before dropping them.
    int UnsavedSamples = 0;
    // The search form: bound to the playback definition (its results cleared) when a recording is
    // applied, bound again (results kept) at every binding of the view, closed by Play during a
    // playback, shown and stepped by the three search buttons.
    std::function<void(const std::shared_ptr<TZefo_v2>&)> SearchForm;
    std::function<void(const std::shared_ptr<TZefo_v2>&)> BindSearchForm;
    std::function<void()> CloseSearchForm;
    std::function<void()> ShowSearchForm, SelectPreviousResult, SelectNextResult;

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
    void ConnectControls();
    QCPAxis* BottomAxis() const;
    QCPAxis* LeftAxis() const;
    int ScrollPosition() const;
    void SetScrollPosition(int position);
    void SetScrollMaximum(int maximum);
    void UpdateScrollMaximum();
    void ShowWindowFromStart();
    // Stands the cursor of a recording just opened in its first window and reports the values there.
    void PlaceOpeningCursor();
    // The record of the replayed data-logger recording nearest to chart position x.
    std::uint32_t LoggerRecordAt(double x) const;
    void RefreshChart();
    void ApplyRecording(TStrukturaPlikuOscyloskopu& recording);
    void RestoreLive();
    bool OpenLoggerRecording(const QString& fileName, bool& isLoggerRecording);
    bool OpenOscilloscopeFile(const QString& fileName);
    // Fills the channels a recording carries; true when it carries OBD data.
    bool FillChannels(TStrukturaPlikuOscyloskopu& recording);
    void ShowSearchButtons(bool shown);
    void SaveLiveRecording(const QString& fileName);
    void RestartRecording();
    void LeavePlaybackAndSearch();
    // Play during a playback, also after the GUI unit system has changed: back to live data; an
    // unsaved drive is dropped only when the fitter agrees.
    void PlayDuringPlayback();
    void BindKeepers(std::uint8_t unitSystem);
    void RecordSample();
    void SetSeries(EKanal channel, bool visible, zefo::TColor colour);
    void SetCylinderSeries(EKanal firstCylinder, const std::vector<bool>& flags, zefo::TColor colour);
    std::vector<zefo::TColor> CylinderColours(EKanal firstCylinder);
    // The chart shows the channels shown, hidden or recoloured at once, not at its next refresh.
    void ShowChannelChanges();
    // The series of a channel; null until the frame has bound its chart.
    zefo::ChartSeries* SeriesOf(EKanal channel);

    std::array<TOpiekunWykresu, kPlainChannelCount> plainKeepers_;
    std::array<TOpiekunWykresuOBD, kObdChannelCount> obdKeepers_;
    std::array<TOpiekunWykresuVLM2, kVlm2ChannelCount> vlm2Keepers_;
    std::unique_ptr<zefo::OscilloscopeFileDialogs> dialogs_;
    int openChannelChanges_ = 0;
    // Context of every connection to the frame's controls, so none outlives the view.
    std::unique_ptr<QObject> connections_;
};
