#pragma once

#include "ImprovedVCLTimer.h"
#include "LibLinia.h"

#include <QtCore/qnamespace.h>

#include <array>
#include <memory>
#include <vector>

class TAVirtualZefo;
class TAVirtualZefoScalarParam;

namespace zefo::maps {

// The gas multiplier line of the map chart: 256 values over 0 .. 25.5 ms held
// by parameter 405, shaped by two end anchors and ten movable anchors whose
// positions are parameters 450 .. 459. Edits reach the controller one second
// after the last change; a report of a parameter loads it into the line unless
// it is the echo of the program's own write.
class TMultiplierLineEditor {
public:
    static constexpr int kAnchorCount = 12;
    static constexpr int kMovableAnchors = 10;
    static constexpr std::int32_t kWriteDelayMs = 1000;

    TMultiplierLineEditor();
    ~TMultiplierLineEditor();
    TMultiplierLineEditor(const TMultiplierLineEditor&) = delete;
    TMultiplierLineEditor& operator=(const TMultiplierLineEditor&) = delete;

    // Takes the controller's parameters; an edit not yet written belongs to
    // the controller it was made for and is dropped.
    void Bind(TAVirtualZefo& controller);
    // Stops both write timers and forgets the awaited echoes.
    void StopWrites();
    // Loads what the controller reported since the last call.
    void SyncFromController();
    // Fires a write that has come due by the program clock.
    void PollTimers();

    // A key on the line's key catcher; true when it was the line's key.
    bool OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Mouse: select the anchor at x, attach one at x, or drop the selection.
    void SelectAnchorAt(double x);
    void AttachAnchorAt(double x);
    void ClearSelection();
    // The selection is kept aside while the line's key catcher does not hold
    // the keys, as it is from the start.
    void SaveSelection();
    void RestoreSelection();

    TLibLinia& Line() { return *line; }
    const TLibLinia& Line() const { return *line; }
    TLibPunktNaLinii& Anchor(int i) { return *anchors.at(static_cast<std::size_t>(i)); }
    const TLibPunktNaLinii& Anchor(int i) const { return *anchors.at(static_cast<std::size_t>(i)); }
    // The 12 anchors, end anchors first.
    std::vector<TLibPunktNaLinii*> GetAnchors() const;
    TLibPunktNaLinii* GetActiveAnchor() const { return activeAnchor; }
    void SetActiveAnchor(TLibPunktNaLinii* anchor);

    TImprovedVCLTimer& ValuesWriteTimer() { return valuesWriteTimer; }
    TImprovedVCLTimer& PointsWriteTimer() { return pointsWriteTimer; }
    bool IsValuesWritePending() const { return valuesWritePending; }
    bool IsPointsWritePending() const { return pointsWritePending; }

    // Fired with no sender whenever the anchors or the selection change (the
    // chart redraws the anchor series). The line's own OnValuesChanged tells
    // of new values.
    TNotifyEventList OnAnchorsChanged;

private:
    void WriteValues();
    void WritePoints();
    void RestartValuesWrite();
    void RestartPointsWrite();
    void AnchorsChanged();
    void Select(TLibPunktNaLinii* anchor);
    void SelectByItself(TLibPunktNaLinii* anchor);
    double WorkingPointX() const;

    std::unique_ptr<TLibLinia> line;
    std::array<std::unique_ptr<TLibPunktNaLinii>, kAnchorCount> anchors;
    TLibPunktNaLinii* activeAnchor = nullptr;
    TLibPunktNaLinii* savedActiveAnchor = nullptr;
    bool selectionAside = true;
    TAVirtualZefoScalarParam* parMultiplierMap = nullptr;
    std::array<TAVirtualZefoScalarParam*, kMovableAnchors> parMultiplierPoint {};
    TAVirtualZefoScalarParam* parPetrolTimeGeneral = nullptr;
    TImprovedVCLTimer valuesWriteTimer;
    TImprovedVCLTimer pointsWriteTimer;
    bool valuesWritePending = false;
    bool pointsWritePending = false;
};

} // namespace zefo::maps
