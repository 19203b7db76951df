/*
 * Checks how the chart's petrol and gas map curves survive a newest-version oscilloscope
 * recording: they are copied in, saved to a temporary file, opened again and copied back out.
 * Times are kept as one byte in tenths of a millisecond per pressure entry, so they round, and
 * those past the byte's range are held at 255. An older recording without map tables refuses both
 * copies and leaves the curves untouched.
 */
#include "RecordingMaps.h"

#include "../../recordings/RecordingsTestSupport.h"
#include "CzytnikPlikuOscyloskopu.h"
#include "MapApproximation.h"
#include "StrukturaPlikuOscyloskopu_v1.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace zefo::maps;

namespace {

// The header offset of the petrol byte table of a current recording.
constexpr int kPetrolTable = 15;

// The saved file's bytes, for checking the petrol table directly, and both curves as read back.
struct SavedAndRead {
    QByteArray image;
    TCollectedMapCurve petrol;
    TCollectedMapCurve gas;
};

// The chart's maps saved into a newest-version recording and opened again.
SavedAndRead RoundTrip(const TCollectedMapCurve& petrol, const TCollectedMapCurve& gas)
{
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 recording;
    EXPECT_TRUE(CopyMapsToRecording(petrol, gas, recording));
    QTemporaryDir dir;
    // The temporary folder lasts until RoundTrip returns, so the file is read back before it goes.
    const QString path = dir.filePath("maps.osc");
    EXPECT_TRUE(recording.SaveToFile(path));
    SavedAndRead result {rectest::ReadAll(path), {}, {}};
    TCzytnikPlikuOscyloskopu opener;
    EXPECT_TRUE(opener.Open(path));
    EXPECT_TRUE(CopyMapsFromRecording(*opener.GetStructure(), result.petrol, result.gas));
    return result;
}

std::uint8_t PetrolByte(const QByteArray& image, int entry)
{
    // Entry i of the petrol table is the time for pressure i, in tenths of a millisecond.
    return static_cast<std::uint8_t>(image.at(kPetrolTable + entry));
}

} // namespace

// 3.46 ms is stored as 35 tenths and reads back as 3.5 at the same pressure entry 40.
TEST(RecordingMaps, APressureIndexedPointComesBackAtTheFilesTenthOfAMillisecond)
{
    TCollectedMapCurve petrol;
    petrol.times[40] = 3.46;
    petrol.pressures[40] = 40.0;
    const SavedAndRead read = RoundTrip(petrol, TCollectedMapCurve {});
    EXPECT_EQ(PetrolByte(read.image, 40), 35);
    EXPECT_DOUBLE_EQ(read.petrol.times[40], 3.5);
    EXPECT_DOUBLE_EQ(read.petrol.pressures[40], 40.0);
    EXPECT_EQ(read.petrol.MapPoints(0.01).size(), 1u);
    EXPECT_TRUE(read.gas.MapPoints(0.01).empty());
}

// Slots 34 and 35 hold pressures 40.2 and 39.8; both round to entry 40, where slot 35's 3.5 ms is
// kept. The same curve goes in as petrol too, so the petrol table shows 35 there.
TEST(RecordingMaps, SlotIndexedPointsOfOneRoundedPressureKeepTheLaterSlot)
{
    TCollectedMapCurve gas;
    gas.times[34] = 3.4;
    gas.pressures[34] = 40.2;
    gas.times[35] = 3.5;
    gas.pressures[35] = 39.8;
    const SavedAndRead read = RoundTrip(gas, gas);
    EXPECT_EQ(PetrolByte(read.image, 40), 35);
    const auto points = read.gas.MapPoints(0.01);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_DOUBLE_EQ(points[0].x, 3.5);
    EXPECT_DOUBLE_EQ(points[0].y, 40.0);
    EXPECT_DOUBLE_EQ(read.gas.times[40], 3.5);
}

// 26.0 ms is 260 tenths; it is held at 255, 25.5 ms, rather than wrapping to 4.
TEST(RecordingMaps, ATimeBeyondTheTableIsHeldAtItsEndNotWrappedToTheStart)
{
    TCollectedMapCurve petrol;
    petrol.times[60] = 26.0;
    petrol.pressures[60] = 60.0;
    const SavedAndRead read = RoundTrip(petrol, TCollectedMapCurve {});
    EXPECT_EQ(PetrolByte(read.image, 60), 255);
    EXPECT_DOUBLE_EQ(read.petrol.times[60], 25.5);
}

TEST(RecordingMaps, ARecordingWithoutMapTablesLeavesTheChartsMapsAsTheyWere)
{
    // A v1_11 recording read back from a bare header, which has no map tables, unlike v1_13 below.
    const auto older = rectest::ReadBack<TStrukturaPlikuOscyloskopu_v1_11>(rectest::HeaderStart("Z417Osc", 11, 9));
    TCollectedMapCurve petrol;
    petrol.times[40] = 3.4;
    petrol.pressures[40] = 40.0;
    TCollectedMapCurve gas;
    EXPECT_FALSE(MapListsOf(*older).Present());
    EXPECT_FALSE(CopyMapsFromRecording(*older, petrol, gas));
    EXPECT_DOUBLE_EQ(petrol.times[40], 3.4);
    EXPECT_FALSE(CopyMapsToRecording(petrol, gas, *older));
    TStrukturaPlikuOscyloskopu_v1_13 withMaps;
    EXPECT_TRUE(MapListsOf(withMaps).Present());
}
