/*
 * Checks the ZefoOscV2 recording structures: the bytes they save, how each field is scaled,
 * rounded and held to its range, and record sizes per version. It also covers how cut records read
 * back, the OBD activity flag, both map table encodings, and the recording life cycle.
 * BeginRecording writes the header into Stream, and each sample is set on every channel, then
 * moved into Stream by AppendRecord. SaveToFile writes the header and appended records out, and a
 * successful save starts the recording again empty. Files are read back through ReadBack to
 * compare what was written with what is read.
 */
#include "RecordingsTestSupport.h"

#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace rectest;

namespace {

// 15 header bytes plus 4096 for two tables of 256 eight-byte doubles.
constexpr int kV2Header = 4111;
// 15 header bytes plus 512 for two tables of 256 bytes, from version 4 on.
constexpr int kHeader = 527;

// What a recording structure saves, as bytes.
QByteArray Saved(TStrukturaPlikuOscyloskopu& structure)
{
    // The temporary directory is removed on return, so only the bytes are kept; a failed save is
    // marked without stopping the test.
    QTemporaryDir dir;
    const QString path = dir.filePath("rec.osc");
    EXPECT_TRUE(structure.SaveToFile(path));
    return ReadAll(path);
}

} // namespace

TEST(ZefoOscV2, EmptyVersion2RecordingIsTheHeaderAlone)
{
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v2 recording;
    recording.ProgramVersion = 11;
    recording.BeginRecording({});
    const QByteArray file = Saved(recording);

    ASSERT_EQ(file.size(), kV2Header);
    // Byte 0 is the magic's length 9, and program version 11 appears as 0x0b among the bytes after
    // the version 2.
    EXPECT_EQ(file.left(15), QByteArray::fromHex("09") + "ZefoOscV2" + QByteArray::fromHex("0002000b00"));
    // Unset map tables are saved as zeros.
    EXPECT_EQ(file.mid(15), QByteArray(4096, '\0'));

    const auto read = ReadBack<TStrukturaPlikuOscyloskopu_ZefoOscV2_v2>(file);
    EXPECT_TRUE(read->RPM.empty());
    EXPECT_EQ(read->VersionRead, 2.0);
    EXPECT_EQ(read->ProgramVersionRead, 11.0);
}

