#include "GuiWykresMap.h"

// Placeholder bodies until this concern is built.

void TGuiWykresMap::RebuildSeries()
{}

void TGuiWykresMap::UpdateWorkingPointCursor()
{}

void TGuiWykresMap::ResetPetrolMap()
{}

void TGuiWykresMap::ResetGasMap()
{}

void TGuiWykresMap::UpdatePetrolMap()
{}

void TGuiWykresMap::UpdateGasMap()
{}

void TGuiWykresMap::Process()
{}
