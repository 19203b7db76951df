#include "MapViewTestSupport.h"

#include "../../model/Mapa3DTestSupport.h"
#include "EditableMapPoint.h"

#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

constexpr int kColumns = 19;

// The frame bound to a stand-in controller with the 3D petrol and gas maps
// of a generation-7 controller.
class MapChartProcess : public maptest::MapFrame {
protected:
    MapChartProcess()
    {
        gui().controller = fake;
        gui().parPetrolMap3D = petrol.get();
        gui().parGasMap3D = gas.get();
        chart().LeftAxis().Maximum = 25.5;
        gui().RebuildSeries();
    }
    // A whole pass of both maps arrives: cells (c, r) of the block list get
    // their raw values.
    void Arrive(const std::vector<std::tuple<int, int, std::uint8_t, std::uint8_t>>& cells)
    {
        MapImage petrolImage;
        MapImage gasImage;
        for (const auto& [c, r, petrolRaw, gasRaw] : cells) {
            petrolImage.SetAt(c, r, petrolRaw);
            gasImage.SetAt(c, r, gasRaw);
        }
        for (auto [map, image] : {std::pair {petrol.get(), &petrolImage}, std::pair {gas.get(), &gasImage}}) {
            map->SetBlockNumber(0);
            map->SetBlockNumber(0);
            image->SendTo(*map);
            Cycle(*map);
        }
        gui().Process();
    }
    static int Cell(int c, int r) { return c + kColumns * r; }

    std::shared_ptr<FakeController> fake = std::make_shared<FakeController>();
    std::unique_ptr<TVZPar_template3DMap> petrol = MakeCollectedMap();
    std::unique_ptr<TVZPar_template3DMap> gas = MakeCollectedMap();
};

} // namespace

TEST_F(MapChartProcess, APassOfTheMapsFillsTheirSurfacesAndTheDeviation)
{
    ASSERT_EQ(gui().WykresMapaBenz_3Dsurface->Count(), 228);
    // Cells (4..5, 2..3) filled on both maps; (4, 2) at the top of the axis.
    Arrive({{4, 2, 255, 255}, {5, 2, 120, 100}, {4, 3, 120, 100}, {5, 3, 120, 100}});
    const int top = Cell(4, 2);
    EXPECT_DOUBLE_EQ(gui().WykresMapaBenz_3Dsurface->YValue(top), 25.5 - 0.000001);
    EXPECT_DOUBLE_EQ(gui().WykresMapaGaz_3Dsurface->YValue(top), 25.5);
    EXPECT_FALSE(gui().WykresMapaBenz_3Dpoint->IsNull(top));
    EXPECT_TRUE(gui().WykresMapaBenz_3Dpoint->IsNull(Cell(6, 2)));
    // Petrol 12.0 ms, gas 10.0 ms: the gas time is 20 % shorter, in percent of itself.
    EXPECT_NEAR(gui().WykresMapaOdchylka_3Dsurface->YValue(Cell(5, 3)), -20.0, 1e-9);
    // Only the quad whose four corners are filled is drawn: the one of (4, 3).
    EXPECT_EQ(gui().WykresMapaBenz_3Dsurface->GetValueColor(Cell(4, 3)), clTeeColor);
    EXPECT_EQ(gui().WykresMapaBenz_3Dsurface->GetValueColor(Cell(5, 3)), clNone);
    EXPECT_EQ(gui().WykresMapaOdchylka_3Dsurface->GetValueColor(Cell(4, 3)), clTeeColor);
}

TEST_F(MapChartProcess, ATurboEngineStretchesThePressureAxis)
{
    EXPECT_DOUBLE_EQ(chart().RightAxis().Maximum, 100.0);
    turbo.Set(1.0);
    gui().RebuildSeries();
    EXPECT_DOUBLE_EQ(chart().RightAxis().Maximum, 255.0);
    EXPECT_EQ(gui().WykresMapaGaz_3Dsurface->Count(), 228);
    EXPECT_EQ(gui().WykresMapaBenz_3Dwskaznik->Count(), 1);
}