TEST(ZefoOscV2, Version2FieldsStoreTheirScaledRawNumbers)
{
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v2 recording;
    recording.BeginRecording({});
    // Every version-2 channel gets one value so the sample is whole, because AppendRecord writes
    // nothing for a sample that any channel lacks.
    for (auto* v : {&recording.PracaNaGazie, &recording.RPM, &recording.CisnGazu, &recording.CisnMAP,
                    &recording.Lambda1, &recording.Zasilanie, &recording.CzasBenz1, &recording.CzasBenz2,
                    &recording.CzasBenz3, &recording.CzasBenz4, &recording.CzasBenz5, &recording.CzasBenz6,
                    &recording.CzasBenz7, &recording.CzasBenz8, &recording.CzasGaz1, &recording.CzasGaz2,
                    &recording.CzasGaz3, &recording.CzasGaz4, &recording.CzasGaz5, &recording.CzasGaz6,
                    &recording.CzasGaz7, &recording.CzasGaz8, &recording.TempGazu, &recording.TempReduktora,
                    &recording.Lambda2, &recording.PodgrzewanieWlaczone})
        v->push_back(0.0);
    // 1.234 is stored as 123 hundredths and reads back as 1.23.
    recording.CisnGazu.Set(0, 1.234);
    recording.TempGazu.Set(0, -12);
    // 13.8 is stored as 1380 hundredths.
    recording.Zasilanie.Set(0, 13.8);
    recording.RPM.Set(0, 3280);
    // 12.35 is stored as 123.5 tenths, rounded to 124, and reads back as 12.4.
    recording.CzasGaz8.Set(0, 12.35);
    // Out of their fields' ranges: held at the nearest end, not wrapped.
    recording.CzasBenz1.Set(0, 7000.0); // 70000 tenths
    recording.TempReduktora.Set(0, 200);
    recording.Lambda1.Set(0, -0.5);
    recording.AppendRecord();
    // AppendRecord moves the sample into the stream and empties the channels for the next one.
    EXPECT_TRUE(recording.CisnGazu.empty());

    const QByteArray file = Saved(recording);
    ASSERT_EQ(file.size(), kV2Header + 64);
    const QByteArray record = file.mid(kV2Header);
    EXPECT_EQ(record.mid(1, 2), QByteArray::fromHex("d00c"));     // 3280
    EXPECT_EQ(record.mid(3, 2), QByteArray::fromHex("7b00"));     // 123
    EXPECT_EQ(record.mid(7, 2), QByteArray::fromHex("0000"));     // -0.5 held at 0
    EXPECT_EQ(record.mid(9, 2), QByteArray::fromHex("6405"));     // 1380
    EXPECT_EQ(record.mid(11, 2), QByteArray::fromHex("ffff"));    // 70000 held at 65535
    EXPECT_EQ(record.mid(55, 4), QByteArray::fromHex("7c000000")); // 123.5 rounds up
    EXPECT_EQ(record.mid(59, 2), QByteArray::fromHex("f47f"));    // -12, 200 held at 127

    const auto read = ReadBack<TStrukturaPlikuOscyloskopu_ZefoOscV2_v2>(file);
    EXPECT_DOUBLE_EQ(read->CisnGazu.at(0), 1.23);
    EXPECT_DOUBLE_EQ(read->TempGazu.at(0), -12.0);
    EXPECT_DOUBLE_EQ(read->Zasilanie.at(0), 13.8);
    EXPECT_DOUBLE_EQ(read->CzasGaz8.at(0), 12.4);
    EXPECT_DOUBLE_EQ(read->RPM.at(0), 3280.0);
}

TEST(ZefoOscV2, ByteFieldsRoundAndHoldToTheirRange)
{
    struct Case {
        double load;
        double closedLoop;
        std::uint8_t loadByte;
        std::uint8_t closedLoopByte;
    };
    // The load rounds to the nearest whole number with 0.5 going up (0.4 to 0, 0.5 to 1, 254.5 to
    // 255). The closed-loop flag drops its fraction (0.9 to 0, 1.9 to 1). Both are held to 0..255.
    const Case cases[] = {{0.4, 0.9, 0, 0}, {0.5, 1.0, 1, 1}, {254.5, 1.9, 255, 1}, {255.5, 256.0, 255, 255},
                          {-1.0, -3.0, 0, 0}};
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 recording;
    // NewestChannels gathers the version-14 channels, and Add gives each of them one value, here
    // 0, before the two under test are overwritten.
    const NewestChannels channels(recording);
    recording.BeginRecording({});
    for (const Case& c : cases) {
        channels.Add(0);
        recording.Obciazenie.Set(0, c.load);
        recording.OBD_PetlaZamknieta.Set(0, c.closedLoop);
        recording.AppendRecord();
    }
    const QByteArray file = Saved(recording);
    ASSERT_EQ(file.size(), kHeader + 5 * 185);
    const auto read = ReadBack<TStrukturaPlikuOscyloskopu_ZefoOscV2_v14>(file);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Each record is 185 bytes; the load is byte 64 and the closed-loop flag byte 146.
        const QByteArray record = file.mid(kHeader + int(i) * 185, 185);
        EXPECT_EQ(std::uint8_t(record[64]), cases[i].loadByte) << cases[i].load;
        EXPECT_EQ(std::uint8_t(record[146]), cases[i].closedLoopByte) << cases[i].closedLoop;
        EXPECT_EQ(read->Obciazenie.at(i), cases[i].loadByte);
    }
    EXPECT_EQ(zefo::recordings::ChannelByte(1.9), 1);
    EXPECT_EQ(zefo::recordings::ChannelByte(256.0), 255);
}

