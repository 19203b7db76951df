// The simulated controllers of every generation, as bytes on the line.

#include "ControllerFactory.h"
#include "Gen3Controller.h"
#include "Gen4Controller.h"
#include "Gen2LiveFrame.h"
#include "RawLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace simtest;
using zefo::Gen4Controller;
using zefo::ObdAdapter;
using AdapterFault = zefo::ObdAdapter::Fault;

// Generation 2 is the lowest known generation. Zero, one, negatives and anything past the highest
// known generation get no controller.
TEST(ControllerFactory, BuildsEveryKnownGenerationAndNothingElse)
{
    const std::vector<int> known = zefo::KnownGenerations();
    ASSERT_FALSE(known.empty());
    EXPECT_EQ(known.front(), 2);
    EXPECT_TRUE(std::is_sorted(known.begin(), known.end()));
    for (const int generation : {0, 1, known.back() + 1, 99, -2})
        EXPECT_EQ(zefo::MakeController(generation), nullptr) << generation;
}

// Each device, served on its own thread, names its generation in the first
// byte of its settings image.
TEST(ControllerFactory, EachDeviceReportsItsGenerationOnTheLine)
{
    // Every factory-built controller is served on its own thread and asked for its image with 0xF0
    // 0x0C 0x00.
    for (const int generation : zefo::KnownGenerations()) {
        SCOPED_TRACE(generation);
        const std::unique_ptr<zefo::SimulatedController> controller = zefo::MakeController(generation);
        ASSERT_NE(controller, nullptr);
        RawLine line(controller->PortName());
        ASSERT_TRUE(line.IsOpen());
        controller->StartThread();
        line.Send({0xF0, 0x0C, 0x00});
        const Bytes reply = line.ReadReply(2000);
        controller->StopThread();
        // At least a 4-byte header, one data byte and the checksum. Byte 3 echoes the command and
        // byte 4 is the first image byte.
        ASSERT_GE(reply.size(), 6u);
        EXPECT_TRUE(ChecksumHolds(reply));
        EXPECT_EQ(reply[3], 0x0C);
        EXPECT_EQ(reply[4], generation);
    }
}

// Generation 3 is generation 2 with its own identification: only the
// firmware information and the serial number differ.
TEST(Gen3Controller, DiffersFromGeneration2OnlyInItsIdentity)
{
    const Bytes gen2 = zefo::Gen2Controller().Image();
    const Bytes gen3 = zefo::Gen3Controller().Image();
    ASSERT_EQ(gen3.size(), 1021u);
    EXPECT_EQ(gen3[0], 3);
    for (std::size_t i = 0; i < gen3.size(); ++i) {
        // Bytes 0–11 and 26–41 are excluded from the comparison. Byte 0, the generation, lies in
        // the first range.
        const bool identity = i < 12 || (i >= 26 && i < 42);
        if (!identity) {
            EXPECT_EQ(gen3[i], gen2[i]) << i;
        }
    }
    EXPECT_NE(Bytes(gen3.begin() + 26, gen3.begin() + 42), Bytes(gen2.begin() + 26, gen2.begin() + 42));
    // Sixty-eight bytes, the same size as the leading part of generation 4's live data.
    EXPECT_EQ(zefo::Gen3Controller().LiveFrame().size(), 68u);
}

using Gen4WireTest = DeviceWireTest<Gen4Controller>;

