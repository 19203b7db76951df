#pragma once

#include "3DChartSeriesObiektSzarujacy.h"
#include "CorrectionMapEditor.h"
#include "EditableMapPoint.h"
#include "EditableMap_v2.h"
#include "GfxRefreshTimer.h"
#include "ImprovedVCLTimer.h"
#include "LibLinia.h"
#include "MapApproximation.h"
#include "MapSeries.h"
#include "MultiplierLineEditor.h"
#include "NotifyEventList.h"
#include "TColor.h"
#include "ValueUnits.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QToolButton;
class QWidget;
class T3DViewChanger;
class TAVirtualZefo;
class TAVirtualZefoScalarParam;
class TFrameWykresMap;
class TKeyMark;
class TKeysHolderWatch;
class TMapCanvas3D;
class TMapChart;
class TMapKeyCatcher;
class TQMZefoBitBtn;
class TQMZefoLabel;
class TStrukturaPlikuOscyloskopu;
class TVZPar_template3DMap;
class TZefo_v2;

namespace zefo {
class IniFile;
}

// The logic of the map chart view: on one chart it shows, flat, the petrol and
// gas maps the controller collects with their approximation curves, the
// multiplier line the user edits and the engine's working point, and in 3D the
// RPM correction map the user edits, the controller's 3D petrol and gas maps,
// their deviation and the map-collection state. It keeps plain pointers to the
// chart, its series and the frame's controls, which the frame owns.
//
// Its operations are spread over files by concern: this file's .cpp
// (construction, chart binding, attach), _Multiplier, _Process,
// _Approximation, _CorrectionMap, _Files and _Decorations.
class TGuiWykresMap {
public:
    explicit TGuiWykresMap(std::uint8_t loadTemplates);
    ~TGuiWykresMap();
    TGuiWykresMap(const TGuiWykresMap&) = delete;
    TGuiWykresMap& operator=(const TGuiWykresMap&) = delete;