TEST(ZefoOscV2, RecordCountFollowsTheFileSizeAndACutRecordGivesNoSample)
{
    // Version 2: the last 10 bytes are no record.
    QByteArray v2 = QByteArray(kV2Header, '\0');
    v2[0] = 9;
    // Three 64-byte records plus 10 bytes.
    v2 += QByteArray(64 * 3 + 10, '\x01');
    const auto read2 = ReadBack<TStrukturaPlikuOscyloskopu_ZefoOscV2_v2>(v2);
    EXPECT_EQ(read2->PracaNaGazie.size(), 3u);
    EXPECT_EQ(read2->PodgrzewanieWlaczone.size(), 3u);

    // Version 5: 2 records fill all 33 channels.
    const QByteArray v5 = QByteArray(kHeader, '\0') + QByteArray(2 * 113, '\0');
    // A version-5 record is 113 bytes, and every one of its channels gets two values, including
    // those added after version 2.
    const auto read5 = ReadBack<TStrukturaPlikuOscyloskopu_ZefoOscV2_v5>(v5);
    EXPECT_EQ(read5->RecordSize(), 113u);
    EXPECT_EQ(read5->PracaNaGazie.size(), 2u);
    EXPECT_EQ(read5->Obciazenie.size(), 2u);
    EXPECT_EQ(read5->LTFT_B1.size(), 2u);

    // A record cut before its activity byte's part is whole adds nothing:
    // every channel keeps one value per whole record.
    for (const int cut : {1, 64, 113, 120, 145}) {
        // One whole 146-byte version-6 record, then a cut one between 1 and 145 bytes long.
        const QByteArray v6 = QByteArray(kHeader, '\0') + QByteArray(146, '\x01') + QByteArray(cut, '\x01');
        const auto read6 = ReadBack<TStrukturaPlikuOscyloskopu_ZefoOscV2_v6>(v6);
        EXPECT_EQ(read6->PracaNaGazie.size(), 1u) << cut;
        EXPECT_EQ(read6->OBD_Obroty.size(), 1u) << cut;
        EXPECT_EQ(read6->OBD_Aktywnosc.size(), 1u) << cut;
        EXPECT_EQ(read6->LTFT_B2.size(), 1u) << cut;
    }
}

namespace {

// Two whole records of 0x01 bytes, then a record cut after `cut` bytes of 0x02.
template <class T> std::unique_ptr<T> ReadWithCutRecord(int cut)
{
    // A default-constructed T only supplies the record size. The whole records are 0x01 bytes and
    // the cut one 0x02, so a value of 2 shows a sample taken from the cut record.
    const auto size = static_cast<int>(T().RecordSize());
    return ReadBack<T>(QByteArray(kHeader, '\0') + QByteArray(2 * size, '\x01') + QByteArray(cut, '\x02'));
}

} // namespace

