// The simulated generation-2 controller as bytes on the line.

#include "Gen2Controller.h"
#include "Gen2LiveFrame.h"
#include "RawLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

using namespace simtest;
using zefo::Gen2Controller;

using Gen2WireTest = DeviceWireTest<Gen2Controller>;

TEST_F(Gen2WireTest, ReadsAnswerWithTheirFrameLengthHeaderAndState)
{
    struct Case {
        Bytes request;
        std::size_t length;
        Bytes header;
    };
    const Case cases[] = {
        {{0xF0, 0x0C, 0x00}, 1026, {0xF0, 0x04, 0x02, 0x0C}}, {{0xF0, 0x0C, 0x01}, 1026, {0xF0, 0x04, 0x02, 0x0C}},
        {{0xF0, 0x26}, 1026, {0xF0, 0x04, 0x02, 0x26}},       {{0xF0, 0x05, 0x00}, 1026, {0xF0, 0x04, 0x02, 0x05}},
        {{0xF0, 0x08, 0x08}, 20, {0xF0, 0x00, 0x14, 0x08}},   {{0xF0, 0x01, 0x01}, 73, {0xF0, 0x00, 0x49, 0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.request[1]));
        const Bytes reply = Exchange(c.request);
        ASSERT_EQ(reply.size(), c.length);
        EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 4), c.header);
        EXPECT_TRUE(ChecksumHolds(reply));
    }
    EXPECT_EQ(ReadImage(), controller_.Image());
    EXPECT_EQ(DataOf(Exchange({0xF0, 0x01, 0x01})), controller_.LiveFrame());
    // The boot-loader reply repeats the image's boot-loader section.
    const Bytes boot = DataOf(Exchange({0xF0, 0x08, 0x08}));
    const Bytes image = ReadImage();
    EXPECT_EQ(Bytes(boot.begin(), boot.begin() + 14), Bytes(image.begin() + 12, image.begin() + 26));
    // Firmware major version = generation 2; one stored error, then the end mark.
    EXPECT_EQ(controller_.ImageByte(0), 2);
    EXPECT_EQ(controller_.ImageByte(299), 4);
    EXPECT_EQ(controller_.ImageByte(300), 0xFF);
}

TEST_F(Gen2WireTest, WritesAreAcknowledgedAndLandWhereTheImageKeepsThem)
{
    EXPECT_EQ(Exchange({0xF0, 0x0A, 0x04}), (Bytes {0xF0, 0x00, 0x05, 0x0A, 0xFF}));

    const ImageWriteCase cases[] = {
        {{0xF0, 0x1B, 0x02}, {{340, 2}}},
        {{0xF0, 0x40, 25, 50}, {{341, 25}, {1016, 50}}},           // 2550 rpm: hundreds, then the rest
        {{0xF0, 0x42, 6, 0}, {{642, 6}, {1018, 0}}},
        {{0xF0, 0x22, 0x01, 0x2C}, {{633, 0x01}, {360, 0x2C}}},     // high byte first
        {{0xF0, 0x0D, 10, 20, 30, 40, 0x02}, {{343, 10}, {344, 20}, {345, 30}, {346, 40}, {347, 0x02}}},
        {{0xF0, 0x0F, 0xE2}, {{353, 0xE2}}},
        {{0xF0, 0x2B, 90}, {{354, 90}}},
        {{0xF0, 0x35, 1, 2, 3, 4, 5, 6, 7, 8}, {{634, 1}, {641, 8}}},
        {{0xF0, 0x3A, 17}, {{646, 17}}},
        {{0xF0, 0x43, 2}, {{1019, 2}}},
        {{0xF0, 0x44, 33}, {{1020, 33}}},
    };
    ExpectWritesLandInImage(cases);
}