    // --- Construction, binding and attach ---
    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo);
    void Process();
    static TChartSeries* FindSeries(const TMapChart* chart, const QString& name);
    static TAnnotationTool* FindTool(const TMapChart* chart, const QString& name);
    void BindChart();
    void OnChartResize();
    void ApplyCharset();
    // Ends every unsent edit before another controller is attached: the three
    // write timers stop and their pending edits and echo flags are dropped.
    void StopPendingWrites();

    // --- Multiplier line ---
    void BindMultiplier();
    void SyncMultiplierFromController();
    void OnMultiplierKeyDown(int key, Qt::KeyboardModifiers shift);
    void OnChartClickBackground(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void OnChartClickSeries(TChartSeries& series, int valueIndex, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                            int x, int y);
    void OnMultiplierValuesChanged();
    void RedrawMultiplierPoints();

    // --- Live refresh ---
    // Where the pressure axes put a pressure given in kPa, the unit of the
    // 3D maps' columns and of the collected maps: in the user's unit. Every
    // cell, point, line and range on a pressure axis goes through here.
    double PressureOnAxis(double kPa);
    // The top of the pressure axes: 255 kPa with a turbo, 100 kPa without.
    double HighestPressureOnAxis();
    // A collected map's or its curve's points (time, pressure in kPa) in
    // place of what the series held.
    void DrawMapPoints(TChartSeries* series, const std::vector<zefo::maps::TCurvePoint>& points);
    // The manifold pressure (parameter 1051, in bar) on the pressure axes; 0
    // without the parameter.
    double ManifoldPressureOnAxis(const TAVirtualZefoScalarParam* manifoldPressure);
    void RebuildSeries();
    void UpdateWorkingPointCursor();
    // The 2D working point in the colour of the fuel the engine runs on: gas
    // green while the LPG valve is open, petrol blue otherwise.
    void ColourWorkingPointByFuel();
    void ResetPetrolMap();
    void ResetGasMap();
    void UpdatePetrolMap();
    void UpdateGasMap();

    // --- Approximation and deviation ---
    void ComputePetrolApproximation();
    void ComputeGasApproximation();
    void ComputeDeviation();
    void ComputePetrolColumnMeans();
    void ComputeGasColumnMeans();

    // --- 3D correction map ---
    void BindCorrectionMap();
    void RefreshCorrectionMap();
    void ApplyCorrectionAxes();
    void UpdateCorrectionReferences();
    void PlaceCorrectionDepthLabels();
    void RedrawCorrectionSurface();
    void DrawCorrectionSelection();
    void UpdateCorrectionWorkingPoint();
    std::int32_t CorrectionColourLevel(double value, double maximum, double minimum) const;
    std::int32_t FindSurfaceCellAt(int x, int y) const;
    // The mouse readout: the cell under the pointer at (x, y) written in a box
    // below it, or no box where there is none to write. The chart paints the
    // box after its own drawing; a change repaints only the old and the new box.
    void DrawMouseReadout(int x, int y);
    void PaintMouseReadout(TMapCanvas3D& canvas) const;
    TEditableMap_v2* GetCorrectionMap() { return &correctionEditor.Map(); }
    void OnCorrectionKeyDown(int key, Qt::KeyboardModifiers shift);
    void OnCorrectionKeysEnter();
    void OnCorrectionKeysExit();
    void OnFeatheredKeysEnter();
    void OnFeatheredKeysExit();
    void OnRotationKeysEnter();
    void OnRotationKeysExit();
    void OnRotationKeyDown(int key, Qt::KeyboardModifiers shift);
    void OnMultiplierKeysEnter();
    void OnMultiplierKeysExit();
    // Shows where the keys of the chart's window are: the mark of the key
    // catcher that holds them and no other, the multiplier line and the
    // correction surface drawn as holding them or greyed, and the 3D cursor
    // where they act. It asks the window which control holds them, so it
    // holds however they came there; it runs whenever that may have changed.
    void ShowKeyMarks();
    // Whether a press at (x, y) that the chart found on `hit` edits the
    // correction surface.
    bool IsCorrectionSurfacePress(const TChartSeries& hit, int x, int y) const;
    void OnCorrectionSurfaceClick(int valueIndex, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void OnChartMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void OnChartMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void OnChartMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void OnChartMouseLeave();
    void OnChartReleaseLost();
    QString CorrectionWorkingPointMarkText(int valueIndex);
    QString CorrectionSelectionMarkText(int valueIndex);
    QString DepthLabelMarkText(int valueIndex);
    void OnClearRpmCorrectionClick();

    // --- Oscilloscope files and view controls ---
    void MapsToOscFile(TStrukturaPlikuOscyloskopu& recording);
    void MapsFromOscFile(TStrukturaPlikuOscyloskopu& recording);
    void LeaveOscFileMode();
    void SaveSettings(zefo::IniFile& ini);
    void LoadSettings(zefo::IniFile& ini);
    void ShowMapsView();
    bool ShowDeviationView();
    // Whether the flat chart shows the deviation, its right axis in percent.
    bool IsFlatDeviationShown() const;
    std::vector<TLibPunktNaLinii*> GetMultiplierPoints() const;
    void ShowStan();
    void SetMapPanelVisible(bool visible);
    void RegisterMapPanelControl(QWidget* control);
    void UpdateViewButtons();
    void OnClearPetrolMapClick();
    void OnClearGasMapClick();
    void OnButton3DViewClick();
    void OnShowBenzClick();
    void OnShowGazClick();
    void OnShowOdchylkaClick();
    void OnShowMapaClick();
    void OnShowStanClick();
    void OnPetrolMapCleared();
    void OnGasMapCleared();
    // The view buttons: `pressed` down, the others up, and the 3D map views
    // following them.
    void PressViewButton(QToolButton* pressed);
    // A collected map, its series and its 3D cells emptied.
    void EmptyCollectedMap(zefo::maps::TCollectedMapCurve& curve, TChartSeries* points, TChartSeries* approximation,
                           const TVZPar_template3DMap* map3D, TChartSeries* cells3D);

    // --- 3D decorations ---
    void OnChartBeforeDrawSeries();
    void OnChartAfterDraw();
    void DrawLegend();
    void DrawLowerEnvelope();
    void DrawUpperEnvelope();
    void HatchEnvelope(TSurfaceSeries* surface, zefo::TColor colour);

    // ======================= Data model =======================
    // The multiplier line with its anchors, parameters 405, 450-459 and 1010
    // and the debounced write-back of the line and of the anchors.
    zefo::maps::TMultiplierLineEditor multiplierEditor;
    // The RPM correction map with parameters 1210, 705, 706, 1001 and 1030
    // and its debounced write-back.
    zefo::maps::TCorrectionMapEditor correctionEditor;

    // The series and the legend of ChartMap, found by name at the first attach.
    TPoint3DSeries* WykresMapaBenz = nullptr;
    TPoint3DSeries* WykresMapaGaz = nullptr;
    TPoint3DSeries* WykresMapaBenzAproksymacja = nullptr;
    TPoint3DSeries* WykresMapaGazAproksymacja = nullptr;
    TPoint3DSeries* Series1 = nullptr;
    TPoint3DSeries* Series2 = nullptr;
    TPoint3DSeries* WykresMapaBenz_3Dpoint = nullptr;
    TPoint3DSeries* WykresMapaGaz_3Dpoint = nullptr;
    TSurfaceSeries* WykresMapaBenz_3Dsurface = nullptr;
    TSurfaceSeries* WykresMapaGaz_3Dsurface = nullptr;
    TSurfaceSeries* WykresMapaWarunkowZebraniaBottom_3Dsurface = nullptr;
    TSurfaceSeries* WykresMapaWarunkowZebraniaTop_3Dsurface = nullptr;
    TSurfaceSeries* WykresMapaOdchylka_3Dsurface = nullptr;
    TPoint3DSeries* WykresMapaBenz_3Dwskaznik = nullptr;
    TPoint3DSeries* WykresMapaGaz_3Dwskaznik = nullptr;
    TPoint3DSeries* WykresMapa_3DwskaznikX = nullptr;
    TPoint3DSeries* WykresMapa_3DwskaznikY = nullptr;
    TPoint3DSeries* WykresMapa_3DwskaznikZ = nullptr;
    TPoint3DSeries* WykresMnoznik = nullptr;
    TPoint3DSeries* WykresPunktyMnoznika = nullptr;
    TPoint3DSeries* WykresPunktMnoznikaAktywny = nullptr;
    TPoint3DSeries* WykresWskaznik = nullptr;
    TPoint3DSeries* WykresWskaznikX = nullptr;
    TPoint3DSeries* WykresWskaznikY = nullptr;
    TPoint3DSeries* WykresOdchylka = nullptr;
    TPoint3DSeries* WykresOsOdchylki = nullptr;
    TSurfaceSeries* Wykres3DMapaKorekcji = nullptr;
    TPoint3DSeries* Wykres3DWskaznik = nullptr;
    TPoint3DSeries* Wykres3DZaznaczenie = nullptr;
    TPoint3DSeries* Wykres3DOsZLabel = nullptr;
    TPoint3DSeries* Wykres3DOsZLinia = nullptr;
    TAnnotationTool* Wykres3DLegenda = nullptr;

    std::shared_ptr<TAVirtualZefo> controller;
    TZefo_v2* definition = nullptr;
    bool seriesBound = false;
    bool fileMode = false;
    bool keys3DEnabled = true;
    TAVirtualZefoScalarParam* parTurbo = nullptr;
    bool correctionMapMode = true;
    TAVirtualZefoScalarParam* parLpgValve = nullptr;
    TAVirtualZefoScalarParam* parPetrolTimeGeneral = nullptr;
    TAVirtualZefoScalarParam* parManifoldPressure = nullptr;
    TValueUnits pressureUnits;
    double mapPointStep = 0.1;
    // The collected maps (times, pressures, 256 each) with their
    // approximation curves, and the deviation of gas from petrol.
    bool petrolMapCollected = false;
    zefo::maps::TCollectedMapCurve petrolCurve;
    bool gasMapCollected = false;
    zefo::maps::TCollectedMapCurve gasCurve;
    zefo::maps::TMapDeviation deviation;
    std::vector<zefo::TColor> correctionPalette;
    bool dragSelecting = false;
    bool featheredEdit = true;
    // The right button held down turns the 3D view.
    bool turningByMouse = false;
    TGfxRefreshTimer correctionMapRedrawTimer;
    TGfxRefreshTimer selectionRedrawTimer;
    T3DChartSeriesObiektSzarujacy greyingMultiplierLine;
    T3DChartSeriesObiektSzarujacy greyingMultiplierPoints;
    T3DChartSeriesObiektSzarujacyPrzezValueColor greyingCorrectionMap;
    bool showMouseCursor = true;
    std::int32_t mouseReadoutOffset = 20;
    // The top-left corner of the mouse readout's box on show, -1 and -1 when
    // none, and its text.
    std::int32_t lastMouseX = -1;
    std::int32_t lastMouseY = -1;
    QString mouseReadoutText;
    std::vector<QWidget*> mapPanelControls;
    std::int32_t viewButtonWidth = 0;
    TVZPar_template3DMap* parPetrolMap3D = nullptr;
    TVZPar_template3DMap* parGasMap3D = nullptr;
    double deviationMin = -50.0;
    double deviationMax = 50.0;
    TAVirtualZefoScalarParam* parAdaptationEnabled = nullptr;
    TAVirtualZefoScalarParam* parRpm = nullptr;
    TAVirtualZefoScalarParam* parPressure = nullptr;
    TAVirtualZefoScalarParam* parPetrolTime = nullptr;
    TAVirtualZefoScalarParam* parAdaptation3D = nullptr;
    TAVirtualZefoScalarParam* parAdaptMinPressure = nullptr;
    TAVirtualZefoScalarParam* parAdaptMaxPressure = nullptr;
    TAVirtualZefoScalarParam* parAdaptFillRow = nullptr;

    // The frame's controls (not owned).
    TMapChart* ChartMap = nullptr;
    TFrameWykresMap* frame = nullptr;
    TQMZefoBitBtn* ButtonKasujMapeBenz = nullptr;
    TQMZefoBitBtn* ButtonKasujMapeGaz = nullptr;
    TQMZefoLabel* QMZefoLabelBenz = nullptr;
    TQMZefoLabel* QMZefoLabelGaz = nullptr;
    TQMZefoBitBtn* Button3DView = nullptr;
    QToolButton* ButtonKasujMapeOdObrotow = nullptr;
    QLabel* LebelPozycjaWskX = nullptr;
    QLabel* LebelPozycjaWskY = nullptr;
    TMapKeyCatcher* KlawiaturaWykresuMapa = nullptr;
    TMapKeyCatcher* KlawiaturaWykresuMapa3D = nullptr;
    TMapKeyCatcher* KlawiaturaWykresuMapa3D_2 = nullptr;
    TMapKeyCatcher* KlawiaturaWykresuMapa3DObrot = nullptr;
    TKeyMark* ImageRotateIndicator = nullptr;
    TKeyMark* ImageLineEditionIndicator = nullptr;
    TKeyMark* ImageSurfaceEditionIndicator = nullptr;
    TKeyMark* ImageSurfaceEditionIndicator_2 = nullptr;
    QToolButton* ButtonShowBenz = nullptr;
    QToolButton* ButtonShowStan = nullptr;
    QToolButton* ButtonShowGaz = nullptr;
    QToolButton* ButtonShowOdchylka = nullptr;
    QToolButton* ButtonShowMapa = nullptr;

    std::shared_ptr<T3DViewChanger> viewChanger;
    // Fired with no sender after the collection-state view has been shown.
    TNotifyEventList OnStateViewShown;

    // One tick of the application controller, set by the application: every
    // change of the multiplier line or the correction map runs it first.
    static std::function<void()> ApplicationProcess;

private:
    void RunApplicationProcess();
    void BindSeries();
    void WireChartEvents();
    void WireButtons();
    void PlaceDepthAxisLabels();
    void BindGreying();
    void BindParameters();
    void PlaceWorkingPointSeries();
    void CaptionViewButtons();
    void SizeLegend();
    void CheckViewForController();
    void DrawCollectedMap(const zefo::maps::TCollectedMapCurve& curve, bool collected, TChartSeries* points,
                          TChartSeries* approximation, void (TGuiWykresMap::*approximate)());
    void SubscribeClearPetrolMap();
    // The surface cell drawn under (x, y), and the corner of it nearest to (x, y).
    std::optional<TSurfaceSeries::Cell> SurfaceCellAt(int x, int y) const;
    std::int32_t NearestCorner(const TSurfaceSeries::Cell& cell, int x, int y) const;
    std::optional<TSurfaceSeries::Cell> MouseReadoutCell(int x, int y) const;
    QString MouseReadoutText(const TSurfaceSeries::Cell& cell, int x, int y) const;
    QRect MouseReadoutBox() const;
    void PlaceMouseReadout(std::int32_t left, std::int32_t top, const QString& text);
    // The turn of the 3D view by the right button is over, its release seen
    // or lost.
    void EndMouseTurn();
    // The multiplier line drawn as holding the keys or greyed, its selection
    // kept aside while it does not hold them.
    void ShowMultiplierLineHolding(bool keys);

    std::int32_t legendWidth = 150;
    // The multiplier line held the keys when they were last shown: its
    // selection is kept aside while it does not.
    bool multiplierHeldTheKeys = false;
    // Shows the key marks anew whenever the control that holds the keys of
    // the chart's window may have changed.
    std::unique_ptr<TKeysHolderWatch> keysHolderWatch;
};

// The map chart of the program; empty until its frame is built.
extern std::shared_ptr<TGuiWykresMap> GuiWykresMap;