TEST(ZefoOscV2, ACutRecordKeepsItsWholePartsOnlyWhereJustChannelsShownThroughTheirValidityLackIt)
{
    // Version 8 (163 bytes) 10 bytes short: the parts up to version 7 (147
    // bytes) are whole; the two combined trims are shown through the OBD
    // activity, which the record holds.
    const auto v8 = ReadWithCutRecord<TStrukturaPlikuOscyloskopu_ZefoOscV2_v8>(153);
    EXPECT_EQ(v8->PracaNaGazie.size(), 3u);
    // 2.0 comes from the cut record's 0x02 bytes, so its whole part was read.
    EXPECT_EQ(v8->PracaNaGazie[2], 2.0);
    EXPECT_EQ(v8->Obciazenie.size(), 3u);
    EXPECT_EQ(v8->OBD_Aktywnosc.size(), 3u);
    EXPECT_EQ(v8->OBD_PetlaZamknieta.size(), 3u);
    EXPECT_EQ(v8->OBD_KorekcjaWypadkowa_B1.size(), 2u);
    EXPECT_EQ(v8->OBD_KorekcjaWypadkowa_B2.size(), 2u);

    // Version 7 one byte short: only the closed-loop flag lacks the sample.
    const auto v7 = ReadWithCutRecord<TStrukturaPlikuOscyloskopu_ZefoOscV2_v7>(146);
    EXPECT_EQ(v7->LTFT_B2.size(), 3u);
    EXPECT_EQ(v7->OBD_PetlaZamknieta.size(), 2u);

    // Version 10 (181) cut at 175: version 9's 173 bytes hold the 3D
    // adaptation through which the deviation is shown.
    const auto v10 = ReadWithCutRecord<TStrukturaPlikuOscyloskopu_ZefoOscV2_v10>(175);
    EXPECT_EQ(v10->Adaptacja3D.size(), 3u);
    EXPECT_EQ(v10->OproznianieWlaczone.size(), 3u);
    EXPECT_EQ(v10->VLM2_Odchylka.size(), 2u);

    // Version 14 (185) cut at 183: versions 13 and 14 lack their flags.
    const auto v14 = ReadWithCutRecord<TStrukturaPlikuOscyloskopu_ZefoOscV2_v14>(183);
    EXPECT_EQ(v14->VLM2_OdchylkaPoprawna.size(), 3u);
    EXPECT_EQ(v14->VLM2_wTrybieOpenLoop.size(), 2u);
    EXPECT_EQ(v14->VLM2_OczekiwanieNaRozgrzanieSilnika.size(), 2u);

    // Version 9 cut at 170 of 173: the emptying valve is shown without a
    // validity, and the 3D adaptation itself is cut off, so no sample.
    const auto v9 = ReadWithCutRecord<TStrukturaPlikuOscyloskopu_ZefoOscV2_v9>(170);
    EXPECT_EQ(v9->PracaNaGazie.size(), 2u);
    EXPECT_EQ(v9->LTFT_B2.size(), 2u);
    EXPECT_EQ(v9->OproznianieWlaczone.size(), 2u);
    // Version 4 one byte short: the load has no validity either.
    const auto v4 = ReadWithCutRecord<TStrukturaPlikuOscyloskopu_ZefoOscV2_v4>(64);
    EXPECT_EQ(v4->PracaNaGazie.size(), 2u);
    EXPECT_EQ(v4->Obciazenie.size(), 2u);
    // Version 14 cut inside version 9's part: no sample.
    const auto v14Early = ReadWithCutRecord<TStrukturaPlikuOscyloskopu_ZefoOscV2_v14>(170);
    EXPECT_EQ(v14Early->PracaNaGazie.size(), 2u);
    EXPECT_EQ(v14Early->VLM2_Odchylka.size(), 2u);
}

TEST(ZefoOscV2, RecordSizesOfEveryVersion)
{
    // Each size is the previous listed version's plus the bytes its new fields add; for example,
    // version 6 adds 81 to version 4's 65.
    EXPECT_EQ(TStrukturaPlikuOscyloskopu_ZefoOscV2_v2().RecordSize(), 64u);
    EXPECT_EQ(TStrukturaPlikuOscyloskopu_ZefoOscV2_v4().RecordSize(), 65u);
    EXPECT_EQ(TStrukturaPlikuOscyloskopu_ZefoOscV2_v6().RecordSize(), 146u);
    EXPECT_EQ(TStrukturaPlikuOscyloskopu_ZefoOscV2_v7().RecordSize(), 147u);
    EXPECT_EQ(TStrukturaPlikuOscyloskopu_ZefoOscV2_v8().RecordSize(), 163u);
    EXPECT_EQ(TStrukturaPlikuOscyloskopu_ZefoOscV2_v9().RecordSize(), 173u);
    EXPECT_EQ(TStrukturaPlikuOscyloskopu_ZefoOscV2_v10().RecordSize(), 181u);
    EXPECT_EQ(TStrukturaPlikuOscyloskopu_ZefoOscV2_v13().RecordSize(), 184u);
}

