#pragma once

#include "MapSeries.h"

#include <cstdint>
#include <vector>

class TPoint3DSeries;
class TSurfaceSeries;

// Greys the series-wide colours of a point series (series colour and line
// pen) or of a surface (its three palette colours) and puts back the colours
// from before. Another kind of series keeps its colours; the greyed flag still
// follows Grey and Restore.
class T3DChartSeriesObiektSzarujacy {
public:
    T3DChartSeriesObiektSzarujacy() = default;
    virtual ~T3DChartSeriesObiektSzarujacy() = default;
    T3DChartSeriesObiektSzarujacy(const T3DChartSeriesObiektSzarujacy&) = delete;
    T3DChartSeriesObiektSzarujacy& operator=(const T3DChartSeriesObiektSzarujacy&) = delete;

    virtual void SplitColor(zefo::TColor colour, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const;
    virtual zefo::TColor MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const;
    // Binds and takes the snapshot; the greyed flag stays as it is.
    virtual void SetSeries(TChartSeries* series);
    virtual bool IsRestored() const { return !greyed; }
    virtual void StoreColors();
    // Takes a fresh snapshot and greys; nothing while greyed.
    virtual void Grey();
    // Writes the snapshot back, greyed or not.
    virtual void Restore();

    // Level (0.3 R + 0.6 G + 0.1 B), truncated, in all three channels.
    zefo::TColor GreyOf(zefo::TColor colour) const;

private:
    bool greyed = false;
    TPoint3DSeries* pointSeries = nullptr;
    zefo::TColor seriesColor = 0;
    zefo::TColor linePenColor = 0;
    TSurfaceSeries* surfaceSeries = nullptr;
    zefo::TColor startColor = 0;
    zefo::TColor midColor = 0;
    zefo::TColor endColor = 0;
};

// Greys the colour of every single point of any series and, with it, a colour
// list the caller owns (a palette the caller recolours cells from). Restore
// writes back only a part whose size has not changed since the snapshot.
class T3DChartSeriesObiektSzarujacyPrzezValueColor : public T3DChartSeriesObiektSzarujacy {
public:
    // Binds without a snapshot.
    void SetSeries(TChartSeries* series) override;
    bool IsRestored() const override { return !greyed; }
    void StoreColors() override;
    void Grey() override;
    void Restore() override;
    // The list must outlive this object or be replaced by a later call.
    virtual void SetExternalColors(std::vector<zefo::TColor>* colours);

private:
    bool greyed = false;
    TChartSeries* series = nullptr;
    std::vector<zefo::TColor> pointColors;
    std::vector<zefo::TColor>* externalColors = nullptr;
    std::vector<zefo::TColor> storedExternalColors;
};
