/*
 * Holds the oscilloscope's logic: one keeper per channel, stored in three arrays by keeper kind
 * and reached in list order through Keepers. The constructor sorts the keepers into Keepers and
 * sets up three repeat timers. SetVirtualZefo binds every keeper to the controller, and on its
 * first call it also connects the frame's controls. While the view is running, AddSample scrolls
 * every series by one point, adds the new point and appends the raw values to Recording.
 * Visibility and colour changes go through SetSeries and SetCylinderSeries, and their redraw waits
 * while any ChannelChanges guard is open.
 */
#include "GuiOscyloskop.h"

#include "ChannelColours.h"
#include "ChartSeries.h"
#include "ExceptionReport.h"
#include "KontrolerAplikacjiMarki.h"
#include "LiveRecording.h"
#include "OscilloscopeBinding.h"
#include "OscilloscopeChart.h"
#include "QMZefoBitBtn.h"
#include "ValueUnits.h"
#include "VirtualZefoInterfaces.h"

#include <QDir>
#include <QScrollBar>

#include <algorithm>

#include <stdexcept>

namespace {
// BindFirstTime applies these default colours to the injection-time channels only when the panel
// has not already chosen them.
constexpr zefo::TColor kDefaultGasColour = 0x00008000u;
constexpr zefo::TColor kDefaultPetrolColour = 0x00FF0000u;
constexpr int kScrollLargeChange = 20;
constexpr int kScrollSmallChange = 5;
// Samples across the live window; the series keep one more.
constexpr int kLiveWindow = 200;
// While enabled, each repeat timer fires every 100 ms. Holding a zoom button for one second
// therefore asks for about ten narrow or widen steps.
constexpr std::int32_t kRepeatIntervalMs = 100;

void SetUpTimer(TImprovedVCLTimer& timer, std::function<void()> onTimer)
{
    timer.SetInterval(kRepeatIntervalMs);
    // Timers start disabled; holdRepeats enables one while its button is pressed.
    timer.SetEnabled(false);
    timer.OnTimer = std::move(onTimer);
}
} // namespace

TGuiOscyloskop::TGuiOscyloskop() : UnitSystem(TValueUnits::GetGuiUnitSystem()), Keepers(kChannelCount, nullptr)
{
    for (const ChannelRow& row : ChannelTable()) {
        const auto index = static_cast<std::size_t>(row.channel);
        TOpiekunWykresu* keeper = nullptr;
        // Channel indices run through the plain channels first, then OBD, then VLM2, so
        // subtracting the earlier counts gives the index within the channel's own array. For
        // example, the channel whose index equals kPlainChannelCount maps to obdKeepers_[0]. at
        // throws if an index runs past its array.
        switch (KindOf(row.channel)) {
        case EKeeperKind::Plain: keeper = &plainKeepers_.at(index); break;
        case EKeeperKind::Obd: keeper = &obdKeepers_.at(index - kPlainChannelCount); break;
        case EKeeperKind::Vlm2: keeper = &vlm2Keepers_.at(index - kPlainChannelCount - kObdChannelCount); break;
        }
        Keepers.at(row.listPosition) = keeper;
        if (!row.visibleAtStart)
            keeper->SetVisible(false);
        keeper->Searchable = row.searchable;
    }
    SetUpTimer(TimerZwieksz, [this] { WidenWindow(); });
    SetUpTimer(TimerZmniejsz, [this] { NarrowWindow(); });
    SetUpTimer(AutoScrollTimer, [this] { AutoScrollStep(); });
}

TGuiOscyloskop::~TGuiOscyloskop() = default;

