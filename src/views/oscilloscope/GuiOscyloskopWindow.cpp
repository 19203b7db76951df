// Scrolling, zoom and the cursor of the oscilloscope view.
#include "GuiOscyloskop.h"

#include "ChartSeries.h"
#include "OscilloscopeChart.h"
#include "StrukturaPlikuRejestratora.h"
#include "Zefo_v2.h"

#include <QFile>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {
// Upper bound of the left axis whenever the window is reset.
constexpr double kWindowLeftAxisMax = 5.0;
// Starting window width in samples, and the width at or below which NarrowWindow stops.
constexpr int kDefaultWindow = 200;
constexpr int kWindowStep = 100;

// Rounds toward zero: 2.7 gives 2 and -2.7 gives -2.
int Truncated(double value) { return static_cast<int>(std::trunc(value)); }
} // namespace

QCPAxis* TGuiOscyloskop::BottomAxis() const { return ChartOscyloskop ? ChartOscyloskop->xAxis : nullptr; }

QCPAxis* TGuiOscyloskop::LeftAxis() const { return ChartOscyloskop ? ChartOscyloskop->yAxis : nullptr; }

int TGuiOscyloskop::ScrollPosition() const { return ScrollBar ? ScrollBar->value() : 0; }

void TGuiOscyloskop::SetScrollPosition(int position)
{
    // The scroll bar clamps it and, when it moved, runs ScrollBarChange through its signal.
    if (ScrollBar)
        ScrollBar->setValue(position);
}

void TGuiOscyloskop::SetScrollMaximum(int maximum)
{
    if (ScrollBar)
        ScrollBar->setMaximum(std::max(maximum, 0));
}

// HistorySize 150 and WindowSize 200 give -50, which SetScrollMaximum raises to 0, so the bar
// cannot move.
void TGuiOscyloskop::UpdateScrollMaximum() { SetScrollMaximum(HistorySize - WindowSize); }

void TGuiOscyloskop::RefreshChart()
{
    if (ChartOscyloskop)
        ChartOscyloskop->Refresh();
}

// Snapshot that ChartOscyloskopUndoZoom brings back when leaving a zoom while stopped.
void TGuiOscyloskop::StoreView()
{
    if (!ChartOscyloskop)
        return;
    SavedBottomMin = BottomAxis()->range().lower;
    SavedBottomMax = BottomAxis()->range().upper;
    SavedLeftMin = LeftAxis()->range().lower;
    SavedLeftMax = LeftAxis()->range().upper;
    SavedScrollPosition = ScrollPosition();
}

// Moves the bottom axis to the scroll position with its width unchanged and keeps the cursor at
// the same place in the window: with lower bound 100, cursor 150 and new position 300, the cursor
// goes to 350. Listeners hear of it only when x differs from LastCursorX. The view is stored only
// while unzoomed, so undoing a zoom returns to the last unzoomed scroll.
void TGuiOscyloskop::ScrollBarChange()
{
    if (!ChartOscyloskop)
        return;
    const int position = ScrollPosition();
    const double start = BottomAxis()->range().lower;
    const int width = Truncated(BottomAxis()->range().size());
    BottomAxis()->setRange(position, position + width);
    if (ChartOscyloskop->CursorActive()) {
        const double x = ChartOscyloskop->CursorX() + position - start;
        ChartOscyloskop->SetCursorX(x);
        if (x != LastCursorX) {
            LastCursorX = x;
            NotifyCursorMoved(x);
        }
    }
    if (LoggerRecording != nullptr)
        ReadLoggerWindow();
    if (!Zoomed)
        StoreView();
    RefreshChart();
}

// After the chart is dragged, the scroll bar follows the axis; its signal runs ScrollBarChange
// only if the value changed.
void TGuiOscyloskop::ChartOscyloskopScroll()
{
    if (!ChartOscyloskop)
        return;
    if (ScrollBar && !ScrollBar->isHidden())
        SetScrollPosition(Truncated(BottomAxis()->range().lower));
    if (!Zoomed)
        StoreView();
    RefreshChart();
}

