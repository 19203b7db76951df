#include "GuiWykresMap.h"

// Placeholder bodies until this concern is built.

void TGuiWykresMap::MapsToOscFile(TStrukturaPlikuOscyloskopu&)
{}

void TGuiWykresMap::MapsFromOscFile(TStrukturaPlikuOscyloskopu&)
{}

void TGuiWykresMap::LeaveOscFileMode()
{}

void TGuiWykresMap::SaveSettings(zefo::IniFile&)
{}

void TGuiWykresMap::LoadSettings(zefo::IniFile&)
{}

void TGuiWykresMap::ShowMapsView()
{}

bool TGuiWykresMap::ShowDeviationView()
{ return false; }

std::vector<TLibPunktNaLinii*> TGuiWykresMap::GetMultiplierPoints() const
{ return {}; }

void TGuiWykresMap::ShowStan()
{}

void TGuiWykresMap::DrawMapPoints(TChartSeries*, const std::vector<double>&, const std::vector<double>&)
{}

void TGuiWykresMap::SetMapPanelVisible(bool)
{}

void TGuiWykresMap::RegisterMapPanelControl(QWidget*)
{}

void TGuiWykresMap::UpdateViewButtons()
{}

void TGuiWykresMap::OnClearPetrolMapClick()
{}

void TGuiWykresMap::OnClearGasMapClick()
{}

void TGuiWykresMap::OnButton3DViewClick()
{}

void TGuiWykresMap::OnShowBenzClick()
{}

void TGuiWykresMap::OnShowGazClick()
{}

void TGuiWykresMap::OnShowOdchylkaClick()
{}

void TGuiWykresMap::OnShowMapaClick()
{}

void TGuiWykresMap::OnShowStanClick()
{}

void TGuiWykresMap::OnPetrolMapCleared()
{}
