// The demo settings stream, and the record stream under it on damaged input.

#include "SettingsFileTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace ustest;

TEST(DemoSettings, AGenerationTwoStreamIsItsHeaderAloneAndLoadsBackChangingNothing)
{
    const std::unique_ptr<TZefo_v2> definition = Offline();
    TSerializacjaDanych stream;
    definition->SaveDemoSettings(stream);
    // A generation-2 stream is 31 bytes: the length byte 17, the 17 header characters, then zeros
    // up to the 30-character field that WriteShortString(text, 30) also fills.
    QByteArray header(31, '\0');
    header[0] = 17;
    std::memcpy(header.data() + 1, "UstawieniaDemo_v2", 17);
    EXPECT_EQ(stream.GetBytes(), header);

    // Loading the bare header must consume all 31 bytes and leave the snapshot of the whole
    // definition equal.
    const QByteArray before = Snapshot(*definition);
    stream.SetPosition(0);
    EXPECT_TRUE(definition->LoadDemoSettings(stream));
    EXPECT_EQ(stream.GetRemaining(), 0);
    EXPECT_EQ(Snapshot(*definition), before);
}

TEST(DemoSettings, RecordsBehindTheHeaderAreLoaded)
{
    const std::unique_ptr<TZefo_v2> source = Offline();
    // Parameter 102's raw byte 6 is written as a record behind the header and must arrive in a
    // fresh definition.
    Hard(*source, 102).SetRawByte(0, 6);
    TSerializacjaDanych stream;
    source->SaveDemoSettings(stream);
    source->SaveParametersByNumber(stream, {102});

    const std::unique_ptr<TZefo_v2> target = Offline();
    stream.SetPosition(0);
    ASSERT_TRUE(target->LoadDemoSettings(stream));
    EXPECT_EQ(Raw(*target, 102), Bytes{6});
}

TEST(DemoSettings, AnyOtherHeaderIsRefusedAndReadingStopsBehindIt)
{
    // Headers that are one character too long, one too short, differently cased, or another name
    // entirely.
    const QByteArray texts[] = {"UstawieniaDemo_v2X", "UstawieniaDemo_v", "ustawieniaDemo_v2", "NoweUstV2"};
    for (const QByteArray& text : texts) {
        TSerializacjaDanych stream;
        stream.WriteShortString(text, 30);
        stream.WriteInt(102);
        stream.SetPosition(0);
        EXPECT_FALSE(Offline()->LoadDemoSettings(stream)) << text.constData();
        // Position 31 means the whole header field was read and the integer behind it was left
        // alone.
        EXPECT_EQ(stream.GetPosition(), 31);
    }
}

// Records of a registered parameter whose counts are damaged end the load
// with a stream error instead of reading the same bytes again and again.
TEST(ParameterRecords, DamagedCountsEndTheLoad)
{
    // Each pair fills the two count fields of a record for parameter 102. The pairs cover negative
    // values and values near the int32 maximum.
    const std::int32_t damaged[][2] = {{-8, 0}, {0, -8}, {-1, -1}, {0x7FFFFFFF, 0}, {0, 0x7FFFFFF0}};
    for (const auto& counts : damaged) {
        TSerializacjaDanych stream;
        stream.WriteInt(102);
        stream.WriteInt(8);
        stream.WriteInt(counts[0]);
        stream.WriteInt(counts[1]);
        stream.WriteInt(102);
        stream.SetPosition(0);
        const std::unique_ptr<TZefo_v2> definition = Offline();
        EXPECT_THROW(definition->LoadParameters(stream), std::runtime_error) << counts[0] << " " << counts[1];
    }
}

} // namespace
