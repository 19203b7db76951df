// The generation-5 and generation-6 devices of the simulator on the line:
// their images, the settings they add, their writes and the two-byte answer
// of generation 6 to the calibration values.

#include "Gen56Controller.h"
#include "RawLine.h"

#include <gtest/gtest.h>

namespace {

using namespace simtest;

using Gen5WireTest = DeviceWireTest<zefo::Gen5Controller>;
using Gen6WireTest = DeviceWireTest<zefo::Gen6Controller>;

// The image is 1347 bytes, with the generation byte 5 first and the threshold, 6 by default, last.
// Command 0x55 replaces only that last byte. The block write sends F0 1A and then the image from
// offset 339 to its end: 1347 − 339 = 1008 bytes, 1010 in all. Its final byte sits in the
// threshold's place, is set to 3, and comes back as setting 730.
TEST_F(Gen5WireTest, TheThresholdEndsTheImageAndItsWriteStoresIt)
{
    Bytes image = ReadImage();
    ASSERT_EQ(image.size(), 1347u);
    EXPECT_EQ(image[0], 5);
    EXPECT_EQ(image[1346], 6);

    // A five-byte reply carries no data: it is the four-byte header plus the checksum.
    EXPECT_EQ(Exchange({0xF0, 0x55, 19}).size(), 5u);
    EXPECT_EQ(ReadImage().at(1346), 19);

    Bytes write = {0xF0, 0x1A};
    write.insert(write.end(), image.begin() + 339, image.end());
    write.back() = 3;
    ASSERT_EQ(write.size(), 1010u);
    EXPECT_EQ(Exchange(write).size(), 5u);
    EXPECT_EQ(controller_.Setting(730), 3);
}

TEST_F(Gen5WireTest, AnImageCanComeOneByteShortInAFrameOfItsOwn)
{
    // The image read then answers with 1346 data bytes. The checksum is computed over what is
    // sent, so it still holds. Setting 0 brings back the full 1347.
    controller_.SetImageShortBy(1);
    const Bytes reply = Exchange({0xF0, 0x0C, 0x00});
    EXPECT_TRUE(ChecksumHolds(reply));
    EXPECT_EQ(DataOf(reply).size(), 1346u);
    controller_.SetImageShortBy(0);
    EXPECT_EQ(ReadImage().size(), 1347u);
}

TEST_F(Gen5WireTest, LiveDataCarriesTheOpenLoopBits)
{
    zefo::ObdLiveData obd = controller_.Obd();
    // The two flags and bit 0 together come out as 0xC1 at the OBD flags offset of the 81-byte
    // live frame.
    obd.flags = zefo::Gen56ObdFlags::kOpenLoop | zefo::Gen56ObdFlags::kNoOpenLoopInfo | 0x01;
    controller_.SetObd(obd);
    const Bytes live = DataOf(Exchange({0xF0, 0x01, 0x01}));
    ASSERT_EQ(live.size(), 81u);
    EXPECT_EQ(live[zefo::Gen4LiveFrame::kObdFlags], 0xC1);
}

TEST_F(Gen6WireTest, TheEmulationAndTheDemandedCorrectionsSitInTheImage)
{
    const Bytes image = ReadImage();
    ASSERT_EQ(image.size(), 1350u);
    EXPECT_EQ(image[0], 6);
    EXPECT_EQ(Bytes(image.begin() + 1347, image.end()), (Bytes{123, 128, 128}));
    EXPECT_EQ(image[630] & 0x80, 0);

    const ImageWriteCase cases[] = {
        {{0xF0, 0x58, 0x40, 0x80}, {{1347, 0x40}}},
        {{0xF0, 0x59, 0x60, 0xA0}, {{1348, 0x60}, {1349, 0xA0}}},
    };
    ExpectWritesLandInImage(cases);
    // The 0x58 case lists only its first value byte as landing in the image. After both writes,
    // bit 7 of image byte 630 is set, where it was clear before.
    EXPECT_TRUE(controller_.SettingBit(900)) << "bit 7 of the flags byte";
    EXPECT_EQ(controller_.ImageByte(630) & 0x80, 0x80);
}

TEST_F(Gen6WireTest, CalibrationValuesAreAnsweredWithTheDemandedCorrections)
{
    // Settings 910 and 911 are the image bytes 1348 and 1349 that command 0x59 writes. Here they
    // are set directly, and the reply is those two bytes whatever the five request values are.
    controller_.SetSetting(910, 0x60);
    controller_.SetSetting(911, 0xA0);
    const Bytes reply = Exchange({0xF0, 0x02, 1, 2, 3, 4, 5});
    EXPECT_TRUE(ChecksumHolds(reply));
    EXPECT_EQ(DataOf(reply), (Bytes{0x60, 0xA0}));
}

} // namespace
