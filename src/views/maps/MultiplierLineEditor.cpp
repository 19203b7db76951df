/*
 * Keeps a twelve-anchor multiplier line and the controller's parameters in step. Edits to the
 * line's values or to its anchors restart one of two write timers. When a timer comes due in
 * PollTimers, the values or the movable anchors' positions are written out and a pending flag
 * marks the echo to wait for. SyncFromController loads a reported change into the line unless it
 * is that echo, then cancels the timer that the load itself restarted. Key and mouse calls select,
 * attach, detach and move anchors, and the selection can wait aside while the keys are elsewhere.
 * Every parameter pointer stays null until Bind.
 */
#include "MultiplierLineEditor.h"

#include "ControllerParameters.h"
#include "GenerationNumbers.h"

namespace zefo::maps {

namespace {

// Parameter number whose values make up the whole line.
constexpr unsigned kMultiplierMap = 405;
// Parameter number of the first movable anchor's position; anchor k + 2 uses this number plus k.
constexpr unsigned kFirstMultiplierPoint = 450;
using zefo::gen::kPetrolTimeGeneral;
constexpr int kGridPoints = 256;
constexpr double kFirstX = 0.0;
constexpr double kLastX = 25.5;
constexpr int kValueSteps = 255;
constexpr double kMinimumValue = 0.0;
constexpr double kMaximumValue = 2.55;
// Where a detached anchor waits, off the chart.
constexpr double kDetachedPosition = -10.0;
// Where Insert attaches or picks an anchor when none is selected, and where SyncFromController
// picks the first selection.
constexpr double kMiddleX = 12.5;
// Insert attaches the new anchor this far to the right of the selected one.
constexpr double kInsertDistance = 1.0;
// With Shift held, arrow keys move or shift by this many steps instead of one.
constexpr std::uint32_t kLineShiftSteps = 10;

} // namespace

// Both timers start disabled, so nothing is written until an edit restarts one.
TMultiplierLineEditor::TMultiplierLineEditor() : line(std::make_unique<TLibLinia>())
{
    for (TImprovedVCLTimer* timer : {&valuesWriteTimer, &pointsWriteTimer}) {
        timer->SetInterval(kWriteDelayMs);
        timer->SetEnabled(false);
    }
    valuesWriteTimer.OnTimer = [this] { WriteValues(); };
    pointsWriteTimer.OnTimer = [this] { WritePoints(); };

    line->SetResolutionX(kGridPoints, kFirstX, kLastX);
    line->SetResolutionY(kValueSteps, kMinimumValue, kMaximumValue);
    // A change of values both schedules the values write and fires OnAnchorsChanged, so the
    // anchors riding the line are redrawn.
    line->OnValuesChanged.Add(this, &TMultiplierLineEditor::RestartValuesWrite);
    line->OnValuesChanged.Add(this, &TMultiplierLineEditor::AnchorsChanged);
    line->OnPointAttached.Add(this, &TMultiplierLineEditor::RestartPointsWrite);
    // Slots 0 and 1 become the end anchors in Bind; slots 2 to 11 are the movable anchors behind
    // parameters kFirstMultiplierPoint to kFirstMultiplierPoint + 9.
    for (auto& anchor : anchors) {
        anchor = std::make_unique<TLibPunktNaLinii>();
        anchor->SetDetachedPosition(kDetachedPosition, kDetachedPosition);
        anchor->OnChanged.Add(this, &TMultiplierLineEditor::AnchorsChanged);
        // Any move, attach or detach of an anchor schedules the positions write; a plain change
        // only redraws.
        for (TNotifyEventList* moved : {&anchor->OnMovedLeft, &anchor->OnMovedRight, &anchor->OnAttached,
                                        &anchor->OnDetached})
            moved->Add(this, &TMultiplierLineEditor::RestartPointsWrite);
        // The anchor is added only after its handlers are wired.
        line->AddPoint(anchor.get());
    }
}

TMultiplierLineEditor::~TMultiplierLineEditor() = default;

void TMultiplierLineEditor::Bind(TAVirtualZefo& controller)
{
    // Later code checks each of these pointers for null before it uses one.
    parMultiplierMap = ScalarOf(controller, kMultiplierMap);
    // The end anchors are pinned to the chart's two ends.
    anchors[0]->SetX(kFirstX);
    anchors[1]->SetX(kLastX);
    pointsWriteTimer.SetEnabled(false);
    for (int k = 0; k < kMovableAnchors; ++k)
        parMultiplierPoint[static_cast<std::size_t>(k)] = ScalarOf(controller, kFirstMultiplierPoint + k);
    parPetrolTimeGeneral = ScalarOf(controller, kPetrolTimeGeneral);
    AnchorsChanged();
    // Placing the end anchors restarts the writes; nothing is written to the
    // controller before it has reported its own line.
    StopWrites();
}

void TMultiplierLineEditor::StopWrites()
{
    valuesWriteTimer.SetEnabled(false);
    pointsWriteTimer.SetEnabled(false);
    valuesWritePending = false;
    pointsWritePending = false;
}

void TMultiplierLineEditor::SyncFromController()
{
    // Values are loaded only when the controller reports a change.
    if (parMultiplierMap && parMultiplierMap->IsChanged()) {
        // While a write of ours is pending, this report is taken as its echo and is not loaded
        // over the line.
        if (!valuesWritePending) {
            // The buffer is sized by the parameter's count, not the line's.
            std::vector<double> values(static_cast<std::size_t>(parMultiplierMap->GetValueCount()));
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] = parMultiplierMap->GetValueAt(static_cast<unsigned>(i));
            line->SetValues(values);
        }
        // Loading the values restarted the write; what was just read is not
        // written back, and an edit still waiting gives way to the report.
        valuesWriteTimer.SetEnabled(false);
        valuesWritePending = false;
    }
    // The first point's change flag alone decides whether all ten positions are reloaded.
    TAVirtualZefoScalarParam* const firstPoint = parMultiplierPoint[0];
    if (firstPoint && firstPoint->IsChanged()) {
        if (!pointsWritePending) {
            // Each movable anchor is detached and then re-placed only where its parameter is above
            // zero. For example, positions 3.0, 0 and 7.5 put anchors 2 and 4 at 3.0 and 7.5, and
            // anchor 3 stays detached.
            for (int k = 2; k < kAnchorCount; ++k)
                anchors[static_cast<std::size_t>(k)]->Detach();
            for (int k = 0; k < kMovableAnchors; ++k) {
                TAVirtualZefoScalarParam* const position = parMultiplierPoint[static_cast<std::size_t>(k)];
                if (position && position->GetValue() > 0.0)
                    anchors[static_cast<std::size_t>(k + 2)]->SetX(position->GetValue());
            }
            // When nothing is selected, the anchor nearest the middle is chosen, routed through
            // SelectByItself so that a selection set aside is not overwritten.
            if (!activeAnchor)
                SelectByItself(line->GetNearestPoint(kMiddleX));
        }
        // The detaching and placing above restarted the points timer; this cancels that restart.
        pointsWriteTimer.SetEnabled(false);
        pointsWritePending = false;
    }
}

