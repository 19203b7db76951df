#include "MapViewSamples.h"
#include "MapViewTestSupport.h"

#include "MapKeyCatcher.h"
#include "VZParMapa3D.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <cmath>

namespace {

// The 3D views filled with made-up but plausible maps, each saved as a picture
// into screenshots/ beside the test program in the build folder.
class MapViewPictures : public maptest::MapFrame {
protected:
    MapViewPictures()
    {
        frame.resize(1000, 600);
        gui().parPetrolMap3D = &petrolMap;
        // The samples take their colours from the palette, which the
        // surface greys while it does not hold the keys.
        gui().greyingCorrectionMap.Restore();
        maptest::MapViewSamples(gui()).FillAll();
    }

    void ShowMapView(bool petrol, bool gas, bool deviation)
    {
        view().ShowPetrolMap(petrol);
        view().ShowGasMap(gas);
        view().ShowDeviation(deviation);
    }

    // Saves the frame and tells whether the chart drew anything but its background.
    bool Save(const char* name)
    {
        chart().Repaint();
        const QImage picture = frame.grab().toImage();
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/map-%1.png").arg(QString::fromLatin1(name))));
        const QColor background = picture.pixelColor(1, 1);
        for (int y = 0; y < picture.height(); y += 7)
            for (int x = 0; x < picture.width(); x += 7)
                if (picture.pixelColor(x, y) != background)
                    return true;
        return false;
    }

    TVZPar_template3DMap petrolMap{4, 19, 12};
};

TEST_F(MapViewPictures, EveryViewDrawsAndIsSaved)
{
    view().SwitchTo3D(true);
    // As the fitter edits it: in its colours.
    ASSERT_TRUE(gui().KlawiaturaWykresuMapa3D_2->TakeFocus());
    EXPECT_TRUE(Save("1-correction"));
    ShowMapView(false, true, false);
    EXPECT_EQ(view().CurrentView(), 2);
    EXPECT_TRUE(Save("2-gas"));
    ShowMapView(true, false, false);
    EXPECT_EQ(view().CurrentView(), 3);
    EXPECT_TRUE(Save("3-petrol"));
    ShowMapView(false, false, true);
    EXPECT_EQ(view().CurrentView(), 4);
    EXPECT_TRUE(Save("4-deviation"));
    view().ShowCollectionState();
    EXPECT_TRUE(Save("5-state"));
    view().SwitchTo2D(true);
    view().UpdateAxisTitles();
    EXPECT_TRUE(Save("0-flat"));
}

} // namespace