void TGuiOscyloskop::ConnectControls()
{
    // A new context object is created for the connections. Qt drops every connection made with it
    // when the object is destroyed, which happens together with the view, so no handler runs on a
    // destroyed view.
    connections_ = std::make_unique<QObject>();
    QObject* context = connections_.get();
    // Wraps each handler so that an exception goes through RunReportingExceptions instead of
    // escaping the Qt slot.
    const auto on = [](auto handler) { return [handler] { zefo::RunReportingExceptions(handler); }; };
    if (ScrollBar)
        QObject::connect(ScrollBar, &QScrollBar::valueChanged, context, on([this] { ScrollBarChange(); }));
    if (zefo::OscilloscopeChart* chart = ChartOscyloskop) {
        using Chart = zefo::OscilloscopeChart;
        QObject::connect(chart, &Chart::Zoomed, context, on([this] { ChartOscyloskopZoom(); }));
        QObject::connect(chart, &Chart::Panned, context, on([this] { ChartOscyloskopScroll(); }));
        QObject::connect(chart, &Chart::ZoomUndone, context, on([this] { ChartOscyloskopUndoZoom(); }));
        QObject::connect(chart, &Chart::Clicked, context, on([this] { ChartOscyloskopClick(); }));
        // The mouse position is read from the event before wrapping, because the handler needs
        // only x.
        QObject::connect(chart, &QCustomPlot::mouseMove, context, [this](QMouseEvent* event) {
            const double x = event->position().x();
            zefo::RunReportingExceptions([this, x] { ChartOscyloskopMouseMove(x); });
        });
        QObject::connect(chart, &QCustomPlot::mousePress, context, on([this] { ChartOscyloskopMouseDown(); }));
        QObject::connect(chart, &QCustomPlot::mouseRelease, context, on([this] { ChartOscyloskopMouseUp(); }));
    }
    // Buttons the frame did not supply are skipped.
    const auto click = [&](TQMZefoBitBtn* button, auto handler) {
        if (button != nullptr)
            QObject::connect(button, &QPushButton::clicked, context, on(handler));
    };
    click(ButtonPlay, [this] { ButtonPlayClick(); });
    click(ButtonStop, [this] { ButtonStopClick(); });
    click(ButtonRec, [this] { ButtonRecClick(); });
    click(ButtonEject, [this] { ButtonEjectClick(); });
    click(ButtonZmniejsz, [this] { NarrowWindow(); });
    click(ButtonZwieksz, [this] { WidenWindow(); });
    click(ButtonLupka, [this] { ButtonLupkaClick(); });
    click(ButtonSearchWTyl, [this] { ButtonSearchWTylClick(); });
    click(ButtonSearchWPrzod, [this] { ButtonSearchWPrzodClick(); });
    const auto holdRepeats = [context](TQMZefoBitBtn* button, TImprovedVCLTimer& timer) {
        if (button == nullptr)
            return;
        // Pressing enables the repeat timer and releasing disables it. The click connection above
        // still performs one step on its own, so a short click narrows or widens exactly once.
        QObject::connect(button, &QPushButton::pressed, context, [&timer] { timer.SetEnabled(true); });
        QObject::connect(button, &QPushButton::released, context, [&timer] { timer.SetEnabled(false); });
    };
    holdRepeats(ButtonZmniejsz, TimerZmniejsz);
    holdRepeats(ButtonZwieksz, TimerZwieksz);
}

void TGuiOscyloskop::ButtonLupkaClick()
{
    if (ShowSearchForm)
        ShowSearchForm();
}

void TGuiOscyloskop::ButtonSearchWTylClick()
{
    if (SelectPreviousResult)
        SelectPreviousResult();
}

void TGuiOscyloskop::ButtonSearchWPrzodClick()
{
    if (SelectNextResult)
        SelectNextResult();
}

TOpiekunWykresuOBD& TGuiOscyloskop::ObdKeeper(EKanal channel)
{
    if (KindOf(channel) == EKeeperKind::Plain)
        throw std::invalid_argument("TGuiOscyloskop: the channel has no validity");
    return static_cast<TOpiekunWykresuOBD&>(Keeper(channel));
}

zefo::ChartSeries* TGuiOscyloskop::SeriesOf(EKanal channel) { return Keeper(channel).Series; }

void TGuiOscyloskop::SetSeries(EKanal channel, bool visible, zefo::TColor colour)
{
    zefo::ChartSeries* series = SeriesOf(channel);
    // Does nothing until the frame has bound the chart's series.
    if (series == nullptr)
        return;
    series->SetActive(visible);
    series->SetSeriesColor(colour);
    // Redraws now unless a ChannelChanges guard is open.
    ShowChannelChanges();
}

void TGuiOscyloskop::SetCylinderSeries(EKanal firstCylinder, const std::vector<bool>& flags, zefo::TColor colour)
{
    // Marks the choice so that BindFirstTime no longer applies the default injection colours.
    InjectionChannelsChosen = true;
    const auto cylinder = [firstCylinder](std::size_t index) {
        // Cylinder i is firstCylinder + i; for example, CzasGaz1 + 2 is the third cylinder.
        // flags.at throws when fewer than kCylinderCount flags are given.
        return static_cast<EKanal>(static_cast<std::size_t>(firstCylinder) + index);
    };
    for (std::size_t i = 0; i < zefo::kCylinderCount; ++i)
        if (zefo::ChartSeries* series = SeriesOf(cylinder(i)))
            series->SetActive(flags.at(i));
    // One shade per cylinder is derived from the single colour passed in.
    const auto shades = zefo::CylinderShades(colour);
    for (std::size_t i = 0; i < zefo::kCylinderCount; ++i)
        if (zefo::ChartSeries* series = SeriesOf(cylinder(i)))
            series->SetSeriesColor(shades[i]);
    ShowChannelChanges();
}

