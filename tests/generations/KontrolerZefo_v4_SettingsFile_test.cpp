// The generation-4 blocks of the controller settings file behind the
// generation-2 blocks.

#include "KontrolerZefo_v4TestSupport.h"

#include "SerializacjaDanych.h"

#include <gtest/gtest.h>

namespace {

using gen4test::Zefo_v4ForTests;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kGeneration4Length = 381;
// Offsets inside the generation-4 part.
constexpr std::size_t kTableBlock = 18;     // 705
constexpr std::size_t kLoadLimitByte = 290; // 710's raw byte
constexpr std::size_t kHalfSequenceByte = 299; // 702's raw byte
constexpr std::size_t kRpmTable = 306;      // 706, 61 bytes
constexpr std::size_t kSpeedFilterBit = 367; // 715
constexpr std::size_t kDropDuration = 379;  // 721, two bytes

class SettingsBlocksV4 : public ::testing::Test {
protected:
    SettingsBlocksV4() { zefo.kontroler->SetDefaults(); }

    // The generation-2 blocks and the generation-4 blocks, apart.
    std::pair<Bytes, Bytes> Written()
    {
        TSerializacjaDanych parent;
        zefo.kontroler->TKontrolerZefo_v3::WriteParameterBlocks(parent);
        TSerializacjaDanych all;
        zefo.kontroler->WriteParameterBlocks(all);
        const QByteArray bytes = all.GetBytes();
        const auto split = static_cast<std::size_t>(parent.GetSize());
        return {Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(split)),
                Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(split), bytes.end())};
    }

    // Reads the blocks as a file of `generation` written on hardware of
    // `fileModel`; answers the bytes left unread.
    std::int64_t Read(const Bytes& parent, const Bytes& own, std::uint8_t generation, std::int32_t fileModel = 6)
    {
        Bytes file = parent;
        file.insert(file.end(), own.begin(), own.end());
        TSerializacjaDanych stream;
        stream.SetBytes(QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size())));
        TInfoOFirmware fileFirmware;
        fileFirmware.model = fileModel;
        zefo.kontroler->ReadParameterBlocks(stream, generation, fileFirmware);
        return stream.GetSize() - stream.GetPosition();
    }

    Zefo_v4ForTests zefo;
};

