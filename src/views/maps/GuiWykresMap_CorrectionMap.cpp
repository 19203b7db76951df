#include "GuiWykresMap.h"

// Placeholder bodies until this concern is built.

void TGuiWykresMap::BindCorrectionMap()
{}

void TGuiWykresMap::RefreshCorrectionMap()
{}

void TGuiWykresMap::ApplyCorrectionAxes()
{}

void TGuiWykresMap::UpdateCorrectionReferences()
{}

void TGuiWykresMap::PlaceCorrectionDepthLabels()
{}

void TGuiWykresMap::RedrawCorrectionSurface()
{}

void TGuiWykresMap::DrawCorrectionSelection()
{}

void TGuiWykresMap::UpdateCorrectionWorkingPoint()
{}

void TGuiWykresMap::WriteCorrectionMap()
{}

void TGuiWykresMap::RestartCorrectionWriteTimer()
{}

std::int32_t TGuiWykresMap::CorrectionColourLevel(double, double, double) const
{ return -1; }

std::int32_t TGuiWykresMap::FindSurfaceCellAt(int, int) const
{ return -1; }

void TGuiWykresMap::DrawMouseReadout(int, int, bool)
{}

void TGuiWykresMap::OnCorrectionKeyDown(int, Qt::KeyboardModifiers)
{}

void TGuiWykresMap::OnCorrectionKeysEnter()
{}

void TGuiWykresMap::OnCorrectionKeysExit()
{}

void TGuiWykresMap::OnFeatheredKeysEnter()
{}

void TGuiWykresMap::OnFeatheredKeysExit()
{}

void TGuiWykresMap::OnRotationKeysEnter()
{}

void TGuiWykresMap::OnRotationKeysExit()
{}

void TGuiWykresMap::OnRotationKeyDown(int, Qt::KeyboardModifiers)
{}

void TGuiWykresMap::OnMultiplierKeysEnter()
{}

void TGuiWykresMap::OnMultiplierKeysExit()
{}

void TGuiWykresMap::OnCorrectionSurfaceClick(int, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{}

void TGuiWykresMap::OnChartMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int, int)
{}

void TGuiWykresMap::OnChartMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{}

void TGuiWykresMap::OnChartMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{}

void TGuiWykresMap::OnChartExit()
{}

QString TGuiWykresMap::CorrectionWorkingPointMarkText(int)
{ return {}; }

QString TGuiWykresMap::CorrectionSelectionMarkText(int)
{ return {}; }

QString TGuiWykresMap::DepthLabelMarkText(int)
{ return {}; }

void TGuiWykresMap::OnClearRpmCorrectionClick()
{}