TEST(ZefoOscV2, Version14SamplesRoundTripThroughAFile)
{
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 recording;
    const NewestChannels channels(recording);
    recording.BeginRecording({});
    for (std::uint8_t value : {1, 2, 3}) {
        // Values 1, 2 and 3 fill every channel in turn through Add.
        channels.Add(value);
        recording.VLM2_STFT.Set(0, -0.125 * value); // a double field keeps any value
        recording.AppendRecord();
    }
    const QByteArray file = Saved(recording);
    // 527 + 3 × 185 = 1082.
    EXPECT_EQ(file.size(), 1082);

    const auto read = ReadBack<TStrukturaPlikuOscyloskopu_ZefoOscV2_v14>(file);
    const NewestChannels readChannels(*read);
    for (auto* v : readChannels.doubles)
        EXPECT_EQ(v->size(), 3u);
    for (auto* v : readChannels.bytes)
        EXPECT_EQ(v->ToBytes(), (std::vector<std::uint8_t> {1, 2, 3}));
    // CisnGazu, a scaled field, still reads back 1, 2 and 3 exactly.
    EXPECT_EQ(read->CisnGazu.ToVector(), (std::vector<double> {1, 2, 3}));
    EXPECT_EQ(read->VLM2_STFT.ToVector(), (std::vector<double> {-0.125, -0.25, -0.375}));
    // The first record's OBD activity is 1, so OBD data is present.
    EXPECT_TRUE(read->HasObdData());
}

TEST(ZefoOscV2, ObdDataPresentOnlyWithActivityOne)
{
    // Builds a version-6 file of zero records, each with only its OBD activity byte, at offset
    // 113, set.
    const auto file = [](std::vector<std::uint8_t> activity) {
        QByteArray bytes(kHeader, '\0');
        for (std::uint8_t a : activity) {
            QByteArray record(146, '\0');
            record[113] = char(a);
            bytes += record;
        }
        return bytes;
    };
    // Activity 2 does not count; only a record with exactly 1 does.
    EXPECT_FALSE(ReadBack<TStrukturaPlikuOscyloskopu_ZefoOscV2_v6>(file({0, 2, 0}))->HasObdData());
    EXPECT_TRUE(ReadBack<TStrukturaPlikuOscyloskopu_ZefoOscV2_v6>(file({0, 1, 2}))->HasObdData());

    TSerializacjaDanych stream;
    // The records alone, without a header, are read one at a time. HasObdData follows the records
    // read so far, and ReadRecord fails once the stream is used up.
    stream.SetBytes(file({2, 1}).mid(kHeader));
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v6 v6;
    EXPECT_TRUE(v6.ReadRecord(stream));
    EXPECT_FALSE(v6.HasObdData());
    EXPECT_TRUE(v6.ReadRecord(stream));
    EXPECT_TRUE(v6.HasObdData());
    EXPECT_FALSE(v6.ReadRecord(stream));
}