TEST_F(SettingsBlocksV4, DefaultsWriteTheGeneration4PartBehindTheParents)
{
    const auto [parent, own] = Written();
    ASSERT_EQ(own.size(), kGeneration4Length);
    EXPECT_EQ(Bytes(own.begin(), own.begin() + 8), (Bytes{0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(own[kLoadLimitByte], zefo.Param(710).GetRawByte(0));
    EXPECT_EQ(own[kRpmTable + 60], zefo.Param(706).GetRawByte(60));
}

TEST_F(SettingsBlocksV4, AGeneration2FileReadsNothingOfTheGeneration4Part)
{
    auto [parent, own] = Written();
    own[kLoadLimitByte] = 7;
    EXPECT_EQ(Read(parent, own, 2), static_cast<std::int64_t>(kGeneration4Length));
    EXPECT_NE(zefo.Param(710).GetRawByte(0), 7);
}

TEST_F(SettingsBlocksV4, TheAddressTablesOfOtherHardwareAreTakenOnlyWithTheRpmCorrection)
{
    for (const bool rpmCorrection : {false, true}) {
        SCOPED_TRACE(rpmCorrection);
        zefo.kontroler->SetDefaults();
        zefo.marki->rpmCorrection = rpmCorrection;
        auto [parent, own] = Written();
        own[kTableBlock + 8 + 100] = 3; // 705 entry 100
        own[kRpmTable + 30] = 1;        // 706 entry 30
        own[kLoadLimitByte] = 50;
        own[kHalfSequenceByte] = 9;
        EXPECT_EQ(Read(parent, own, 4, 3), 0);
        EXPECT_EQ(zefo.Param(705).GetRawByte(100), rpmCorrection ? 3 : 10);
        EXPECT_EQ(zefo.Param(706).GetRawByte(30), rpmCorrection ? 1 : zefo.Param(706).GetRawByte(31));
        EXPECT_EQ(zefo.Param(710).GetRawByte(0), 50) << "read behind a skipped table";
        EXPECT_EQ(zefo.Param(702).GetRawByte(0), 9);
    }
}

TEST_F(SettingsBlocksV4, SingleBitsAndBytesAreTakenAsTheControllerMeansThem)
{
    struct Case {
        std::uint8_t filter;
        std::uint8_t bit;
    };
    for (const Case c : {Case{3, 1}, Case{2, 0}}) {
        auto [parent, own] = Written();
        own[kSpeedFilterBit] = c.filter;
        own[kDropDuration] = 0x10;
        own[kDropDuration + 1] = 0x27;
        Read(parent, own, 4);
        EXPECT_EQ(zefo.Param(715).GetRawBit(0), c.bit) << int(c.filter);
        EXPECT_EQ(zefo.Param(721).GetRawValue(), 10000);
    }
}

TEST_F(SettingsBlocksV4, AFileEndingInsideTheBlocksIsNotWhole)
{
    auto [parent, own] = Written();
    for (const std::size_t length : {std::size_t{0}, kGeneration4Length - 1}) {
        SCOPED_TRACE(length);
        Bytes file = parent;
        file.insert(file.end(), own.begin(), own.begin() + static_cast<std::ptrdiff_t>(length));
        TSerializacjaDanych stream;
        stream.SetBytes(QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size())));
        EXPECT_FALSE(zefo.kontroler->PassOverParameterBlocks(stream, 4));
    }
    Bytes whole = parent;
    whole.insert(whole.end(), own.begin(), own.end());
    TSerializacjaDanych stream;
    stream.SetBytes(QByteArray(reinterpret_cast<const char*>(whole.data()), static_cast<qsizetype>(whole.size())));
    EXPECT_TRUE(zefo.kontroler->PassOverParameterBlocks(stream, 4));
}

// A whole settings file opened without a controller and saved again. The
// file is written raw, as a controller that broke the rules would have left
// its settings: the first injection-time entry not 0, the adaptation on
// while the controller reads as uncalibrated, a bank bit off the value it
// is held at on hardware without the OBD adapter.
class OfflineSettingsFileV4 : public ::testing::Test {
protected:
    // A brand with the RPM correction takes the address tables of any file.
    OfflineSettingsFileV4() { reader.marki->rpmCorrection = true; }

    // Offsets inside the generation-4 part, the file's tail.
    static constexpr std::size_t kFirstInjectionTimeEntry = kTableBlock + 8;
    static constexpr std::size_t kAdaptationBit = 370;
    static constexpr std::size_t kBank3Bit = 373; // 2013

    struct File {
        bool obd;
        std::uint8_t calibrated;
    };

    static QByteArray Save(Zefo_v4ForTests& zefo)
    {
        TSerializacjaDanych stream;
        zefo.kontroler->SaveSettings(stream);
        return stream.GetBytes();
    }
    static std::uint8_t Generation4Byte(const QByteArray& file, std::size_t offset)
    {
        return static_cast<std::uint8_t>(file.at(file.size() - static_cast<qsizetype>(kGeneration4Length)
                                                 + static_cast<qsizetype>(offset)));
    }
    QByteArray Written(const File& file)
    {
        Zefo_v4ForTests writer;
        writer.kontroler->SetDefaults();
        writer.Param(705).SetRawByte(0, 3);
        writer.Param(720).SetRawBitValue(0, 1);
        writer.Param(174).SetRawBitValue(0, file.calibrated);
        writer.Param(2013).SetRawBitValue(0, 0);
        const QByteArray bytes = Save(writer);
        EXPECT_EQ(Generation4Byte(bytes, kFirstInjectionTimeEntry), 3);
        EXPECT_EQ(Generation4Byte(bytes, kAdaptationBit), 1);
        return bytes;
    }
    // Opens the file as the program does without a controller.
    void Open(const QByteArray& file)
    {
        TSerializacjaDanych stream;
        stream.SetBytes(file);
        std::int32_t formatVersion = 0;
        TInfoOFirmware fileFirmware;
        ASSERT_EQ(reader.kontroler->LoadSettings(stream, formatVersion, fileFirmware), 0);
    }

    Zefo_v4ForTests reader;
};

TEST_F(OfflineSettingsFileV4, TheRulesOfEveryStepHoldForAFileOpenedWithoutAController)
{
    struct Case {
        File file;
        double adaptation;
    };
    // With the OBD adapter nothing holds the adaptation bit: what switches it
    // off is the controller's missing calibration.
    for (const Case c : {Case{{true, 0}, 0.0}, Case{{true, 1}, 1.0}, Case{{false, 0}, 0.0}}) {
        SCOPED_TRACE(testing::Message() << "obd " << c.file.obd << ", calibrated " << int(c.file.calibrated));
        reader.marki->obd = c.file.obd;
        ASSERT_NO_FATAL_FAILURE(Open(Written(c.file)));

        EXPECT_EQ(reader.Param(705).GetValueAt(0), 0.0);
        EXPECT_EQ(reader.Param(705).GetValueAt(10), 1.0);
        EXPECT_EQ(reader.Param(720).GetValue(), c.adaptation);
        // A bank bit is held where a value is set and written back by the
        // next write that carries it; what a file brings is shown as it came,
        // and without a controller nothing carries it.
        EXPECT_EQ(reader.Param(2013).GetValue(), 0.0);

        const QByteArray saved = Save(reader);
        EXPECT_EQ(Generation4Byte(saved, kFirstInjectionTimeEntry), 0);
        EXPECT_EQ(Generation4Byte(saved, kAdaptationBit), c.adaptation);
        EXPECT_EQ(Generation4Byte(saved, kBank3Bit), 0);

        reader.Param(2013).SetValue(0.0);
        EXPECT_EQ(reader.Param(2013).GetRawBit(0), c.file.obd ? 0 : 1) << "a value set without a controller";
    }
}

} // namespace