void TGuiOscyloskop::ChartOscyloskopZoom()
{
    if (!ChartOscyloskop)
        return;
    Zoomed = true;
    if (ScrollBar && !ScrollBar->isHidden()) {
        // The scroll range follows the zoomed width: HistorySize 1000 and a visible width of 250
        // give 750.
        SetScrollMaximum(Truncated(HistorySize - BottomAxis()->range().size()));
        SetScrollPosition(Truncated(BottomAxis()->range().lower));
    }
    RefreshChart();
}

// A zoom while stopped returns to the stored view; otherwise, including every live case, the
// default window from sample 0 is shown.
void TGuiOscyloskop::ChartOscyloskopUndoZoom()
{
    if (!ChartOscyloskop)
        return;
    if (Zoomed && !Running) {
        Zoomed = false;
        BottomAxis()->setRange(SavedBottomMin, SavedBottomMax);
        LeftAxis()->setRange(SavedLeftMin, SavedLeftMax);
        UpdateScrollMaximum();
        SetScrollPosition(Truncated(SavedScrollPosition));
    } else {
        Zoomed = false;
        BottomAxis()->setRange(0.0, WindowSize);
        LeftAxis()->setRange(0.0, kWindowLeftAxisMax);
        UpdateScrollMaximum();
        SetScrollPosition(0);
        StoreView();
        if (LoggerRecording != nullptr)
            ReadLoggerWindow();
    }
    RefreshChart();
}

void TGuiOscyloskop::ResetView()
{
    // This may restore the stored view, so the default window is forced below either way.
    ChartOscyloskopUndoZoom();
    WindowSize = kDefaultWindow;
    if (!ChartOscyloskop)
        return;
    BottomAxis()->setRange(0.0, WindowSize);
    LeftAxis()->setRange(0.0, kWindowLeftAxisMax);
    SetScrollPosition(0);
    StoreView();
    RefreshChart();
}

void TGuiOscyloskop::ShowWindowFromStart()
{
    Zoomed = false;
    if (ChartOscyloskop) {
        BottomAxis()->setRange(0.0, WindowSize);
        LeftAxis()->setRange(0.0, kWindowLeftAxisMax);
    }
    UpdateScrollMaximum();
    SetScrollPosition(0);
    StoreView();
    if (LoggerRecording != nullptr)
        ReadLoggerWindow();
    RefreshChart();
}

void TGuiOscyloskop::NarrowWindow()
{
    if (WindowSize <= kDefaultWindow)
        return;
    // Drops by one step and rounds down to a multiple of kWindowStep: 350 gives 200, 500 gives
    // 400.
    WindowSize = (WindowSize - kWindowStep) / kWindowStep * kWindowStep;
    ShowWindowFromStart();
}

void TGuiOscyloskop::WidenWindow()
{
    if (WindowSize >= HistorySize)
        return;
    // Never goes past HistorySize: with 1250 samples, a window of 1200 widens to 1250.
    WindowSize = std::min(WindowSize + kWindowStep, HistorySize);
    ShowWindowFromStart();
}

void TGuiOscyloskop::GoToSample(double x)
{
    if (!ChartOscyloskop)
        return;
    const int width = Truncated(BottomAxis()->range().size());
    // Centres x in the window: width 200 and x 500 give position 400, which the scroll bar clamps.
    SetScrollPosition(Truncated(x - width * 0.5));
    ChartOscyloskop->SetCursorX(x);
    // Called directly as well, since the scroll bar's signal does not fire when the position is
    // unchanged.
    ScrollBarChange();
    NotifyCursorMoved(x);
}

// The middle of the window, or the last sample of a recording that ends before it.
void TGuiOscyloskop::PlaceOpeningCursor()
{
    if (!ChartOscyloskop)
        return;
    // A window from 0 to 200 places the cursor at 100; with 50 samples it goes to 49, and with
    // none to 0.
    const QCPRange window = BottomAxis()->range();
    const double lastSample = std::max(HistorySize - 1, 0);
    const double x = std::clamp(window.lower + Truncated(window.size() / 2), 0.0, lastSample);
    ChartOscyloskop->SetCursorX(x);
    LastCursorX = x;
    NotifyCursorMoved(x);
}