TEST(ZefoOscV2, ByteMapTables)
{
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v4 s;
    s.ProgramVersion = 11;
    // Points j: Y decides the entry (half to even, held to 0..255), X x 10 the byte.
    const struct {
        double x, y;
    } points[] = {{1.0, 2.5}, {2.0, 3.5}, {0.25, 300.0}, {0.75, -3.0}, {25.6, 7.0}, {1.1, 8.0}, {1.2, 8.4}};
    // Every point first gets Y 100, so the unset points, with X 0, all land on entry 100 and leave
    // the checked entries alone.
    std::fill(s.PetrolMapY.begin(), s.PetrolMapY.end(), 100.0);
    for (std::size_t j = 0; j < std::size(points); ++j) {
        s.PetrolMapX[j] = points[j].x;
        s.PetrolMapY[j] = points[j].y;
    }
    TSerializacjaDanych stream;
    s.WriteHeader(stream);
    const QByteArray header = stream.GetBytes();
    ASSERT_EQ(header.size(), kHeader);
    const QByteArray petrol = header.mid(15, 256);
    // Point (1.0, 2.5): 2.5 rounds to the even entry 2, whose byte is 1.0 × 10 = 10.
    EXPECT_EQ(petrol[2], 10);
    EXPECT_EQ(petrol[4], 20);
    // Point (0.25, 300): 300 is held to entry 255, and 2.5 tenths rounds to the even 2.
    EXPECT_EQ(std::uint8_t(petrol[255]), 2);
    // Point (0.75, -3): held to entry 0, and 7.5 tenths rounds to the even 8.
    EXPECT_EQ(petrol[0], 8);
    EXPECT_EQ(std::uint8_t(petrol[7]), 255); // 25.6 held at 25.5
    EXPECT_EQ(petrol[8], 12);                // the later point with the same entry wins
    // The gas table, never set, is all zero.
    EXPECT_EQ(header.mid(271), QByteArray(256, '\0'));

    // Every byte of a table reads back and is written again unchanged.
    QByteArray table;
    for (int b = 0; b < 256; ++b)
        table += char(b);
    stream.SetBytes(HeaderStart("ZefoOscV2", 4, 11) + table + table);
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v4 read;
    // Set as on the writer, so the rewritten header start carries the same program version 11 as
    // HeaderStart.
    read.ProgramVersion = 11;
    read.ReadHeader(stream);
    // Byte 3 reads as X 0.3, and entry 200 as Y 200.
    EXPECT_DOUBLE_EQ(read.PetrolMapX[3], 0.3);
    EXPECT_EQ(read.GasMapY[200], 200.0);
    TSerializacjaDanych again;
    read.WriteHeader(again);
    EXPECT_EQ(again.GetBytes(), stream.GetBytes());
}

TEST(ZefoOscV2, DoubleMapTablesOfVersion2)
{
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v2 s;
    for (std::size_t k = 0; k < 256; ++k) {
        // X is k/10 except for multiples of 3, left 0; Y is 2 + k except for multiples of 5, set
        // to 0.01.
        s.GasMapX[k] = k % 3 ? double(k) / 10.0 : 0.0;
        s.GasMapY[k] = k % 5 ? 2.0 + double(k) : 0.01;
    }
    TSerializacjaDanych stream;
    s.WriteHeader(stream);
    ASSERT_EQ(stream.GetSize(), kV2Header);
    stream.SetPosition(0);
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v2 read;
    read.ReadHeader(stream);
    // A slot with zero X reads its Y as 0, and one with Y 0.01 reads its X as 0. Slot 5 (0.5,
    // 0.01) reads (0, 0.01), slot 3 (0, 5) reads (0, 0), and slot 7 reads (0.7, 9) unchanged.
    for (std::size_t k = 0; k < 256; ++k) {
        const bool filled = k % 3 && k % 5;
        EXPECT_EQ(read.GasMapX[k], filled ? double(k) / 10.0 : 0.0) << k;
        EXPECT_EQ(read.GasMapY[k], k % 3 ? s.GasMapY[k] : 0.0) << k;
    }
    // The petrol tables, never set, read back as zeros.
    EXPECT_EQ(read.PetrolMapX, std::vector<double>(256, 0.0));

    s.PetrolMapX[0] = 25.6; // slot 256 lies past the table
    EXPECT_THROW(s.WriteHeader(stream), std::out_of_range);
}

