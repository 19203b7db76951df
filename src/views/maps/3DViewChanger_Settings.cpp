/*
 * Keeps the map chart's axes, 2D/3D button, look and saved 3D angles in step with the current
 * view, and turns right-button drags and arrow keys into rotation targets. UpdateAxisTitles picks
 * titles and ranges from is3D and currentView. Disable3D, Enable3D and the file-mode pair share
 * disabled3D and lockedTo2D to decide when the button is enabled. The mouse and key handlers only
 * move targetRotation and targetElevation and enable rotationTimer, and ApplyMouseRotation writes
 * those targets to the chart.
 */
#include "3DViewChanger.h"

#include "ExceptionReport.h"
#include "GuiWykresMap.h"
#include "IniFile.h"
#include "KontrolerAplikacjiMarki.h"
#include "MapChart.h"
#include "MapChartConstants.h"
#include "QMZefoBitBtn.h"
#include "VirtualZefoInterfaces.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLowestAngle = 270;
constexpr double kHighestAngle = 360;
using zefo::maps::shared::kBlack;
constexpr zefo::TColor kBlue = 0xFF0000;
using zefo::maps::shared::kOrange;
constexpr double kMultiplierMax = 2.55;
constexpr double kTimeMax = 25.5;
constexpr double kLowestPressureKPa = 10;
const QString k3DViewSection = QStringLiteral("Map3D");

int RoundedValue(double value) { return static_cast<int>(std::lround(value)); }

} // namespace

// In 2D and on the correction map, the left axis shows the multiplier from 0 to 2.55 and the
// bottom axis shows time from 0 to 25.5. The other 3D views put time or deviation on the left and
// pressure on the bottom.
void T3DViewChanger::UpdateAxisTitles()
{
    TMapChart& chart = *gui->ChartMap;
    chart.DepthAxis().Title = _LANG(QStringLiteral("414"));
    chart.LeftAxis().Visible = !IsStateView();
    // Reset first so that only the deviation view moves the left minimum away from zero.
    chart.LeftAxis().Minimum = 0;
    const bool timeAndMultiplier = !is3D || IsCorrectionMapActive();
    if (timeAndMultiplier) {
        chart.LeftAxis().Title = _LANG(QStringLiteral("411"));
        chart.LeftAxis().Maximum = kMultiplierMax;
        chart.BottomAxis().Title = _LANG(QStringLiteral("412"));
        chart.BottomAxis().Minimum = 0;
        chart.BottomAxis().Maximum = kTimeMax;
        // The right axis is titled and ranged only in 2D, and only with turbo.
        if (!is3D) {
            chart.LeftAxis().LabelsColor = kBlack;
            if (gui->parTurbo) {
                chart.RightAxis().Title = _LANG(QStringLiteral("413"));
                chart.RightAxis().Maximum = gui->HighestPressureOnAxis();
            }
        }
    } else {
        if (IsDeviationView()) {
            chart.LeftAxis().Title = _LANG(QStringLiteral("432")) + QStringLiteral(" [%]");
            chart.LeftAxis().LabelsColor = kOrange;
            chart.LeftAxis().Minimum = gui->deviationMin;
            chart.LeftAxis().Maximum = gui->deviationMax;
        } else {
            chart.LeftAxis().Title = _LANG(QStringLiteral("412"));
            chart.LeftAxis().LabelsColor = kBlue;
            chart.LeftAxis().Maximum = kTimeMax;
        }
        chart.BottomAxis().Title = _LANG(QStringLiteral("413"));
        chart.BottomAxis().LabelsColor = kBlack;
        // The pressure axis starts at the owner's axis value for 10 kPa, not at zero.
        chart.BottomAxis().Minimum = gui->PressureOnAxis(kLowestPressureKPa);
        if (gui->parTurbo)
            chart.BottomAxis().Maximum = gui->HighestPressureOnAxis();
    }
    gui->PlaceCorrectionDepthLabels();
    chart.SeriesChanged();
}

