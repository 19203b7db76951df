#include "MapViewTestSupport.h"

#include "ParameterNumbers.h"
#include "PortlessGen2TestSupport.h"
#include "QMZefoBitBtn.h"
#include "QMZefoLangTranslator.h"
#include "VZTransmissionCombinedPacket_v2.h"
#include "VirtualZefoTransmissionQueue.h"

#include <QToolButton>

namespace {

constexpr unsigned kModel = zefo::par::InfoOBootloader_ModelSterownika;
constexpr unsigned kType = zefo::par::InfoOBootloader_TypSterownika;

// The map chart frame and a generation-2 controller whose model decides
// whether it offers the RPM correction map (models 3 and 4 do, model 2 does not).
class MapChartAttach : public maptest::UnboundMapFrame {
protected:
    MapChartAttach() { zefo->GetQueue().LockAsSuccess(); }

    void Model(std::uint8_t model)
    {
        zefo->Scalar(kType).SetRawByte(0, 0);
        zefo->Scalar(kModel).SetRawByte(0, model);
    }
    void Attach() { frame.SetVirtualZefo(zefo); }

    std::shared_ptr<gentest::PortlessGen2> zefo = std::make_shared<gentest::PortlessGen2>();
};

TEST_F(MapChartAttach, AControllerWithoutTheRpmCorrectionMapKeepsTheChartFlat)
{
    Model(2);
    Attach();

    EXPECT_TRUE(view().Is3DDisabled());
    EXPECT_TRUE(gui().Button3DView->isHidden());
    view().SwitchTo3D(true);
    EXPECT_FALSE(chart().View3D());
}

TEST_F(MapChartAttach, AControllerWithTheRpmCorrectionMapMayTurnTo3D)
{
    Model(3);
    Attach();

    EXPECT_FALSE(view().Is3DDisabled());
    EXPECT_FALSE(gui().Button3DView->isHidden());
    view().SwitchTo3D(true);
    EXPECT_TRUE(chart().View3D());
    EXPECT_TRUE(gui().Wykres3DMapaKorekcji->Active());
}

TEST_F(MapChartAttach, ViewButtonsShowOneCharacterUnlessTheLanguageIsChinese)
{
    const int designed = gui().ButtonShowBenz->width();
    const struct {
        const char* languageFile;
        int width;
        bool fullCaption;
    } cases[] = {
        {"Lang/English.lng", designed, false},
        {"Lang/Chinese.lng", static_cast<int>(std::lround(designed * 1.8)), true},
        {"Lang/Polski.lng", designed, false},
    };
    for (const auto& c : cases) {
        frame.LangTranslator->SetLanguageFileName(QString::fromLatin1(c.languageFile));
        Attach(); // a repeated attach keeps the width taken at the first one
        EXPECT_EQ(gui().ButtonShowBenz->width(), c.width) << c.languageFile;
        EXPECT_EQ(gui().ButtonShowGaz->text().size() > 1, c.fullCaption) << c.languageFile;
        EXPECT_EQ(gui().viewButtonWidth, designed);
        // The state button follows the petrol button, the correction clear the map button.
        EXPECT_EQ(gui().ButtonShowStan->x(), gui().ButtonShowBenz->x() + gui().ButtonShowBenz->width())
            << c.languageFile;
        EXPECT_EQ(gui().ButtonKasujMapeOdObrotow->x(), gui().ButtonShowMapa->x() + gui().ButtonShowMapa->width())
            << c.languageFile;
    }
}

TEST_F(MapChartAttach, RepeatedAttachesSubscribeThePetrolMapClearOnce)
{
    TVZTransmissionCombinedPacket_v2* clear = zefo->FindPacket({0xF0, 0x2A, 0x01});
    ASSERT_NE(clear, nullptr);
    const int before = clear->SuccessEvent.GetCount();
    Attach();
    Attach();
    EXPECT_EQ(clear->SuccessEvent.GetCount(), before + 1);
}

TEST_F(MapChartAttach, AnAttachBindsTheChartOnceAndTakesTheControllersParameters)
{
    Attach();
    TChartSeries* const correction = gui().Wykres3DMapaKorekcji;
    ASSERT_NE(correction, nullptr);
    EXPECT_EQ(gui().FindSeries(&chart(), QStringLiteral("Series1")), gui().Series1);
    EXPECT_EQ(gui().FindTool(&chart(), QStringLiteral("Wykres3DLegenda")), gui().Wykres3DLegenda);
    EXPECT_EQ(gui().FindSeries(&chart(), QStringLiteral("no such series")), nullptr);
    EXPECT_NE(gui().parTurbo, nullptr);
    EXPECT_NE(gui().parLpgValve, nullptr);
    EXPECT_EQ(gui().parPetrolMap3D, nullptr); // generation 2 collects no 3D maps
    EXPECT_EQ(gui().WykresWskaznik->Count(), 1);
    EXPECT_EQ(gui().WykresWskaznikX->Count(), 2);

    Attach();
    EXPECT_EQ(gui().Wykres3DMapaKorekcji, correction);
    EXPECT_EQ(gui().WykresWskaznik->Count(), 1);
}

TEST_F(MapChartAttach, ANewThemeKeepsAnEditThatWaitsForItsWrite)
{
    Model(3);
    Attach();
    view().SwitchTo3D(true);
    TEditableMap_v2& map = gui().correctionEditor.Map();
    map.SetCursor(3, 3);
    map.AddToSelected(5);
    ASSERT_TRUE(gui().correctionEditor.WriteTimer().GetEnabled());

    view().LoadTheme(QStringLiteral("THEME_4"));

    EXPECT_TRUE(gui().correctionEditor.WriteTimer().GetEnabled());
}

TEST(MapChartFrame, TheProgramsMapChartIsTheNewestFrameAndGoesWithIt)
{
    auto first = std::make_unique<TFrameWykresMap>();
    const std::shared_ptr<TGuiWykresMap> firstLogic = GuiWykresMap;
    auto second = std::make_unique<TFrameWykresMap>();
    EXPECT_NE(GuiWykresMap, firstLogic);
    EXPECT_EQ(GuiWykresMap->frame, second.get());

    first.reset();
    ASSERT_NE(GuiWykresMap, nullptr);
    EXPECT_EQ(GuiWykresMap->frame, second.get());
    second.reset();
    EXPECT_EQ(GuiWykresMap, nullptr);
}

} // namespace