void TGuiOscyloskop::ShowChannelChanges()
{
    // Refreshes only when no ChannelChanges guard is open.
    if (openChannelChanges_ == 0 && ChartOscyloskop)
        ChartOscyloskop->Refresh();
}

TGuiOscyloskop::ChannelChanges::ChannelChanges(TGuiOscyloskop& view) : view_(view) { ++view_.openChannelChanges_; }

TGuiOscyloskop::ChannelChanges::~ChannelChanges()
{
    // The count is decremented before the refresh check. With two nested guards, the inner one
    // ends at 2→1 and draws nothing; the outer one ends at 1→0 and refreshes once.
    --view_.openChannelChanges_;
    view_.ShowChannelChanges();
}

std::vector<zefo::TColor> TGuiOscyloskop::CylinderColours(EKanal firstCylinder)
{
    std::vector<zefo::TColor> colours;
    for (std::size_t i = 0; i < zefo::kCylinderCount; ++i) {
        const zefo::ChartSeries* series = SeriesOf(static_cast<EKanal>(static_cast<std::size_t>(firstCylinder) + i));
        // A missing series yields 0, so the result always has kCylinderCount entries.
        colours.push_back(series != nullptr ? series->SeriesColor() : 0);
    }
    return colours;
}

std::uint16_t TGuiOscyloskop::GetLightness(zefo::TColor colour) { return zefo::GetLightness(colour); }

zefo::TColor TGuiOscyloskop::WithLightness(zefo::TColor colour, std::uint16_t lightness)
{
    return zefo::WithLightness(colour, lightness);
}

void TGuiOscyloskop::SetVirtualZefo(std::shared_ptr<TAVirtualZefo> controller)
{
    // Only the first binding connects the controls and sets up the defaults; later calls just
    // rebind.
    if (!Attached)
        BindFirstTime();
    const std::uint8_t unitSystem = TValueUnits::GetGuiUnitSystem();
    // Only the first call writes the header; the recording stays in memory and never uses the name.
    Recording.BeginRecording(QDir(QDir::tempPath()).filePath(QStringLiteral("oscdata.tmp")));
    VirtualZefo = std::move(controller);
    if (ChartOscyloskop)
        ChartOscyloskop->setToolTip(_LANG(QStringLiteral("1500")));
    BindKeepers(unitSystem);
    // The form is bound to the replayed recording, or to nothing while live.
    if (BindSearchForm)
        BindSearchForm(PlaybackVirtualZefo);
    // The replayed values were drawn and are read back in the former units: no recording is shown
    // on the wrong scale.
    if (IsPlayback() && TValueUnits::GetGuiUnitSystem() != UnitSystem)
        PlayDuringPlayback();
    // Stored last, so the check above compares the current system with the one in force at the
    // previous binding.
    UnitSystem = TValueUnits::GetGuiUnitSystem();
}

void TGuiOscyloskop::Process() {}

void TGuiOscyloskop::BindFirstTime()
{
    // Set first, so that any later call skips the first-time setup.
    Attached = true;
    ConnectControls();
    for (TQMZefoBitBtn* button : {ButtonZmniejsz.data(), ButtonZwieksz.data()})
        if (button != nullptr)
            button->setEnabled(false);
    if (!InjectionChannelsChosen) {
        SetCzasGazSeries(std::vector<bool>(zefo::kCylinderCount, true), kDefaultGasColour);
        SetCzasBenzSeries(std::vector<bool>(zefo::kCylinderCount, true), kDefaultPetrolColour);
    }
    if (ScrollBar) {
        ScrollBar->setPageStep(kScrollLargeChange);
        ScrollBar->setSingleStep(kScrollSmallChange);
    }
    if (ChartOscyloskop)
        ChartOscyloskop->SetCursorActive(false);
    // The three search buttons are hidden at the first binding.
    for (TQMZefoBitBtn* button : {ButtonLupka.data(), ButtonSearchWTyl.data(), ButtonSearchWPrzod.data()})
        if (button != nullptr)
            button->hide();
    ResetView();
}

