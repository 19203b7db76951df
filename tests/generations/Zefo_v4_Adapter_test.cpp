/*
 * Exercises the generation-4 OBD adapter requests without a port: each request's exact frame, the
 * retry and append settings, and the date packed into the update-start packet. It also checks the
 * packet order of the update run, and how adapter replies and failures set or clear the three
 * version parameters 2110 to 2112. A scoped date source pins the date, so frames that carry it are
 * fixed. Replies are built by hand and completed straight on the packets.
 */
#include "PortlessGen2TestSupport.h"

#include "VirtualZefoTransmissionQueue.h"
#include "Zefo_v4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Installs a date source for the life of a test and puts the system's back.
class ScopedDate {
public:
    // The lambda keeps a reference, so assigning to the referenced QDate later changes what the
    // source returns, and that QDate must outlive this object.
    explicit ScopedDate(QDate& date)
    {
        zefo::SetLocalDateSource([&date] { return date; });
    }
    ~ScopedDate() { zefo::SetLocalDateSource({}); }
    ScopedDate(const ScopedDate&) = delete;
    ScopedDate& operator=(const ScopedDate&) = delete;
};

class Generation4Adapter : public ::testing::Test {
protected:
    Generation4Adapter()
    {
        zefo_.Setup(nullptr);
        zefo_.GetQueue().LockAsSuccess();
    }

    static Bytes Frame(TVZAdapterOBDPacket& packet)
    {
        packet.BuildFrame();
        return packet.GetRequest();
    }
    // A controller reply carrying the adapter's answer `data` to `packet`.
    static Bytes Reply(const TVZAdapterOBDPacket& packet, const Bytes& data)
    {
        // Six header bytes, the data, then one checksum byte, so data {2, 15, 3} gives ten bytes
        // and byte 2 holds 10. Byte 5 echoes the request's sub-command with its top bit set.
        Bytes reply(6 + data.size() + 1, 0);
        reply[0] = 0xF0;
        reply[2] = static_cast<std::uint8_t>(reply.size());
        reply[3] = 0x52;
        reply[5] = static_cast<std::uint8_t>(packet.subCommand | 0x80);
        std::copy(data.begin(), data.end(), reply.begin() + 6);
        // The sum is taken as an int and only its low byte is kept, the same rule the request
        // frames in the first test follow.
        reply.back() = static_cast<std::uint8_t>(std::accumulate(reply.begin(), reply.end() - 1, 0));
        return reply;
    }
    double Value(unsigned number) { return gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, number).GetValue(); }
    std::vector<double> Versions()
    {
        // Process runs before each read, so packets completed just before are handled before the
        // three values are taken.
        zefo_.Process();
        return {Value(2110), Value(2111), Value(2112)};
    }

    // Declared before date_, whose source holds a reference to it. date_ in turn comes before
    // zefo_, so the source is installed before zefo_ is built and removed only after zefo_ is
    // destroyed.
    QDate today_{2026, 12, 11};
    ScopedDate date_{today_};
    TZefo_v4 zefo_{nullptr, {}};
};

TEST_F(Generation4Adapter, RequestFramesAreExact)
{
    using Getter = std::function<std::shared_ptr<TVZAdapterOBDPacket>()>;
    const struct {
        const char* name;
        Getter packet;
        Bytes frame;
    } cases[] = {
        {"request 4", [this] { return zefo_.GetAdapterRequest4(); },
         {0xF0, 0x52, 0x06, 0x00, 0x00, 0x01, 0x20, 0x03, 0x00, 0x04, 0x70}},
        {"fault codes 3", [this] { return zefo_.GetFaultCodePacket3(); },
         {0xF0, 0x52, 0x06, 0x00, 0x00, 0x01, 0x20, 0x03, 0x00, 0x03, 0x6F}},
        {"fault codes 7", [this] { return zefo_.GetFaultCodePacket7(); },
         {0xF0, 0x52, 0x06, 0x00, 0x00, 0x01, 0x20, 0x03, 0x00, 0x07, 0x73}},
        {"request 49", [this] { return zefo_.GetAdapterRequest49(); },
         {0xF0, 0x52, 0x06, 0x00, 0x00, 0x01, 0x20, 0x03, 0x00, 0x31, 0x9D}},
        {"opening", [this] { return zefo_.GetOpeningPacket(); },
         {0xF0, 0x52, 0x06, 0x00, 0x00, 0x01, 0x20, 0x03, 0x01, 0x40, 0xAD}},
        {"closing", [this] { return zefo_.GetClosingPacket(); },
         {0xF0, 0x52, 0x06, 0x00, 0x00, 0x01, 0x20, 0x03, 0x00, 0x40, 0xAC}},
        {"information", [this] { return zefo_.GetAdapterInfoPacket(); },
         {0xF0, 0x52, 0x06, 0x00, 0x00, 0x01, 0x20, 0x03, 0x00, 0x7D, 0xE9}},
        {"selection", [this] { return zefo_.GetSelectionPacket(); },
         {0xF0, 0x52, 0x06, 0x00, 0x00, 0x01, 0xC8, 0x00, 0x00, 0x7D, 0x8E}},
        {"update mode", [this] { return zefo_.GetUpdateModeRequest(); },
         {0xF0, 0x52, 0x06, 0x00, 0x00, 0x01, 0x20, 0x03, 0x00, 0x7E, 0xEA}},
        {"update-mode selection", [this] { return zefo_.GetUpdateModeSelectionPacket(); },
         {0xF0, 0x52, 0x06, 0x00, 0x00, 0x01, 0xC8, 0x00, 0x00, 0x7E, 0x8F}},
        {"update start", [this] { return zefo_.GetUpdateStartPacket(); },
         {0xF0, 0x52, 0x0B, 0x00, 0x00, 0x01, 0xC0, 0x5D, 0x00, 0x7F, 0x04, 0x0B, 0x0C, 0x07, 0xEA, 0xF6}},
    };
    // In every frame the last byte is the low byte of the sum of the others: request 4 sums to
    // 0x170, giving 0x70. Byte 2 is the frame length less five: 6 for the eleven-byte frames and
    // 0x0B for the sixteen-byte update start.
    for (const auto& c : cases)
        EXPECT_EQ(Frame(*c.packet()), c.frame) << c.name;

    // Only the opening and closing requests may follow themselves in the queue.
    EXPECT_EQ(zefo_.GetOpeningPacket()->alwaysAppend, 1);
    EXPECT_EQ(zefo_.GetClosingPacket()->alwaysAppend, 1);
    EXPECT_EQ(zefo_.GetSelectionPacket()->alwaysAppend, 0);
    EXPECT_EQ(zefo_.GetSelectionPacket()->GetMaxRetries(), 12);
    EXPECT_EQ(zefo_.GetUpdateStartPacket()->GetMaxRetries(), 1);
}

