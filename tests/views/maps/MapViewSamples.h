/*
 * Fills every series of a TGuiWykresMap with generated data, so that view tests can render
 * realistic charts. Each filler only appends points, so FillAll is meant to run once on empty
 * series. The 3D maps, deviation and envelopes share one grid of 19 columns by 12 rows: kPa
 * 10..100 in steps of 5, and rpm 500..6000 in steps of 500. PetrolTime supplies the height that
 * the envelopes and the working point reuse.
 */
#pragma once

#include "GuiWykresMap.h"
#include "MapSeries.h"

#include <algorithm>
#include <cmath>

namespace maptest {

// Made-up but plausible contents of every map chart view: the RPM correction
// map, the 3D petrol and gas maps with their filled cells, the deviation, the
// collection envelopes, the working point and, for the flat view, the
// multiplier line and collected points.
class MapViewSamples {
public:
    explicit MapViewSamples(TGuiWykresMap& gui) : gui_(gui) {}

    void FillAll()
    {
        FillCorrectionMap();
        FillMap3D(*gui().WykresMapaBenz_3Dsurface, *gui().WykresMapaBenz_3Dpoint, 1.0);
        FillMap3D(*gui().WykresMapaGaz_3Dsurface, *gui().WykresMapaGaz_3Dpoint, 1.12);
        FillDeviation();
        FillEnvelopes();
        PlaceWorkingPoint();
        FillFlatView();
    }

    // Example: 45 kPa at 2500 rpm gives 1.5 + 0.16 * 45 * (0.8 + 2500 / 15000) ≈ 8.46.
    static double PetrolTime(double kPa, double rpm) { return 1.5 + 0.16 * kPa * (0.8 + rpm / 15000.0); }

    void FillCorrectionMap()
    {
        TSurfaceSeries& map = *gui().Wykres3DMapaKorekcji;
        for (int row = 0; row < 13; ++row)
            for (int column = 0; column < 26; ++column) {
                const double percent = 12 * std::sin(column / 4.0) * std::cos(row / 3.0);
                // percent stays within ±12, so 13 + percent / 50 * 13 stays between about 10 and
                // 16; for example, 12 gives 16.12, rounded to 16. The clamp holds the palette
                // index to 0..26 in any case.
                const int level = std::clamp(static_cast<int>(std::lround(13 + percent / 50 * 13)), 0, 26);
                map.AddXYZ(column, 1.0 + percent / 100, row * 500.0, gui().correctionPalette[level]);
            }
    }

    static void FillMap3D(TSurfaceSeries& surface, TPoint3DSeries& filled, double scale)
    {
        for (int row = 0; row < 12; ++row)
            for (int column = 0; column < 19; ++column) {
                const double kPa = 10 + 5 * column;
                const double rpm = 500 + 500 * row;
                surface.AddXYZ(kPa, PetrolTime(kPa, rpm) * scale, rpm);
                // Two cells in three get a filled point; those whose row + column is divisible by
                // 3 stay empty.
                if ((row + column) % 3 != 0)
                    filled.AddXYZ(kPa, PetrolTime(kPa, rpm) * scale, rpm);
            }
    }

    void FillDeviation()
    {
        TSurfaceSeries& deviation = *gui().WykresMapaOdchylka_3Dsurface;
        for (int row = 0; row < 12; ++row)
            for (int column = 0; column < 19; ++column)
                deviation.AddXYZ(10 + 5 * column, 12 * std::sin(column / 3.0 + row / 5.0), 500 + 500 * row);
    }

    // Both envelopes span the whole grid; a cell not awaited in one is clNone there.
    void FillEnvelopes()
    {
        constexpr int kFillRow = 5;
        for (int row = 0; row < 12; ++row)
            for (int column = 0; column < 19; ++column) {
                const double kPa = 10 + 5 * column;
                const double rpm = 500 + 500 * row;
                // Awaited cells lie in a band that widens with the row, above 3 + row / 2 and
                // below 9 + row, on every third diagonal.
                const bool awaited = column > 3 + row / 2 && column < 9 + row && (row + column) % 3 == 0;
                // Rows up to the fill row go to the lower envelope; the rest go to the upper.
                const bool lower = row <= kFillRow;
                gui().WykresMapaWarunkowZebraniaBottom_3Dsurface->AddXYZ(
                    kPa, PetrolTime(kPa, rpm), rpm, awaited && lower ? clTeeColor : clNone);
                gui().WykresMapaWarunkowZebraniaTop_3Dsurface->AddXYZ(kPa, PetrolTime(kPa, rpm), rpm,
                                                                      awaited && !lower ? clTeeColor : clNone);
            }
    }

    void PlaceWorkingPoint()
    {
        const double kPa = 45;
        const double rpm = 2500;
        const double time = PetrolTime(kPa, rpm);
        gui().WykresMapaBenz_3Dwskaznik->AddXYZ(kPa, time, rpm);
        gui().WykresMapaGaz_3Dwskaznik->AddXYZ(kPa, time * 1.12, rpm);
        // Two-point lines through the working point along each axis: x from 10 to 100 kPa, height
        // from 0 up to the point, and rpm from 500 to 6000.
        gui().WykresMapa_3DwskaznikX->AddXYZ(10, time, rpm);
        gui().WykresMapa_3DwskaznikX->AddXYZ(100, time, rpm);
        gui().WykresMapa_3DwskaznikY->AddXYZ(kPa, 0, rpm);
        gui().WykresMapa_3DwskaznikY->AddXYZ(kPa, time, rpm);
        gui().WykresMapa_3DwskaznikZ->AddXYZ(kPa, time, 500);
        gui().WykresMapa_3DwskaznikZ->AddXYZ(kPa, time, 6000);
        gui().Wykres3DWskaznik->AddXYZ(9.5, 1.05, 2500);
    }

    void FillFlatView()
    {
        // 256 samples 0.1 ms apart cover 0..25.5 ms.
        for (int i = 0; i < 256; ++i) {
            const double time = i * 0.1;
            gui().WykresMnoznik->AddXYZ(time, 1.0 + 0.25 * std::sin(time / 4), 0);
            // Every ninth sample, starting with the fourth, adds a petrol point and a gas point at
            // 1.1 times the time.
            if (i % 9 == 3) {
                gui().WykresMapaBenz->AddXYZ(time, 12 + 3.4 * time, 0);
                gui().WykresMapaGaz->AddXYZ(time * 1.1, 12 + 3.4 * time, 0);
            }
        }
        for (const double anchor : {2.0, 6.0, 11.0, 17.0, 23.0})
            gui().WykresPunktyMnoznika->AddXYZ(anchor, 1.0 + 0.25 * std::sin(anchor / 4), 0);
        gui().WykresWskaznik->AddXYZ(5.2, 40, 0);
    }

private:
    TGuiWykresMap& gui() { return gui_; }

    // Held by reference, so the gui must outlive this object.
    TGuiWykresMap& gui_;
};

} // namespace maptest