void TGuiOscyloskop::BindKeepers(std::uint8_t unitSystem)
{
    TAVirtualZefo* controller = VirtualZefo.get();
    for (const BindingRow& row : BindingTable()) {
        TOpiekunWykresu& keeper = Keeper(row.channel);
        // The scale is chosen for the current unit system, so a change of units rescales the
        // channels at the next binding.
        keeper.Scale = ScaleFor(row, unitSystem);
        if (row.offset)
            keeper.Offset = *row.offset;
        // A parameter number is set only when it is positive; 0 leaves the keeper's number as it
        // is.
        if (row.paramNumber > 0)
            keeper.SetParamNumber(row.paramNumber);
        // OBD and VLM2 keepers also get a validity parameter, and the number differs by kind.
        if (KindOf(row.channel) != EKeeperKind::Plain)
            ObdKeeper(row.channel).SetValidityParamNumber(KindOf(row.channel) == EKeeperKind::Vlm2 ? kVlm2ValidityParam
                                                                                                 : kObdValidityParam);
    }
    // Reset before the lookup. With no controller, or a failed lookup, it stays null and
    // RecordSample writes 0 for Adaptacja3D.
    Vlm2ValidityParam = nullptr;
    if (controller != nullptr && !controller->GetScalarParam(kVlm2ValidityParam, Vlm2ValidityParam))
        Vlm2ValidityParam = nullptr;

    // The FakeLine channel's series becomes the reference series of every keeper, including
    // FakeLine's own.
    const zefo::ChartSeries* timeAxis = Keeper(EKanal::FakeLine).Series;
    for (TOpiekunWykresu* keeper : Keepers) {
        keeper->ReferenceSeries = timeAxis;
        keeper->Initialize();
        keeper->SetVirtualZefo(VirtualZefo);
    }
    // These two channels are hidden again at every binding.
    for (const EKanal hidden : {EKanal::OBD_KorekcjaWypadkowa_B1, EKanal::OBD_KorekcjaWypadkowa_B2})
        if (zefo::ChartSeries* series = SeriesOf(hidden))
            series->SetActive(false);
    for (const BindingRow& row : BindingTable())
        if (*row.nameTemplate != '\0')
            Keeper(row.channel).Name = BuildChannelName(row.nameTemplate);
    // Set after the table loop so it overrides the row's searchable flag from the constructor.
    Keeper(EKanal::VLM2_OdchylkaPoprawna).Searchable = false;
}

void TGuiOscyloskop::AddSample()
{
    const zefo::ChartSeries* timeAxis = Keeper(EKanal::FakeLine).Series;
    // When stopped or not yet bound, nothing is drawn and nothing is recorded.
    if (!Running || timeAxis == nullptr)
        return;
    const int count = timeAxis->Count();
    // Auto repaint is off during the shift and add, so the chart is drawn only once, at the end.
    if (ChartOscyloskop)
        ChartOscyloskop->AutoRepaint = false;
    // While count is 200 or less, the point goes at x = count: with 50 points the new one lands at
    // 50, and with 200 it lands at 200, making 201. From then on count is 201, so each series
    // shifts left and drops its last point, and the new point takes 200.
    if (count > kLiveWindow) {
        for (TOpiekunWykresu* keeper : Keepers) {
            keeper->Series->ShiftValuesLeft();
            keeper->Series->DeleteLast();
        }
    }
    // The newest sample always takes position 200 once the window is full.
    AddPoints(std::min(count, kLiveWindow));
    if (ChartOscyloskop) {
        ChartOscyloskop->AutoRepaint = true;
        ChartOscyloskop->Refresh();
    }
    // Every sample drawn live is also recorded.
    RecordSample();
}

void TGuiOscyloskop::AddPoints(int x)
{
    for (TOpiekunWykresu* keeper : Keepers) {
        try {
            keeper->AddPoint(x);
        } catch (const std::runtime_error&) {
            // A value whose unit cannot be shown is a gap, so every series keeps the same length.
            keeper->Series->AddNullXY(x);
        }
    }
}

void TGuiOscyloskop::ClearSeries()
{
    // Keepers whose series is not yet bound are skipped.
    for (TOpiekunWykresu* keeper : Keepers)
        if (keeper->Series != nullptr)
            keeper->Series->Clear();
}

void TGuiOscyloskop::ClearChart()
{
    // The channel series are cleared first, then the shading of the search results.
    ClearSeries();
    ClearFoundRanges();
}

void TGuiOscyloskop::RecordSample()
{
    for (const ChannelRow& row : ChannelTable())
        AppendRaw(RecordingVectorOf(Recording, row.channel), Keeper(row.channel).GetRawValue());
    Recording.Adaptacja3D.push_back(
        Vlm2ValidityParam != nullptr ? zefo::recordings::ChannelByte(Vlm2ValidityParam->GetValue()) : 0);
    // The record is closed only after every vector has its value for this sample. UnsavedSamples
    // counts the samples for MayDropUnsavedSamples.
    Recording.AppendRecord();
    ++UnsavedSamples;
}