TEST_F(Gen4WireTest, AnswersTheLongerImageAndLiveData)
{
    const Bytes image = Exchange({0xF0, 0x0C, 0x00});
    // The header's bytes 1–2 hold 0x0547 = 1351, the whole frame: 1346 data bytes plus 4 header
    // bytes plus checksum.
    ASSERT_EQ(image.size(), 1346u + 5);
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 4), (Bytes {0xF0, 0x05, 0x47, 0x0C}));
    EXPECT_TRUE(ChecksumHolds(image));
    EXPECT_EQ(DataOf(image)[0], 4);
    // These requests answer with a frame of the same 1351 bytes.
    for (const Bytes& request : {Bytes {0xF0, 0x0C, 0x01}, Bytes {0xF0, 0x26}, Bytes {0xF0, 0x05, 0x00}})
        EXPECT_EQ(Exchange(request).size(), 1351u) << int(request[1]);

    zefo::ObdLiveData obd;
    obd.engineLoad = 55;
    obd.flags = 0x01;
    obd.lamp = true;
    obd.faultCodes = 5;
    obd.obdTrims = {160, 144, 100, 128};
    obd.engineSpeed = 800;
    obd.controllerTrims = {1, 2, 3, 4};
    controller_.SetObd(obd);
    const Bytes live = DataOf(Exchange({0xF0, 0x01, 0x01}));
    // 81 = 68 bytes of the generation-2 frame plus 13 OBD bytes.
    ASSERT_EQ(live.size(), 81u);
    // The maps' sweep starts at cell 1; the engine has not run yet, so nothing is learned.
    zefo::Gen2MapPoints sweepStart;
    sweepStart.start = 1;
    EXPECT_EQ(Bytes(live.begin(), live.begin() + 68),
              zefo::Gen2LiveFrame::Build(controller_.Live(), sweepStart, live[0]));
    // The set OBD values follow in order. The lamp and fault count share one byte: 0x80 | 5 =
    // 0x85.
    EXPECT_EQ(Bytes(live.begin() + 68, live.end()),
              (Bytes {55, 0x01, 0x85, 160, 144, 100, 128, 0x80, 0x0C, 1, 2, 3, 4}));

    // Clearing the adaptation sets the controller's own trims back to 0 %.
    EXPECT_EQ(Exchange({0xF0, 0x4F, 0xFF}), (Bytes {0xF0, 0x00, 0x05, 0x4F, 0x44}));
    const Bytes cleared = DataOf(Exchange({0xF0, 0x01, 0x01}));
    // The last four bytes are the controller trims.
    EXPECT_EQ(Bytes(cleared.begin() + 77, cleared.end()), (Bytes {128, 128, 128, 128}));
    EXPECT_EQ(controller_.AdaptationClears(), 1);
}

TEST_F(Gen4WireTest, WritesLandWhereTheImageKeepsThem)
{
    Bytes addresses(256);
    std::iota(addresses.begin(), addresses.end(), 0);
    Bytes speedAddresses(61, 7);
    Bytes write705 = {0xF0, 0x48};
    write705.insert(write705.end(), addresses.begin(), addresses.end());
    Bytes write706 = {0xF0, 0x4B};
    write706.insert(write706.end(), speedAddresses.begin(), speedAddresses.end());
    // Offsets from 1021 on lie past the 1021-byte image of generations 2 and 3. 0x48 puts 256
    // bytes at 1023–1278, and 0x4B puts 61 bytes at 1281–1341.
    const ImageWriteCase cases[] = {
        {{0xF0, 0x46, 33}, {{1021, 33}}},
        {{0xF0, 0x47, 0}, {{1022, 0}}},
        {write705, {{1023, 0}, {1024, 1}, {1278, 255}}},
        {{0xF0, 0x49, 77}, {{1279, 77}}},
        {{0xF0, 0x4A, 64}, {{1280, 64}}},
        {write706, {{1281, 7}, {1341, 7}}},
        {{0xF0, 0x4E, 200}, {{1342, 200}}},
        {{0xF0, 0x51, 0x81}, {{1343, 0x81}}},
        {{0xF0, 0x53, 0x10, 0x27}, {{1344, 0x10}, {1345, 0x27}}},
        {{0xF0, 0x0D, 10, 20, 30, 40, 0xA5}, {{347, 0xA5}}}, // all eight bits of the level-sensor kind
    };
    ExpectWritesLandInImage(cases);

    // The three switches share the flags byte with generation 2's four.
    const std::uint8_t before = controller_.ImageByte(630) & 0x0F;
    // Switching all three off leaves only byte 630's low nibble. Switching them on adds 0x70, so
    // they occupy bits 4–6.
    for (const std::uint8_t command : {0x4C, 0x4D, 0x50})
        EXPECT_EQ(Exchange({0xF0, command, 0x00}).size(), 5u);
    EXPECT_EQ(controller_.ImageByte(630), before);
    for (const std::uint8_t command : {0x4C, 0x4D, 0x50})
        EXPECT_EQ(Exchange({0xF0, command, 0x01}).size(), 5u);
    EXPECT_EQ(controller_.ImageByte(630), 0x70 | before);
}