void TMultiplierLineEditor::PollTimers()
{
    valuesWriteTimer.Poll();
    pointsWriteTimer.Poll();
}

void TMultiplierLineEditor::WriteValues()
{
    // Disabling the timer makes each countdown write only once.
    valuesWriteTimer.SetEnabled(false);
    // Set before the null check, so the next report counts as the echo.
    valuesWritePending = true;
    if (!parMultiplierMap)
        return;
    // Only the overlap is written: a 256-point line against a 200-value parameter writes indices 0
    // to 199.
    const int count = std::min(line->GetCount(), parMultiplierMap->GetValueCount());
    for (int i = 0; i < count; ++i)
        parMultiplierMap->SetValueAt(static_cast<unsigned>(i), line->GetValue(static_cast<std::uint32_t>(i)));
}

void TMultiplierLineEditor::WritePoints()
{
    pointsWriteTimer.SetEnabled(false);
    pointsWritePending = true;
    // Every movable anchor's x is written to index 0 of its parameter, whether or not that anchor
    // is attached.
    for (int k = 0; k < kMovableAnchors; ++k)
        if (TAVirtualZefoScalarParam* const position = parMultiplierPoint[static_cast<std::size_t>(k)])
            position->SetValueAt(0, anchors[static_cast<std::size_t>(k + 2)]->GetX());
}

void TMultiplierLineEditor::RestartValuesWrite() { RestartCountdown(valuesWriteTimer); }

void TMultiplierLineEditor::RestartPointsWrite() { RestartCountdown(pointsWriteTimer); }

void TMultiplierLineEditor::AnchorsChanged() { OnAnchorsChanged.Fire(nullptr); }

