#include "GuiWykresMap.h"

// Placeholder bodies until this concern is built.

void TGuiWykresMap::BindMultiplier()
{}

void TGuiWykresMap::SyncMultiplierFromController()
{}

void TGuiWykresMap::OnMultiplierKeyDown(int, Qt::KeyboardModifiers)
{}

void TGuiWykresMap::OnChartClickBackground(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{}

void TGuiWykresMap::OnChartClickSeries(TChartSeries&, int, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{}

void TGuiWykresMap::OnMultiplierValuesChanged()
{}

void TGuiWykresMap::RestartMultiplierValuesWrite()
{}

void TGuiWykresMap::RestartMultiplierPointsWrite()
{}

void TGuiWykresMap::RedrawMultiplierPoints()
{}

void TGuiWykresMap::WriteMultiplierValues()
{}

void TGuiWykresMap::WriteMultiplierPoints()
{}

void TGuiWykresMap::StopPendingWrites()
{
    correctionMapWriteTimer.SetEnabled(false);
    multiplierValuesWriteTimer.SetEnabled(false);
    multiplierPointsWriteTimer.SetEnabled(false);
    correctionMapWritePending = false;
    multiplierValuesWritePending = false;
    multiplierPointsWritePending = false;
}