void T3DViewChanger::Disable3D()
{
    SwitchTo2D(true);
    disabled3D = true;
    if (gui->Button3DView)
        gui->Button3DView->setEnabled(false);
}

void T3DViewChanger::Enable3D()
{
    disabled3D = false;
    // The button comes back only when file mode has not locked the chart to 2D.
    if (gui->Button3DView)
        gui->Button3DView->setEnabled(!lockedTo2D);
}

void T3DViewChanger::EnterFileMode()
{
    // The angles the user turned to become the 3D angles, clamped to 270–360: a chart elevation of
    // 265 is kept as 270.
    if (is3D) {
        elevation3D = std::clamp<double>(gui->ChartMap->Elevation(), kLowestAngle, kHighestAngle);
        rotation3D = std::clamp<double>(gui->ChartMap->Rotation(), kLowestAngle, kHighestAngle);
    }
    SwitchTo2D(true);
    // LeaveFileMode does not clear the disabled3D set here, so after file mode the button stays
    // off until Enable3D is called.
    Disable3D();
    AnimationStep();
    lockedTo2D = true;
    if (gui->Button3DView)
        gui->Button3DView->setEnabled(false);
}

void T3DViewChanger::LeaveFileMode()
{
    lockedTo2D = false;
    if (gui->Button3DView)
        gui->Button3DView->setEnabled(!disabled3D);
    SwitchTo2D(true);
    AnimationStep();
}

void T3DViewChanger::LoadTheme(const QString& resourceName)
{
    QFile resource(QStringLiteral(":/themes/%1.json").arg(resourceName));
    if (!resource.open(QIODevice::ReadOnly)) {
        zefo::ReportException(QStringLiteral("chart theme: no theme named %1").arg(resourceName));
        return;
    }
    LoadThemeFromStream(resource.readAll());
}

bool T3DViewChanger::LoadThemeFromStream(const QByteArray& description)
{
    try {
        // Only the 3D look is replaced; on a parse error theme3D stays as it was.
        theme3D = TChartTheme::FromDescription(description);
    } catch (const std::exception& error) {
        zefo::ReportException(error);
        return false;
    }
    if (is3D && gui) {
        // The chart's angles are taken before ApplyTemplate and put back after it, so the user's
        // turn of the view survives the new look.
        RememberChartAngles();
        ApplyTemplate(*theme3D);
        PutBackChartAngles();
        // A theme carries no data and no handlers, so the series need no new
        // attach, which would drop the user's unsent edits.
        gui->OnShowMapaClick();
    }
    return true;
}

void T3DViewChanger::SetShowMapCursor(bool show)
{
    showMapCursor = show;
    if (gui && gui->Wykres3DWskaznik)
        gui->Wykres3DWskaznik->MarksVisible = show;
}

void T3DViewChanger::SetShowMouseCursor(bool show)
{
    // The program's options may come before the chart is bound; the owner
    // takes the choice when it is.
    showMouseCursor = show;
    if (!gui)
        return;
    gui->showMouseCursor = show;
    gui->DrawMouseReadout(gui->lastMouseX, gui->lastMouseY - gui->mouseReadoutOffset);
}

void T3DViewChanger::SetShowLegend(bool show)
{
    showLegend = show;
    // Outside 3D only the flag changes.
    if (is3D && gui && gui->Wykres3DLegenda) {
        gui->Wykres3DLegenda->Active = show;
        gui->ChartMap->Invalidate();
    }
}

void T3DViewChanger::SaveSettings(zefo::IniFile& ini) const
{
    // In a 3D view other than the state view, the chart's live angles are written. Otherwise the
    // stored 3D angles are written rounded, so 347.6 becomes 348.
    const bool userAngles = is3D && !IsStateView();
    ini.WriteInteger(k3DViewSection, QStringLiteral("Elevation3D"),
                     userAngles ? gui->ChartMap->Elevation() : RoundedValue(elevation3D));
    ini.WriteInteger(k3DViewSection, QStringLiteral("Rotation3D"),
                     userAngles ? gui->ChartMap->Rotation() : RoundedValue(rotation3D));
}