TEST_F(Gen2WireTest, OneBitWritesChangeOnlyTheirBit)
{
    struct Case {
        std::uint8_t command;
        std::size_t offset;
        std::uint8_t mask;
    };
    const Case cases[] = {{0x2D, 352, 0x80}, {0x29, 352, 0x40}, {0x28, 352, 0x20}, {0x21, 352, 0x08},
                          {0x17, 352, 0x02}, {0x45, 630, 0x08}, {0x3D, 630, 0x04}, {0x33, 630, 0x02},
                          {0x2E, 630, 0x01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        for (const std::uint8_t bit : {0x01, 0x00}) {
            const std::uint8_t before = ReadImage().at(c.offset);
            Exchange({0xF0, c.command, bit});
            const std::uint8_t after = ReadImage().at(c.offset);
            EXPECT_EQ(after & c.mask, bit ? c.mask : 0);
            EXPECT_EQ(after & ~c.mask, before & ~c.mask);
        }
    }
}

TEST_F(Gen2WireTest, BlockWritesFillTheirWholeStretch)
{
    // The full settings write: 682 bytes that the image holds from 339 on.
    Bytes settings = {0xF0, 0x1A};
    for (std::size_t i = 0; i < 682; ++i)
        settings.push_back(static_cast<std::uint8_t>(i * 7 + 3));
    settings[293] &= 0x0F; // its bits 7-4 are always 0
    EXPECT_EQ(Exchange(settings).size(), 5u);
    Bytes image = ReadImage();
    EXPECT_TRUE(std::equal(settings.begin() + 2, settings.end(), image.begin() + 339));

    // The multiplier map at 374..629 and its ten points at 364..373.
    Bytes multipliers = {0xF0, 0x0B};
    multipliers.resize(2 + 256, 0x84);
    Exchange(multipliers);
    Exchange({0xF0, 0x20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    image = ReadImage();
    EXPECT_EQ(std::count(image.begin() + 374, image.begin() + 630, 0x84), 256);
    EXPECT_EQ(Bytes(image.begin() + 364, image.begin() + 374), (Bytes {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    // Maps: 1210 at 647..984, 1211 at 985..1010 and 1215 at 1011..1015.
    Bytes rpmMap = {0xF0, 0x3E};
    rpmMap.resize(2 + 338, 0x81);
    Bytes temperatureMaps = {0xF0, 0x3F};
    temperatureMaps.resize(2 + 26, 0x82);
    temperatureMaps.resize(2 + 31, 0x83);
    Exchange(rpmMap);
    Exchange(temperatureMaps);
    image = ReadImage();
    EXPECT_EQ(std::count(image.begin() + 647, image.begin() + 985, 0x81), 338);
    EXPECT_EQ(std::count(image.begin() + 985, image.begin() + 1011, 0x82), 26);
    EXPECT_EQ(std::count(image.begin() + 1011, image.begin() + 1016, 0x83), 5);

    // The information area: written by 0xF0 0x3B, returned by it and held
    // at 42..296 of the image.
    Bytes area(255);
    std::iota(area.begin(), area.end(), std::uint8_t {1});
    Bytes info = {0xF0, 0x3B};
    info.insert(info.end(), area.begin(), area.end());
    const Bytes reply = Exchange(info);
    ASSERT_EQ(reply.size(), 260u);
    EXPECT_EQ(DataOf(reply), area);
    image = ReadImage();
    EXPECT_TRUE(std::equal(area.begin(), area.end(), image.begin() + 42));
}

TEST_F(Gen2WireTest, LiveFrameFollowsTheEngine)
{
    controller_.SetRpm(2550);
    controller_.SetError(3, true);   // 1503
    controller_.SetInjectorError(2, true);
    Bytes live = DataOf(Exchange({0xF0, 0x01, 0x01}));
    ASSERT_EQ(live.size(), 68u);
    EXPECT_EQ(live[38], 25);
    EXPECT_EQ(live[39], 50);
    EXPECT_EQ(zefo::Gen2LiveFrame::DecodeEngineSpeed(live[38], live[39]), 2550);
    EXPECT_EQ(live[0], controller_.ImageByte(297));
    EXPECT_EQ(live[1], 0x05);                  // running, ignition on
    EXPECT_EQ(live[46], 0xF7);                 // error bits are clear when present
    EXPECT_EQ(live[48], 0xFD);
    EXPECT_EQ(live[2] & 0x20, 0x20);
    EXPECT_EQ(live[2] & 0x01, 0);              // cold engine: still on petrol
    const zefo::EngineState state = controller_.Live();
    EXPECT_EQ(live[6] + 256 * live[7], state.petrolTime[0]);
    EXPECT_GT(state.petrolTime[3], 0);
    EXPECT_EQ(state.petrolTime[4], 0);         // four cylinders
    EXPECT_EQ(live[42] * 256 + live[43], state.manifoldPressure);

    // Clearing the errors is the request itself.
    EXPECT_EQ(Exchange({0xF0, 0x10, 0x00}).size(), 5u);
    live = DataOf(Exchange({0xF0, 0x01, 0x01}));
    EXPECT_EQ(live[46], 0xFF);
    EXPECT_EQ(live[48], 0xFF);

    // Warm reducer, past the switch delay and the threshold: gas.
    controller_.Advance(60000);
    live = DataOf(Exchange({0xF0, 0x01, 0x01}));
    EXPECT_EQ(live[2] & 0x01, 0x01);
    EXPECT_GE(static_cast<std::int8_t>(live[44]), 35);
    EXPECT_GT(live[22] + 256 * live[23], 0);
    EXPECT_EQ(live[40] * 256 + live[41], controller_.Live().gasPressure);

    // The gas/petrol key sent by the program closes the valve.
    EXPECT_EQ(Exchange({0xF0, 0x03, 0x00, 0x0F}).size(), 5u);
    live = DataOf(Exchange({0xF0, 0x01, 0x01}));
    EXPECT_EQ(live[2] & 0x03, 0);
    EXPECT_EQ(live[22] + 256 * live[23], 0);
}

// The maps are learned at the pressures the engine runs at (about 38 kPa at
// 1000 rpm, 62 kPa at 2600 rpm, within 1 kPa), each cell holding the time
// the engine needs there: on petrol 0.8 ms + 0.06 ms per kPa, on gas that
// by the multiplier (1.10 + 0.30 x time / 25.5 ms) plus 1.5 ms for the
// injector to open. The live data sweep both maps five cells a frame from
// cell 1 to cell 250.
TEST_F(Gen2WireTest, TheMapsAreLearnedWhereTheEngineRunsAndSweptFiveCellsAFrame)
{
    controller_.SetRpm(1000);
    controller_.Advance(5000);
    zefo::Gen2CollectedMaps maps = controller_.CollectedMaps();
    const auto learned = [](const zefo::Gen2CollectedMaps::Cells& cells) {
        std::vector<std::pair<std::size_t, int>> found;
        for (std::size_t kPa = 0; kPa < cells.size(); ++kPa)
            if (cells[kPa] != 0)
                found.emplace_back(kPa, cells[kPa]);
        return found;
    };
    using Learned = std::vector<std::pair<std::size_t, int>>;
    EXPECT_EQ(learned(maps.Petrol()), (Learned {{37, 30}, {38, 30}, {39, 31}}));
    EXPECT_EQ(learned(maps.Gas()), Learned {}) << "a cold engine runs on petrol";
    for (std::size_t frame = 0; frame <= zefo::Gen2CollectedMaps::kSweep; ++frame) {
        SCOPED_TRACE(frame);
        const Bytes live = DataOf(Exchange({0xF0, 0x01, 0x01}));
        const std::size_t start = 1 + 5 * (frame % 50);
        ASSERT_EQ(live[56], start);
        EXPECT_TRUE(std::equal(live.begin() + 57, live.begin() + 62, maps.Petrol().begin() + start));
        EXPECT_EQ(live[67], 0x00) << "three cells are too few to approximate";
    }

    // On to cruise, and past the switch delay with a warm reducer on gas.
    controller_.SetRpm(2600);
    controller_.SetReducerTemperature(70);
    controller_.Advance(30000);
    ASSERT_TRUE(controller_.Live().valveOpen);
    controller_.Advance(5000);
    maps = controller_.CollectedMaps();
    EXPECT_EQ(learned(maps.Petrol()), (Learned {{37, 30}, {38, 30}, {39, 31}, {61, 44}, {62, 45}, {63, 45}}));
    EXPECT_EQ(learned(maps.Gas()), (Learned {{61, 66}, {62, 67}, {63, 67}}));
    // The frame of cells 61 to 65.
    Bytes live;
    while ((live = DataOf(Exchange({0xF0, 0x01, 0x01})))[56] != 61)
        ASSERT_EQ(live.size(), 68u);
    EXPECT_EQ(Bytes(live.begin() + 57, live.begin() + 68), (Bytes {44, 45, 45, 0, 0, 66, 67, 67, 0, 0, 0x01}))
        << "six petrol cells can be approximated";

    EXPECT_EQ(Exchange({0xF0, 0x2A, 0x02}).size(), 5u);
    EXPECT_EQ(learned(controller_.CollectedMaps().Gas()), Learned {}) << "the gas map cleared";
    EXPECT_EQ(learned(controller_.CollectedMaps().Petrol()).size(), 6u);
}

// Left to itself the engine drives; while its controller calibrates, the
// fitter lets it idle, and after the end or the abort it idles on a while.
TEST_F(Gen2WireTest, TheEngineIdlesWhileTheControllerCalibratesAndAWhileAfter)
{
    const auto fastest = [this](std::uint32_t ms) {
        int top = 0;
        for (std::uint32_t t = 0; t < ms; t += 100) {
            controller_.Advance(100);
            top = std::max(top, controller_.Live().rpm);
        }
        return top;
    };
    EXPECT_GT(fastest(60000), 2900) << "left to itself";
    const struct {
        const char* leave;
        Bytes request;
    } cases[] = {
        {"end", {0xF0, 0x02, 100, 34, 145, 20, 60}},
        {"abort", {0xF0, 0x05, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leave);
        ASSERT_EQ(Exchange({0xF0, 0x25}).size(), 5u);
        EXPECT_LT(fastest(300000), 1000) << "calibrating";
        ASSERT_FALSE(Exchange(c.request).empty());
        EXPECT_FALSE(controller_.IsCalibrating());
        EXPECT_LT(fastest(39000), 1000) << "just after";
        EXPECT_GT(fastest(30000), 2900) << "driving on";
    }
}

TEST_F(Gen2WireTest, RecogniserProbeGetsOneImageAndStrangeBytesNone)
{
    const Bytes probe = {0xF0, 0x0C, 0x00, 0xFC, 0xAA, 0x0C, 0x00, 0xB6};
    line_.Write(probe);
    ASSERT_TRUE(controller_.ServeRequests(1, std::chrono::milliseconds(500)));
    EXPECT_EQ(line_.ReadReply(20).size(), 1026u);

    // An unknown third byte and the 57600 Bd probe get no answer.
    line_.Send({0xF0, 0x0C, 0x02});
    line_.Write({0xAC, 0x00, 0x00, 0x04, 0x00, 0x00, 0xAB, 0x5B});
    controller_.ServeRequests(1, std::chrono::milliseconds(100));
    EXPECT_TRUE(line_.ReadReply(20).empty());
    EXPECT_EQ(controller_.Simulator().BadFrames(), 0);
    // The other family's frame right behind the probe and the 57600 Bd probe
    // are the program's identification, addressed to other devices: nothing
    // to report (the fixture checks).
}

TEST(Gen2EngineModel, SameSeedSameDrive)
{
    Gen2Controller a(3);
    Gen2Controller b(3);
    for (int i = 0; i < 1200; ++i) {
        a.Advance(100);
        b.Advance(100);
        ASSERT_EQ(a.LiveFrame(), b.LiveFrame()) << i;
    }
    // After two minutes of the drive cycle the engine has run on gas and
    // the working-time counters have moved.
    EXPECT_TRUE(a.Live().valveOpen);
    const std::uint32_t gasCounter =
        a.ImageByte(46) | a.ImageByte(47) << 8 | a.ImageByte(48) << 16 | static_cast<std::uint32_t>(a.ImageByte(49)) << 24;
    EXPECT_GT(gasCounter, 1500u * 3600 * 2);
}

} // namespace
