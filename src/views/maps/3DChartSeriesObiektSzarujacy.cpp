/*
 * Greys chart series and puts their colours back from a snapshot. The base class binds a series by
 * cast as a point series or a surface and keeps its series-wide colours; the derived class keeps
 * one colour per point and a copy of a caller's colour list. Grey first takes a fresh snapshot and
 * then writes grey versions made by GreyOf, so Restore brings back the colours from just before
 * the latest greying.
 */
#include "3DChartSeriesObiektSzarujacy.h"

void T3DChartSeriesObiektSzarujacy::SplitColor(zefo::TColor colour, std::uint8_t& red, std::uint8_t& green,
                                               std::uint8_t& blue) const
{
    // Red sits in the lowest byte, green in the next and blue in the third; any higher byte is
    // dropped.
    red = static_cast<std::uint8_t>(colour & 0xFFu);
    green = static_cast<std::uint8_t>((colour >> 8) & 0xFFu);
    blue = static_cast<std::uint8_t>((colour >> 16) & 0xFFu);
}

zefo::TColor T3DChartSeriesObiektSzarujacy::MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const
{
    return red + green * 256u + blue * 65536u;
}

zefo::TColor T3DChartSeriesObiektSzarujacy::GreyOf(zefo::TColor colour) const
{
    constexpr double kBrightness = 1.0;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    SplitColor(colour, red, green, blue);
    // Red 200, green 100 and blue 50 give 60 + 60 + 5 = 125, so the result holds 125 in each
    // channel: 125 + 125 × 256 + 125 × 65536.
    const auto level = static_cast<std::uint8_t>((0.3 * red + 0.6 * green + 0.1 * blue) * kBrightness);
    return MakeColor(level, level, level);
}

void T3DChartSeriesObiektSzarujacy::SetSeries(TChartSeries* series)
{
    // A series of neither kind leaves both pointers null, so Grey and Restore change no colours.
    pointSeries = dynamic_cast<TPoint3DSeries*>(series);
    surfaceSeries = dynamic_cast<TSurfaceSeries*>(series);
    StoreColors();
}

void T3DChartSeriesObiektSzarujacy::StoreColors()
{
    if (pointSeries) {
        seriesColor = pointSeries->SeriesColor();
        linePenColor = pointSeries->LinePen().colour;
    }
    if (surfaceSeries) {
        startColor = surfaceSeries->StartColor();
        midColor = surfaceSeries->MidColor();
        endColor = surfaceSeries->EndColor();
    }
}

void T3DChartSeriesObiektSzarujacy::Grey()
{
    // Without this check a second Grey would snapshot the grey colours and lose the originals.
    if (greyed)
        return;
    StoreColors();
    greyed = true;
    if (pointSeries) {
        pointSeries->SetSeriesColor(GreyOf(seriesColor));
        pointSeries->SetLinePenColour(GreyOf(linePenColor));
    }
    if (surfaceSeries) {
        surfaceSeries->SetStartColor(GreyOf(startColor));
        surfaceSeries->SetMidColor(GreyOf(midColor));
        surfaceSeries->SetEndColor(GreyOf(endColor));
    }
}

void T3DChartSeriesObiektSzarujacy::Restore()
{
    if (pointSeries) {
        pointSeries->SetSeriesColor(seriesColor);
        pointSeries->SetLinePenColour(linePenColor);
    }
    if (surfaceSeries) {
        surfaceSeries->SetStartColor(startColor);
        surfaceSeries->SetMidColor(midColor);
        surfaceSeries->SetEndColor(endColor);
    }
    greyed = false;
}

void T3DChartSeriesObiektSzarujacyPrzezValueColor::SetSeries(TChartSeries* newSeries)
{
    // The old point colours are dropped and no snapshot is taken, so a Restore before any Grey
    // finds the sizes differ for a non-empty series and leaves its points as they are.
    pointColors.clear();
    series = newSeries;
}

void T3DChartSeriesObiektSzarujacyPrzezValueColor::SetExternalColors(std::vector<zefo::TColor>* colours)
{
    externalColors = colours;
}

void T3DChartSeriesObiektSzarujacyPrzezValueColor::StoreColors()
{
    if (series) {
        pointColors.resize(static_cast<std::size_t>(series->Count()), 0);
        for (int i = 0; i < series->Count(); ++i)
            pointColors[static_cast<std::size_t>(i)] = series->GetValueColor(i);
    }
    if (externalColors)
        storedExternalColors = *externalColors;
}

void T3DChartSeriesObiektSzarujacyPrzezValueColor::Grey()
{
    if (greyed)
        return;
    StoreColors();
    greyed = true;
    if (series)
        for (int i = 0; i < series->Count(); ++i)
            series->SetValueColor(i, GreyOf(pointColors[static_cast<std::size_t>(i)]));
    if (externalColors)
        for (std::size_t i = 0; i < storedExternalColors.size() && i < externalColors->size(); ++i)
            (*externalColors)[i] = GreyOf(storedExternalColors[i]);
}

void T3DChartSeriesObiektSzarujacyPrzezValueColor::Restore()
{
    // A series that gained or lost points since the snapshot keeps its grey colours, because its
    // count no longer matches.
    if (series && static_cast<std::size_t>(series->Count()) == pointColors.size())
        for (int i = 0; i < series->Count(); ++i)
            series->SetValueColor(i, pointColors[static_cast<std::size_t>(i)]);
    if (externalColors && externalColors->size() == storedExternalColors.size())
        *externalColors = storedExternalColors;
    greyed = false;
}