TEST_F(MapChartProcess, CorrectionKeysActOnlyOnTheCorrectionMapIn3D)
{
    TEditableMap_v2& map = *gui().GetCorrectionMap();
    map.SetCursor(3, 3);
    const auto raise = [this] { gui().OnCorrectionKeyDown(Qt::Key_Up, Qt::ControlModifier); };
    raise();
    EXPECT_DOUBLE_EQ(map.GetPoint(3, 3)->GetY(), 0.0) << "in 2D";
    view().SwitchTo3D(true);
    view().ShowCollectionState();
    raise();
    EXPECT_DOUBLE_EQ(map.GetPoint(3, 3)->GetY(), 0.0) << "in the collection-state view";
    view().ShowCorrectionMap();
    raise();
    EXPECT_DOUBLE_EQ(map.GetPoint(3, 3)->GetY(), 1.0);
    EXPECT_TRUE(gui().correctionEditor.WriteTimer().GetEnabled());
}

TEST_F(MapChartProcess, ViewButtonsFollowTheMapsAndTheAdaptationTheControllerHas)
{
    view().SwitchTo3D(true);
    view().ShowCorrectionMap();
    const auto shown = [this](QToolButton* button) { return !button->isHidden(); };
    gui().UpdateViewButtons();
    EXPECT_TRUE(shown(gui().ButtonShowBenz));
    EXPECT_FALSE(shown(gui().ButtonShowStan)) << "no 3D adaptation switch";
    EXPECT_TRUE(gui().ButtonShowMapa->isChecked());
    EXPECT_TRUE(shown(gui().ButtonKasujMapeOdObrotow));

    FakeScalarParam adaptation3D;
    gui().parAdaptation3D = &adaptation3D;
    gui().UpdateViewButtons();
    EXPECT_TRUE(shown(gui().ButtonShowStan));

    gui().parGasMap3D = nullptr; // a generation without the 3D maps
    gui().UpdateViewButtons();
    for (QToolButton* button : {gui().ButtonShowMapa, gui().ButtonShowBenz, gui().ButtonShowGaz,
                                gui().ButtonShowOdchylka, gui().ButtonShowStan})
        EXPECT_FALSE(shown(button)) << button->objectName().toStdString();
    gui().parAdaptation3D = nullptr;
}

TEST_F(MapChartProcess, ARightClickOnTheFlatChartAttachesAnAnchorThereAndALeftClickDropsTheSelection)
{
    gui().BindMultiplier();
    gui().multiplierEditor.Line().SetValues(std::vector<double>(256, 1.0));
    ASSERT_EQ(gui().WykresMnoznik->Count(), 256);
    const QPointF at = chart().ValueToScreen(*gui().WykresMnoznik, 100); // 10.0 ms
    gui().OnChartClickBackground(Qt::RightButton, Qt::NoModifier, qRound(at.x()), qRound(at.y()));
    const TLibPunktNaLinii* active = gui().multiplierEditor.GetActiveAnchor();
    ASSERT_NE(active, nullptr);
    EXPECT_NEAR(active->GetX(), 10.0, 0.15);
    EXPECT_DOUBLE_EQ(gui().WykresPunktMnoznikaAktywny->XValue(0), active->GetX());
    EXPECT_EQ(gui().LebelPozycjaWskX->text(), QString::number(active->GetX(), 'f', 1));

    gui().OnChartClickBackground(Qt::LeftButton, Qt::NoModifier, qRound(at.x()), qRound(at.y()));
    EXPECT_EQ(gui().multiplierEditor.GetActiveAnchor(), nullptr);
    EXPECT_DOUBLE_EQ(gui().WykresPunktMnoznikaAktywny->XValue(0), -1.0) << "no active point is drawn";
}

TEST_F(MapChartProcess, MarkTextsOfTheWorkingPointAndTheRpmLabels)
{
    gui().Wykres3DWskaznik->Clear();
    gui().Wykres3DWskaznik->AddXYZ(3.5, 1.0, 2500.0);
    EXPECT_EQ(gui().CorrectionWorkingPointMarkText(0), QStringLiteral("3.5[ms] 2500[rpm]"));
    QStringList labels;
    for (int i = 0; i < gui().Wykres3DOsZLabel->Count(); ++i)
        labels << gui().DepthLabelMarkText(i);
    EXPECT_EQ(labels, (QStringList {"", "  500", "  1500", "  2500", "  3500", "  4500", "  5500", ""}));
}
