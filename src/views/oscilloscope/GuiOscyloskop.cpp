#include "GuiOscyloskop.h"

#include "ChannelColours.h"
#include "ChartSeries.h"
#include "ValueUnits.h"

#include <stdexcept>

TGuiOscyloskop::TGuiOscyloskop() : UnitSystem(TValueUnits::GetGuiUnitSystem()), Keepers(kChannelCount, nullptr)
{
    for (const ChannelRow& row : ChannelTable()) {
        const auto index = static_cast<std::size_t>(row.channel);
        TOpiekunWykresu* keeper = nullptr;
        switch (KindOf(row.channel)) {
        case EKeeperKind::Plain: keeper = &plainKeepers_.at(index); break;
        case EKeeperKind::Obd: keeper = &obdKeepers_.at(index - kPlainChannelCount); break;
        case EKeeperKind::Vlm2: keeper = &vlm2Keepers_.at(index - kPlainChannelCount - kObdChannelCount); break;
        }
        Keepers.at(row.listPosition) = keeper;
        if (!row.visibleAtStart)
            keeper->SetVisible(false);
        keeper->Searchable = row.searchable;
    }
}

TOpiekunWykresuOBD& TGuiOscyloskop::ObdKeeper(EKanal channel)
{
    if (KindOf(channel) == EKeeperKind::Plain)
        throw std::invalid_argument("TGuiOscyloskop: the channel has no validity");
    return static_cast<TOpiekunWykresuOBD&>(Keeper(channel));
}

zefo::ChartSeries* TGuiOscyloskop::SeriesOf(EKanal channel) { return Keeper(channel).Series; }

void TGuiOscyloskop::SetSeries(EKanal channel, bool visible, zefo::TColor colour)
{
    zefo::ChartSeries* series = SeriesOf(channel);
    if (series == nullptr)
        return;
    series->SetActive(visible);
    series->SetSeriesColor(colour);
}

void TGuiOscyloskop::SetCylinderSeries(EKanal firstCylinder, const std::vector<bool>& flags, zefo::TColor colour)
{
    InjectionChannelsChosen = true;
    const auto cylinder = [firstCylinder](std::size_t index) {
        return static_cast<EKanal>(static_cast<std::size_t>(firstCylinder) + index);
    };
    for (std::size_t i = 0; i < zefo::kCylinderCount; ++i)
        if (zefo::ChartSeries* series = SeriesOf(cylinder(i)))
            series->SetActive(flags.at(i));
    const auto shades = zefo::CylinderShades(colour);
    for (std::size_t i = 0; i < zefo::kCylinderCount; ++i)
        if (zefo::ChartSeries* series = SeriesOf(cylinder(i)))
            series->SetSeriesColor(shades[i]);
}

std::vector<zefo::TColor> TGuiOscyloskop::CylinderColours(EKanal firstCylinder)
{
    std::vector<zefo::TColor> colours;
    for (std::size_t i = 0; i < zefo::kCylinderCount; ++i) {
        const zefo::ChartSeries* series = SeriesOf(static_cast<EKanal>(static_cast<std::size_t>(firstCylinder) + i));
        colours.push_back(series != nullptr ? series->SeriesColor() : 0);
    }
    return colours;
}

std::uint16_t TGuiOscyloskop::GetLightness(zefo::TColor colour) { return zefo::GetLightness(colour); }

zefo::TColor TGuiOscyloskop::WithLightness(zefo::TColor colour, std::uint16_t lightness)
{
    return zefo::WithLightness(colour, lightness);
}