// Rounds x to the nearest record and clamps it to the recording: 3.5 gives 4 and -2 gives 0.
// LoggerRecording must be set.
std::uint32_t TGuiOscyloskop::LoggerRecordAt(double x) const
{
    // Record n is drawn at x = n.
    const double last = std::max(LoggerRecording->GetRecordCount() - 1, 0);
    return static_cast<std::uint32_t>(std::clamp(std::floor(x + 0.5), 0.0, last));
}

void TGuiOscyloskop::NotifyCursorMoved(double x)
{
    if (LoggerRecording != nullptr) {
        // A data-logger recording hands over its whole record, also the values the chart does not
        // show. Reading it runs the replay's step, which marks what the record brought as changed;
        // another step would clear those marks before the views look.
        LoggerRecording->ReadRecord(LoggerRecordAt(x));
    } else {
        for (TOpiekunWykresu* keeper : Keepers)
            keeper->ApplyCursorValue(x);
        if (PlaybackVirtualZefo)
            PlaybackVirtualZefo->Process();
    }
    OnCursorMoved.Fire(nullptr);
}

void TGuiOscyloskop::ChartOscyloskopMouseMove(double pixelX)
{
    if (!ChartOscyloskop)
        return;
    if (ChartOscyloskop->CursorActive() && ChartOscyloskop->CursorX() != LastCursorX) {
        LastCursorX = ChartOscyloskop->CursorX();
        NotifyCursorMoved(LastCursorX);
    }
    // Edge flags are cleared on each move and set again only during playback.
    MouseAtEdge = MouseAtLeftEdge = MouseAtRightEdge = false;
    if (!Playback)
        return;
    if (pixelX < ChartOscyloskop->axisRect()->left())
        MouseAtEdge = MouseAtLeftEdge = true;
    else if (pixelX > (100.0 - zefo::OscilloscopeChart::kRightMarginPercent) * 0.01 * ChartOscyloskop->width())
        MouseAtEdge = MouseAtRightEdge = true;
    ChartOscyloskop->setCursor(MouseAtEdge ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

// Auto-scrolling runs only while the button stays held after a press at an edge; mouse-up stops
// it.
void TGuiOscyloskop::ChartOscyloskopMouseDown()
{
    if (MouseAtEdge)
        AutoScrollTimer.SetEnabled(true);
}

void TGuiOscyloskop::ChartOscyloskopMouseUp() { AutoScrollTimer.SetEnabled(false); }

// Each tick moves one single step toward the edge; the scroll bar clamps at the ends, and its
// signal redraws the window.
void TGuiOscyloskop::AutoScrollStep()
{
    if (!Playback || !ScrollBar)
        return;
    if (MouseAtLeftEdge)
        SetScrollPosition(ScrollPosition() - ScrollBar->singleStep());
    else if (MouseAtRightEdge)
        SetScrollPosition(ScrollPosition() + ScrollBar->singleStep());
}

// Refills the series with one point per record for the visible width, starting at the scroll
// position. A vanished file or a read that throws ends the playback; a failed read stops the loop
// early, so a window near the end holds fewer points.
void TGuiOscyloskop::ReadLoggerWindow()
{
    if (LoggerRecording == nullptr || !ChartOscyloskop)
        return;
    const int width = Truncated(BottomAxis()->range().size());
    if (!QFile::exists(LoggerRecording->FileName)) {
        ExitPlayback();
        return;
    }
    try {
        ClearSeries();
        const int first = ScrollPosition();
        for (int i = 0; i < width; ++i) {
            if (!LoggerRecording->ReadRecord(static_cast<std::uint32_t>(first + i)))
                break;
            AddPoints(first + i);
        }
        // Filling the window left the replay on its last record: back to the one under the cursor.
        if (ChartOscyloskop->CursorActive())
            LoggerRecording->ReadRecord(LoggerRecordAt(ChartOscyloskop->CursorX()));
    } catch (const std::exception&) {
        ExitPlayback();
    }
}