TEST(ZefoOscV2, RecordingLifeCycle)
{
    QTemporaryDir dir;
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 recording;
    const NewestChannels channels(recording);
    const auto append = [&](std::uint8_t value) {
        channels.Add(value);
        recording.AppendRecord();
    };
    const auto samples = [](const QByteArray& file) {
        return ReadBack<TStrukturaPlikuOscyloskopu_ZefoOscV2_v14>(file)->PracaNaGazie.ToVector();
    };

    recording.BeginRecording({});
    append(1);
    recording.BeginRecording({}); // neither a second header nor a lost record
    append(2);
    recording.AppendRecord();     // nothing to append
    // The stream holds the header plus the two records only.
    EXPECT_EQ(recording.Stream.GetSize(), kHeader + 2 * 185);

    // A save that fails keeps the recording, which goes on at its end.
    EXPECT_THROW(recording.SaveToFile(dir.filePath("missing/rec.osc")), std::exception);
    // The recording goes on after the throw, appending to the same stream.
    append(3);
    const QString readOnly = dir.filePath("read-only.osc");
    WriteAll(readOnly, "old");
    QFile::setPermissions(readOnly, QFile::ReadOwner);
    if (!QFileInfo(readOnly).isWritable()) { // root may write anyway
        EXPECT_FALSE(recording.SaveToFile(readOnly));
        EXPECT_EQ(ReadAll(readOnly), "old");
    }
    append(4);
    // The map vectors must hold 256 points; the refusal touches nothing.
    recording.GasMapX.pop_back();
    EXPECT_THROW(recording.SaveToFile(dir.filePath("a.osc")), std::runtime_error);
    recording.GasMapX.push_back(0.0);
    append(5);

    const QString first = dir.filePath("first.osc");
    ASSERT_TRUE(recording.SaveToFile(first));
    // All five samples reach the first file despite the three failed saves.
    EXPECT_EQ(samples(ReadAll(first)), (std::vector<double> {1, 2, 3, 4, 5}));

    // After a successful save the recording starts again, empty.
    append(6);
    const QString second = dir.filePath("second.osc");
    ASSERT_TRUE(recording.SaveToFile(second));
    EXPECT_EQ(samples(ReadAll(second)), (std::vector<double> {6}));
}

TEST(ZefoOscV2, ASampleSomeChannelLacksIsDroppedAloneAndTheRecordingGoesOn)
{
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 recording;
    const NewestChannels channels(recording);
    recording.BeginRecording({});
    channels.Add(1);
    recording.AppendRecord();

    channels.Add(2);
    // Emptying one channel makes the sample incomplete.
    recording.VLM2_OdchylkaPoprawna.clear();
    recording.AppendRecord();
    // Only the first record was written; the incomplete sample was dropped and every channel
    // cleared.
    EXPECT_EQ(recording.Stream.GetSize(), kHeader + 185);
    for (auto* v : channels.doubles)
        EXPECT_TRUE(v->empty());
    for (auto* v : channels.bytes)
        EXPECT_TRUE(v->empty());

    TSerializacjaDanych direct;
    channels.Add(3);
    recording.VLM2_OdchylkaPoprawna.clear();
    // Writing sample 0 directly while a channel lacks it throws out_of_range.
    EXPECT_THROW(recording.WriteRecord(direct, 0), std::out_of_range);
    EXPECT_EQ(direct.GetSize(), 0); // no part of a record written
    // Index 1 lies past the held samples, and that returns false instead of throwing.
    EXPECT_FALSE(recording.WriteRecord(direct, 1));
    recording.AppendRecord(); // drops sample 3 as well

    channels.Add(4);
    recording.AppendRecord();
    const QByteArray file = Saved(recording);
    // Only samples 1 and 4 survive.
    EXPECT_EQ(ReadBack<TStrukturaPlikuOscyloskopu_ZefoOscV2_v14>(file)->PracaNaGazie.ToVector(),
              (std::vector<double> {1, 4}));
}
