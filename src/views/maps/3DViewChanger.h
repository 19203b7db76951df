#pragma once

#include "ChartTheme.h"
#include "ImprovedVCLTimer.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class TGuiWykresMap;

namespace zefo {
class IniFile;
}

// Switches the map chart between its 2D view and its 3D views (0 the 2D view,
// 1 the RPM correction map, 2 the 3D gas map, 3 the 3D petrol map, 4 their
// deviation, 5 the collection state) and sets each up: active series, key
// catchers, buttons, axis titles and ranges, look and view angles. A switch
// between 2D and 3D is animated in six 40 ms steps; its flat end (elevation
// 360, rotation 360, perspective 0) hands over to the flat plot.
class T3DViewChanger {
public:
    explicit T3DViewChanger(std::uint8_t loadTemplates);
    virtual ~T3DViewChanger();
    T3DViewChanger(const T3DViewChanger&) = delete;
    T3DViewChanger& operator=(const T3DViewChanger&) = delete;

    void SetOwner(TGuiWykresMap* owner);

    void SwitchTo3D(bool immediate);
    void SwitchTo2D(bool immediate);
    // The animated switch the fitter asks for with the chart's own 2D/3D
    // button: at its end the multiplier line, which both ends show, takes the
    // keys. Any other switch leaves them where they are.
    void SwitchByButton();
    void ShowCorrectionMap();
    void EnterMapView();
    void ShowPetrolMap(bool on);
    void ShowGasMap(bool on);
    void ShowDeviation(bool on);
    void ShowCollectionState();
    void UpdateAxisTitles();

    void Disable3D();
    void Enable3D();
    void EnterFileMode();
    void LeaveFileMode();

    void LoadTheme(const QString& resourceName);
    // A theme description that fails to load keeps the previous look and is
    // reported; true when the new look was taken.
    bool LoadThemeFromStream(const QByteArray& description);
    void SetShowMapCursor(bool show);
    void SetShowMouseCursor(bool show);
    void SetShowLegend(bool show);

    void SaveSettings(zefo::IniFile& ini) const;
    void LoadSettings(zefo::IniFile& ini);

    void OnChartMouseMove(Qt::MouseButtons buttons, int x, int y);
    void OnRotateKeyDown(int key);

    // Fires both timers when due by the program clock.
    void Poll();

    bool Is3D() const { return is3D; }
    bool IsGoing3D() const { return going3D; }
    bool IsAnimating() const { return animating; }
    bool IsCorrectionMapActive() const;
    bool IsMapView() const { return currentView == 2 || currentView == 3 || currentView == 5; }
    bool IsPetrolView() const { return currentView == 3; }
    bool IsGasView() const { return currentView == 2; }
    bool IsDeviationView() const { return currentView == 4; }
    bool IsStateView() const { return currentView == 5; }
    std::uint8_t CurrentView() const { return currentView; }
    bool Is3DDisabled() const { return disabled3D; }
    bool IsLockedTo2D() const { return lockedTo2D; }
    bool GetShowLegend() const { return showLegend; }
    bool GetShowMapCursor() const { return showMapCursor; }
    double GetElevation3D() const { return elevation3D; }
    double GetRotation3D() const { return rotation3D; }
    // The animated values of the running or last step.
    double GetCurrentElevation() const { return elevation; }
    double GetCurrentZoom() const { return zoom; }

    void AnimationStep();

private:
    void StepTowards3D();
    void StepTowards2D();
    void ApplyViewAngles();
    void ApplyTemplate(const TChartTheme& theme);
    void ApplyMouseRotation();
    void RememberChartAngles();
    void PutBackChartAngles();
    void SetCurrentTo3DEnd();
    void SetCurrentTo2DEnd();
    void SetMapViewSeries(bool petrol, bool on);
    void FocusMultiplierKeys(bool onlyWhenShown);
    // The control of the chart's window that keys typed there reach.
    QWidget* KeysHolder() const;
    // At the end of a turn: the multiplier line takes the keys when the
    // 2D/3D button asked for the turn and nobody moved them since its press.
    void HandKeysToTheLineIfTheButtonLeftThem(bool onlyWhenShown);

    TGuiWykresMap* gui = nullptr;
    bool initialised = false;
    bool disabled3D = false;
    bool lockedTo2D = false;
    std::unique_ptr<TChartTheme> theme2D;
    std::unique_ptr<TChartTheme> theme3D;
    std::unique_ptr<TChartTheme> theme3DBackground;
    bool animating = false;
    bool animatingTo3D = false;
    bool going3D = false;
    // The running animation was asked for by the 2D/3D button, whose press
    // left the keys with `keysAtTheButtonPress`.
    bool keysToLineAtTheEnd = false;
    QPointer<QWidget> keysAtTheButtonPress;
    bool is3D = false;
    double elevation = 360;
    double rotation = 360;
    double zoom = 100;
    double perspective = 0;
    double elevation2D = 360;
    double elevation3D = 350;
    double storedElevation = 350;
    double rotation2D = 360;
    double rotation3D = 355;
    double storedRotation = 355;
    double zoom2D = 100;
    double zoom3D = 80;
    double perspective2D = 0;
    double perspective3D = 100;
    bool showMapCursor = false;
    bool showLegend = true;
    bool showMouseCursor = true;
    TImprovedVCLTimer animationTimer;
    std::int32_t animationSteps = 0;
    std::int32_t stepsPerSwitch = 6;
    std::int32_t animationStep = 0;
    std::int32_t lastMouseX = 0;
    std::int32_t lastMouseY = 0;
    double targetRotation = 0;
    double targetElevation = 0;
    TImprovedVCLTimer rotationTimer;
    std::uint8_t currentView = 0;
};