void TMultiplierLineEditor::Select(TLibPunktNaLinii* anchor)
{
    // Every selection change also fires OnAnchorsChanged, so the chart redraws its highlight.
    activeAnchor = anchor;
    AnchorsChanged();
}

void TMultiplierLineEditor::SetActiveAnchor(TLibPunktNaLinii* anchor) { Select(anchor); }

std::vector<TLibPunktNaLinii*> TMultiplierLineEditor::GetAnchors() const
{
    std::vector<TLibPunktNaLinii*> result;
    for (const auto& anchor : anchors)
        result.push_back(anchor.get());
    return result;
}

double TMultiplierLineEditor::WorkingPointX() const
{
    // Without a bound controller, Space looks for the anchor nearest x = 0.
    return parPetrolTimeGeneral ? parPetrolTimeGeneral->GetValue() : 0.0;
}

bool TMultiplierLineEditor::OnKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Step count used by the arrow keys below: 10 with Shift, otherwise 1.
    const std::uint32_t n = modifiers.testFlag(Qt::ShiftModifier) ? kLineShiftSteps : 1;
    TLibPunktNaLinii* const active = activeAnchor;
    // Space jumps to the anchor nearest the controller's current working point.
    if (key == Qt::Key_Space) {
        Select(line->GetNearestPoint(WorkingPointX()));
        return true;
    }
    // Ctrl+Left and Ctrl+Right step to the neighbouring anchor. With nothing selected, Left starts
    // from the line's end and Right from its start. Other Ctrl keys are left to the caller.
    if (modifiers.testFlag(Qt::ControlModifier)) {
        if (key == Qt::Key_Left)
            Select(active ? line->GetPointLeftOf(active->GetX()) : line->GetPointAt(line->GetXEnd()));
        else if (key == Qt::Key_Right)
            Select(active ? line->GetPointRightOf(active->GetX()) : line->GetPointAt(line->GetXStart()));
        else
            return false;
        return true;
    }
    switch (key) {
    case Qt::Key_Insert:
        // For example, an active anchor at 4.0 gets a new one attached at 5.0, which then becomes
        // the selection.
        if (active)
            Select(line->AttachPointAt(active->GetX() + kInsertDistance));
        else if (TLibPunktNaLinii* const middle = line->GetPointAt(kMiddleX))
            Select(middle);
        else
            Select(line->AttachPointAt(kMiddleX));
        return true;
    case Qt::Key_Delete:
        if (active) {
            // The right neighbour is looked up before the detach, while the active anchor still
            // holds its place; it becomes the new selection.
            TLibPunktNaLinii* const next = line->GetPointRightOf(active->GetX());
            active->Detach();
            Select(next);
        }
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Without a selection these keys are still claimed but do nothing.
        if (active)
            key == Qt::Key_Left ? active->MoveLeft(n) : active->MoveRight(n);
        return true;
    case Qt::Key_Up:
        // Up and Down move the selected anchor, or shift the whole line when nothing is selected.
        active ? active->MoveUp(n) : line->ShiftUp(n);
        return true;
    case Qt::Key_Down:
        active ? active->MoveDown(n) : line->ShiftDown(n);
        return true;
    default:
        return false;
    }
}

void TMultiplierLineEditor::SelectAnchorAt(double x) { Select(line->GetPointAt(x)); }

void TMultiplierLineEditor::AttachAnchorAt(double x) { Select(line->AttachPointAt(x)); }

void TMultiplierLineEditor::ClearSelection() { Select(nullptr); }

void TMultiplierLineEditor::SaveSelection()
{
    // Hides the selection while the key catcher lacks focus; selectionAside starts true, so this
    // is also the state before the first RestoreSelection.
    savedActiveAnchor = activeAnchor;
    selectionAside = true;
    Select(nullptr);
}

void TMultiplierLineEditor::RestoreSelection()
{
    selectionAside = false;
    Select(savedActiveAnchor);
}

// While the keys are elsewhere the selection waits aside, unseen, and the
// line picks an anchor only where none waits: the keys find it when they
// come.
void TMultiplierLineEditor::SelectByItself(TLibPunktNaLinii* anchor)
{
    // Shown only when the selection is not aside; otherwise the anchor is kept for
    // RestoreSelection only if nothing was saved there.
    if (!selectionAside)
        Select(anchor);
    else if (!savedActiveAnchor)
        savedActiveAnchor = anchor;
}

} // namespace zefo::maps