void T3DViewChanger::LoadSettings(zefo::IniFile& ini)
{
    const auto angle = [&ini](const QString& key, double current) {
        // A missing key falls back to the current angle rounded, and any value read is clamped:
        // 400 loads as 360, 200 as 270.
        return std::clamp<double>(ini.ReadInteger(k3DViewSection, key, RoundedValue(current)), kLowestAngle, kHighestAngle);
    };
    elevation3D = angle(QStringLiteral("Elevation3D"), elevation3D);
    rotation3D = angle(QStringLiteral("Rotation3D"), rotation3D);
}

void T3DViewChanger::OnChartMouseMove(Qt::MouseButtons buttons, int x, int y)
{
    // The state view cannot be turned; drags leave the targets and the last mouse position
    // untouched.
    if (IsStateView())
        return;
    if (buttons & Qt::RightButton) {
        // While the timer is off, the targets start from the chart's angles. While it runs,
        // further moves add to the pending targets.
        if (!rotationTimer.GetEnabled()) {
            targetRotation = gui->ChartMap->Rotation();
            targetElevation = gui->ChartMap->Elevation();
        }
        // Three pixels across turn one degree and four pixels down tilt one. With a target of 340,
        // moving x from 100 to 91 gives 343; with 350, moving y from 50 to 58 gives 348.
        const double newRotation = (lastMouseX - x) / 3.0 + targetRotation;
        // Each axis is checked on its own. Rotation may reach 360, but elevation must stay below
        // it, and both must stay above 270.
        if (newRotation > kLowestAngle && newRotation <= kHighestAngle) {
            targetRotation = newRotation;
            rotationTimer.SetEnabled(true);
        }
        const double newElevation = (lastMouseY - y) * 0.25 + targetElevation;
        if (newElevation > kLowestAngle && newElevation < kHighestAngle) {
            targetElevation = newElevation;
            rotationTimer.SetEnabled(true);
        }
    }
    // Updated on every move, pressed or not, so a drag counts from where the pointer was when it
    // began.
    lastMouseX = x;
    lastMouseY = y;
}

void T3DViewChanger::OnRotateKeyDown(int key)
{
    if (IsStateView())
        return;
    if (!rotationTimer.GetEnabled()) {
        targetRotation = gui->ChartMap->Rotation();
        targetElevation = gui->ChartMap->Elevation();
    }
    double newRotation = targetRotation;
    double newElevation = targetElevation;
    // Left and right turn by 3 degrees, up and down tilt by 2. Any other key returns without
    // enabling the timer.
    switch (key) {
    case Qt::Key_Left:
        newRotation += 3;
        break;
    case Qt::Key_Right:
        newRotation -= 3;
        break;
    case Qt::Key_Up:
        newElevation -= 2;
        break;
    case Qt::Key_Down:
        newElevation += 2;
        break;
    default:
        return;
    }
    // A step that would leave the range is dropped: a rotation of 359 turned left gives 362 and
    // stays at 359.
    if (newRotation != targetRotation && newRotation > kLowestAngle && newRotation <= kHighestAngle) {
        targetRotation = newRotation;
        rotationTimer.SetEnabled(true);
    }
    if (newElevation != targetElevation && newElevation > kLowestAngle && newElevation < kHighestAngle) {
        targetElevation = newElevation;
        rotationTimer.SetEnabled(true);
    }
}

void T3DViewChanger::ApplyMouseRotation()
{
    // The targets are rounded to whole degrees before they reach the chart.
    gui->ChartMap->SetRotation(RoundedValue(targetRotation));
    gui->ChartMap->SetElevation(RoundedValue(targetElevation));
    rotationTimer.SetEnabled(false);
}

void T3DViewChanger::Poll()
{
    animationTimer.Poll();
    rotationTimer.Poll();
}