TEST_F(Generation4Adapter, UpdateStartCarriesTheDateOfItsSending)
{
    // Bytes 10 up to the checksum are the update start's data: 0x04, then day, month and the year
    // high byte first. The fixture's date gives 0x0B, 0x0C, 0x07, 0xEA.
    const auto data = [this] {
        const Bytes frame = Frame(*zefo_.GetUpdateStartPacket());
        return Bytes(frame.begin() + 10, frame.end() - 1);
    };
    EXPECT_EQ(data(), (Bytes{0x04, 0x0B, 0x0C, 0x07, 0xEA})) << "the day it was built";

    // Past midnight, and into a new year, the link still being open.
    today_ = QDate(2027, 1, 1);
    // After Send the frame carries the new date, the year rising by one to 0x07EB.
    zefo_.GetUpdateStartPacket()->Send();
    EXPECT_EQ(data(), (Bytes{0x04, 0x01, 0x01, 0x07, 0xEB}));

    // An invalid QDate fills day, month and year with zeros.
    today_ = QDate();
    zefo_.GetUpdateStartPacket()->Send();
    EXPECT_EQ(data(), (Bytes{0x04, 0x00, 0x00, 0x00, 0x00})) << "no date to be had";
}

TEST_F(Generation4Adapter, UpdateRunOpensSelectsUpdateModeTwiceAndStarts)
{
    // The same update-mode selection packet is listed twice, so it is sent two times in a row.
    const std::vector<std::shared_ptr<TVZAdapterOBDPacket>> expected = {
        zefo_.GetOpeningPacket(), zefo_.GetUpdateModeSelectionPacket(), zefo_.GetUpdateModeSelectionPacket(),
        zefo_.GetUpdateStartPacket()};
    ASSERT_NE(zefo_.GetOrganised1WireTransmission(), nullptr);
    EXPECT_EQ(zefo_.GetOrganised1WireTransmission()->GetPackets(), expected);
}

TEST_F(Generation4Adapter, InformationReplySetsTheVersionsAndEveryFailureClearsThem)
{
    TVZAdapterOBDPacket& info = *zefo_.GetAdapterInfoPacket();
    info.CompleteWithReply(Reply(info, {2, 15, 3}));
    EXPECT_EQ(Versions(), (std::vector<double>{2, 15, 3}));

    info.CompleteWithReply(Reply(info, {0x81}));
    EXPECT_EQ(Versions(), (std::vector<double>{0, 0, 0})) << "the adapter's error answer";

    info.CompleteWithReply(Reply(info, {2, 15, 3}));
    // The failure follows a good reply, which shows that a failure overrides what that reply set.
    info.FailureEvent.Fire();
    EXPECT_EQ(Versions(), (std::vector<double>{0, 0, 0})) << "no answer";

    // Another adapter request's answer is none of the versions.
    info.CompleteWithReply(Reply(info, {4, 5, 6}));
    TVZAdapterOBDPacket& selection = *zefo_.GetSelectionPacket();
    selection.CompleteWithReply(Reply(selection, {9, 9, 9}));
    EXPECT_EQ(Versions(), (std::vector<double>{4, 5, 6}));
}

} // namespace