// The full settings write carries the 1007 bytes of the settings section.
TEST_F(Gen4WireTest, FullSettingsWriteFillsTheWholeSettingsSection)
{
    Bytes settings(1007);
    // i*7+1 (mod 256) gives neighbouring bytes different values, so a shifted copy would show.
    for (std::size_t i = 0; i < settings.size(); ++i)
        settings[i] = static_cast<std::uint8_t>(i * 7 + 1);
    Bytes request = {0xF0, 0x1A};
    request.insert(request.end(), settings.begin(), settings.end());
    // 2 header bytes + 1007 settings + checksum. The settings land from image offset 339 to the
    // end: 1346 − 339 = 1007.
    ASSERT_EQ(request.size() + 1, 1010u);
    EXPECT_EQ(Exchange(request).size(), 5u);
    const Bytes image = ReadImage();
    // Byte 630 keeps bit 7, which the write does not carry.
    settings[630 - 339] &= 0x7F;
    Bytes stored(image.begin() + 339, image.end());
    stored[630 - 339] &= 0x7F;
    EXPECT_EQ(stored, settings);
    // The last settings byte is what Setting(721, 1) reads.
    EXPECT_EQ(controller_.Setting(721, 1), settings[1006]);
}

// An adapter request: header, payload; Send appends the checksum.
Bytes AdapterRequest(std::uint8_t subCommand, std::uint8_t flag = 0, const Bytes& payload = {},
                     std::uint8_t command = 0x00, std::uint16_t timeout = 800, std::uint8_t second = 0x01)
{
    // The length counts payload plus the 6 header bytes after offset 3. It is stored
    // little-endian, as is the timeout. Example: a 272-byte segment gives 278 = 0x0116, sent as
    // 0x16 0x01.
    const auto length = static_cast<std::uint16_t>(payload.size() + 6);
    const Bytes header = {0xF0,    0x52,   static_cast<std::uint8_t>(length & 0xFF), static_cast<std::uint8_t>(length >> 8),
                          command, second, static_cast<std::uint8_t>(timeout & 0xFF), static_cast<std::uint8_t>(timeout >> 8),
                          flag,    subCommand};
    Bytes frame(header.size() + payload.size());
    std::copy(header.begin(), header.end(), frame.begin());
    std::copy(payload.begin(), payload.end(), frame.begin() + static_cast<std::ptrdiff_t>(header.size()));
    return frame;
}

const Bytes kStartData = {0x04, 0x0B, 0x0C, 0x07, 0xEA};

TEST_F(Gen4WireTest, AdapterEchoesTheSubCommandAndAnswersEach)
{
    struct Case {
        Bytes request;
        Bytes reply;
    };
    // Each reply echoes the sub-command with bit 7 set (4 → 0x84, 49 → 0xB1, 127 → 0xFF). Its byte
    // 2 is the whole frame length, 0x07 with no data.
    const Case cases[] = {
        {AdapterRequest(ObdAdapter::kVersion), WithChecksum({0xF0, 0x00, 0x0A, 0x52, 0x00, 0xFD, 2, 15, 3})},
        {AdapterRequest(ObdAdapter::kSession, 1), WithChecksum({0xF0, 0x00, 0x07, 0x52, 0x00, 0xC0})},
        {AdapterRequest(ObdAdapter::kUpdateMode), WithChecksum({0xF0, 0x00, 0x07, 0x52, 0x00, 0xFE})},
        {AdapterRequest(4), WithChecksum({0xF0, 0x00, 0x07, 0x52, 0x00, 0x84})},
        {AdapterRequest(3), WithChecksum({0xF0, 0x00, 0x0B, 0x52, 0x00, 0x83, 0x01, 0x71, 0x01, 0x72})},
        {AdapterRequest(7), WithChecksum({0xF0, 0x00, 0x07, 0x52, 0x00, 0x87})},
        {AdapterRequest(49), WithChecksum({0xF0, 0x00, 0x07, 0x52, 0x00, 0xB1})},
        {AdapterRequest(ObdAdapter::kUpdate, 0, kStartData, 0x00, 24000),
         WithChecksum({0xF0, 0x00, 0x08, 0x52, 0x00, 0xFF, 0x03})},
        {AdapterRequest(ObdAdapter::kSession, 0), WithChecksum({0xF0, 0x00, 0x07, 0x52, 0x00, 0xC0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.request[9]));
        EXPECT_EQ(Exchange(c.request), c.reply);
    }
    // The order shows kVersion = 125, kSession = 64, kUpdateMode = 126 and kUpdate = 127. Index 7
    // is the update start.
    EXPECT_EQ(controller_.Adapter().SubCommands(), (std::vector<std::uint8_t> {125, 64, 126, 4, 3, 7, 49, 127, 64}));
    EXPECT_EQ(controller_.Adapter().Requests()[7].payload, kStartData);
    EXPECT_EQ(controller_.Adapter().BadHeaders(), 0);
    // The frames the program builds with its defaults, as bytes.
    EXPECT_EQ(WithChecksum(AdapterRequest(0x7D)), (Bytes {0xF0, 0x52, 0x06, 0x00, 0x00, 0x01, 0x20, 0x03, 0x00, 0x7D, 0xE9}));
}

TEST_F(Gen4WireTest, AdapterTakesNoRequestWithABrokenHeader)
{
    // The last frame is only 7 bytes and its length field says 3, short of the 10-byte header.
    const Bytes broken[] = {
        AdapterRequest(ObdAdapter::kVersion, 0, {}, 0x00, 800, 0x02),          // second command byte not 1
        AdapterRequest(ObdAdapter::kVersion, 2),                                // flag neither 0 nor 1
        AdapterRequest(ObdAdapter::kVersion, 0, {}, 0x00, 0),                   // no time for the adapter
        AdapterRequest(ObdAdapter::kVersion, 0, {}, 0x05),                      // unknown command
        AdapterRequest(0x55),                                                   // unknown sub-command
        AdapterRequest(ObdAdapter::kUpdateMode, 0, Bytes(272, 0), 0x11),        // a segment needs 127
        AdapterRequest(ObdAdapter::kUpdate, 0, Bytes(271, 0), 0x11),            // a segment is 272 bytes
        {0xF0, 0x52, 0x03, 0x00, 0x00, 0x01, 0x20},                           // shorter than a header
    };
    for (const Bytes& frame : broken)
        EXPECT_EQ(Exchange(frame), Bytes {}) << frame.size();
    EXPECT_EQ(controller_.Adapter().BadHeaders(), 8);
    const std::vector<std::string> reasons = {"second command byte not 1", "flag neither 0 nor 1",
                                              "no time for the adapter", "unknown command",
                                              "unknown sub-command", "firmware segment without sub-command 127",
                                              "firmware segment not 272 bytes", "shorter than its header"};
    std::vector<std::string> reports;
    for (const std::string& reason : reasons)
        reports.push_back("OBD-adapter request " + reason);
    // Taking the reports here empties them, so TearDown's check for unreported line problems
    // passes.
    EXPECT_EQ(controller_.Simulator().TakeReports(), reports);
    EXPECT_TRUE(controller_.Adapter().Requests().empty());
    // A good request after them is answered.
    EXPECT_EQ(Exchange(AdapterRequest(ObdAdapter::kVersion)).size(), 10u);
}

TEST_F(Gen4WireTest, AdapterFaultsSpoilTheNextAnswersOnly)
{
    ObdAdapter& adapter = controller_.Adapter();
    // A fault with no count spoils one answer. That answer carries the error byte and leaves
    // update mode unset; the next request is answered normally.
    adapter.InjectFault(ObdAdapter::kUpdateMode, AdapterFault::Error81);
    EXPECT_EQ(Exchange(AdapterRequest(ObdAdapter::kUpdateMode)), WithChecksum({0xF0, 0x00, 0x08, 0x52, 0x00, 0xFE, 0x81}));
    EXPECT_FALSE(adapter.IsInUpdateMode());
    EXPECT_EQ(Exchange(AdapterRequest(ObdAdapter::kUpdateMode)), WithChecksum({0xF0, 0x00, 0x07, 0x52, 0x00, 0xFE}));
    EXPECT_TRUE(adapter.IsInUpdateMode());

    adapter.InjectFault(ObdAdapter::kVersion, AdapterFault::Error83, 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Exchange(AdapterRequest(ObdAdapter::kVersion)), WithChecksum({0xF0, 0x00, 0x08, 0x52, 0x00, 0xFD, 0x83}));
    // Refuse echoes the sub-command without bit 7 (0x7D). Silent with kAlways gives no answer
    // until ClearFaults.
    adapter.InjectFault(ObdAdapter::kVersion, AdapterFault::Refuse);
    EXPECT_EQ(Exchange(AdapterRequest(ObdAdapter::kVersion)), WithChecksum({0xF0, 0x00, 0x07, 0x52, 0x00, 0x7D}));
    adapter.InjectFault(ObdAdapter::kVersion, AdapterFault::Silent, ObdAdapter::kAlways);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Exchange(AdapterRequest(ObdAdapter::kVersion)), Bytes {});
    adapter.ClearFaults();
    EXPECT_EQ(Exchange(AdapterRequest(ObdAdapter::kVersion)).size(), 10u);
}

Bytes SegmentFrame(const Bytes& image, std::size_t index)
{
    // Segment `index` starts at index × kSegmentSize, with command byte 0x11. The 544-byte image
    // in the test holds two 272-byte segments.
    const auto from = image.begin() + static_cast<std::ptrdiff_t>(index * ObdAdapter::kSegmentSize);
    return AdapterRequest(ObdAdapter::kUpdate, 0, Bytes(from, from + ObdAdapter::kSegmentSize), 0x11);
}

// The full segment acknowledgement, checksum included: sub-command echo 0xFF, then 0x80.
const Bytes kSegmentAck = {0xF0, 0x00, 0x08, 0x52, 0x00, 0xFF, 0x80, 0xC9};

TEST_F(Gen4WireTest, AdapterTakesFirmwareSegmentsOnlyAfterAStartAnswered3)
{
    Bytes image(544);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 31 + 5);
    ObdAdapter& adapter = controller_.Adapter();

    const Bytes first = SegmentFrame(image, 0);
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 10),
              (Bytes {0xF0, 0x52, 0x16, 0x01, 0x11, 0x01, 0x20, 0x03, 0x00, 0x7F}));
    // Not updating: the adapter answers its error and keeps nothing.
    EXPECT_EQ(Exchange(first), WithChecksum({0xF0, 0x00, 0x08, 0x52, 0x00, 0xFF, 0x81}));

    // Open session, update mode twice, then the start with kStartData. Only a start answered 0x03
    // arms segment taking.
    for (const Bytes& request : {AdapterRequest(ObdAdapter::kSession, 1), AdapterRequest(ObdAdapter::kUpdateMode, 0, {}, 0, 200),
                                 AdapterRequest(ObdAdapter::kUpdateMode, 0, {}, 0, 200),
                                 AdapterRequest(ObdAdapter::kUpdate, 0, kStartData, 0x00, 24000)})
        EXPECT_FALSE(Exchange(request).empty());
    EXPECT_TRUE(adapter.IsUpdating());
    EXPECT_EQ(Exchange(SegmentFrame(image, 0)), kSegmentAck);
    EXPECT_EQ(Exchange(SegmentFrame(image, 1)), kSegmentAck);
    EXPECT_EQ(adapter.Segments().size(), 2u);
    // The kept firmware is the received segments joined in order.
    EXPECT_EQ(adapter.Firmware(), image);

    // Answers other than the acknowledgement, then the closing request ends the update.
    adapter.InjectSegmentFault(AdapterFault::Silent);
    EXPECT_EQ(Exchange(SegmentFrame(image, 0)), Bytes {});
    adapter.SetSegmentAnswer({0x80, 0x00});
    EXPECT_EQ(Exchange(SegmentFrame(image, 0)), WithChecksum({0xF0, 0x00, 0x09, 0x52, 0x00, 0xFF, 0x80, 0x00}));
    adapter.SetSegmentAnswer({});
    EXPECT_EQ(Exchange(SegmentFrame(image, 0)), WithChecksum({0xF0, 0x00, 0x07, 0x52, 0x00, 0xFF}));
    // The closing session request (flag 0) ends both the update and the session.
    EXPECT_EQ(Exchange(AdapterRequest(ObdAdapter::kSession, 0)).size(), 7u);
    EXPECT_FALSE(adapter.IsUpdating());
    EXPECT_FALSE(adapter.IsSessionOpen());

    // A start answered otherwise arms nothing.
    adapter.SetAnswer(ObdAdapter::kUpdate, {0x02});
    EXPECT_EQ(Exchange(AdapterRequest(ObdAdapter::kUpdate, 0, kStartData, 0x00, 24000)),
              WithChecksum({0xF0, 0x00, 0x08, 0x52, 0x00, 0xFF, 0x02}));
    EXPECT_FALSE(adapter.IsUpdating());
}

// The boot loader knows the generation-4 requests as requests, not as
// firmware bytes: one of them makes it leave while the old firmware is whole.
TEST_F(Gen4WireTest, AdapterRequestLeavesAnUntouchedBootloader)
{
    // This request gets a 20-byte reply and leaves the boot loader active, which the next check
    // requires.
    EXPECT_EQ(Exchange({0xF0, 0x08, 0x08}).size(), 20u);
    ASSERT_TRUE(controller_.Bootloader().IsActive());
    EXPECT_EQ(Exchange(AdapterRequest(ObdAdapter::kVersion)), WithChecksum({0xF0, 0x00, 0x0A, 0x52, 0x00, 0xFD, 2, 15, 3}));
    EXPECT_FALSE(controller_.Bootloader().IsActive());
    // No firmware segment was counted, so the adapter request was not taken as firmware bytes.
    EXPECT_EQ(controller_.Bootloader().SegmentsReceived(), 0u);
}

} // namespace
