/*
 * Checks reading of Z417Osc files into the v1 structures, versions 10 to 15, through ReadBack. The
 * cases cover the 19-byte version-10 record, the two-byte lambda added from version 11, the byte
 * added in version 15, how the engine speed is scaled, the 4096-byte map block from version 13,
 * and cut records. They also check that these structures are never saved.
 */
#include "RecordingsTestSupport.h"

#include "StrukturaPlikuOscyloskopu_v1.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace rectest;

namespace {

// A 19-byte record: RPM raw 30, gas time all bits set, gas temperature 0xFF.
QByteArray Version10Record()
{
    return QByteArray::fromHex("01" "1e00" "0000" "0000" "0000" "0000" "0000" "ffffffff" "ff" "05");
}

// Two tables of 256 eight-byte doubles, petrol first and gas from offset 2048, behind a header
// with program version 13.
QByteArray MapHeader(std::uint16_t version)
{
    QByteArray maps(4096, '\0');
    const double petrol[] = {0.01, 0.02};
    std::memcpy(maps.data() + 0, &petrol[0], 8);           // slot 0: 0.01 is empty
    std::memcpy(maps.data() + 255 * 8, &petrol[1], 8);     // slot 255: 0.02
    std::memcpy(maps.data() + 2048 + 3 * 8, &petrol[1], 8); // gas slot 3
    return HeaderStart("Z417Osc", version, 13) + maps;
}

} // namespace

TEST(Z417Osc, EngineSpeedScaleAndRawPatternsOfEachVersion)
{
    const QByteArray lambda2 = QByteArray::fromHex("6400");
    const auto v10 = ReadBack<TStrukturaPlikuOscyloskopu_v1_10>(HeaderStart("Z417Osc", 10) + Version10Record());
    const auto v11 = ReadBack<TStrukturaPlikuOscyloskopu_v1_11>(HeaderStart("Z417Osc", 11, 9) + Version10Record()
                                                                + lambda2);
    const auto v14 = ReadBack<TStrukturaPlikuOscyloskopu_v1_14>(MapHeader(14) + Version10Record() + lambda2);
    const auto v15 = ReadBack<TStrukturaPlikuOscyloskopu_v1_15>(MapHeader(15) + Version10Record() + lambda2
                                                                + QByteArray(1, '\x01'));
    // Raw speed 30 reads as 3000 in versions 10 to 14, multiplied by 100, and as 30 in version 15.
    EXPECT_EQ(v10->RPM.at(0), 3000.0);
    EXPECT_EQ(v11->RPM.at(0), 3000.0);
    EXPECT_EQ(v14->RPM.at(0), 3000.0);
    EXPECT_EQ(v15->RPM.at(0), 30.0);
    // A gas time with all bits set, 4294967295, is divided by 1000.
    EXPECT_DOUBLE_EQ(v10->CzasGaz1.at(0), 4294967.295);
    // The gas temperature byte 0xFF reads as signed, giving -1.
    EXPECT_EQ(v10->TempGazu.at(0), -1.0);
    EXPECT_EQ(v10->TempReduktora.at(0), 5.0);
    // Raw lambda 0x0064 = 100 reads as 1.0.
    EXPECT_DOUBLE_EQ(v14->Lambda2.at(0), 1.0);
    EXPECT_EQ(v15->PodgrzewanieWlaczone.ToVector(), std::vector<double> {1.0});
    EXPECT_EQ(v10->VersionRead, 10.0);
    EXPECT_EQ(v11->ProgramVersionRead, 9.0);
    EXPECT_EQ(v14->ProgramVersionRead, 13.0);
}

TEST(Z417Osc, HeaderOnlyAndCutRecords)
{
    const auto empty = ReadBack<TStrukturaPlikuOscyloskopu_v1_10>(HeaderStart("Z417Osc", 10));
    EXPECT_TRUE(empty->PracaNaGazie.empty());
    EXPECT_TRUE(empty->TempReduktora.empty());
    EXPECT_EQ(empty->VersionRead, 10.0);

    const QByteArray records = (Version10Record() + QByteArray::fromHex("6400")).repeated(3);
    // A cut last record gives no sample at all, so every channel stays as long
    // as the others.
    for (const int extra : {0, 2, 19, 20}) {
        const auto v11 = ReadBack<TStrukturaPlikuOscyloskopu_v1_11>(HeaderStart("Z417Osc", 11, 11) + records
                                                                    + QByteArray(extra, '\x07'));
        EXPECT_EQ(v11->PracaNaGazie.size(), 3u) << extra;
        EXPECT_EQ(v11->Lambda2.size(), 3u) << extra;
    }
}

TEST(Z417Osc, MapTablesFromVersion13)
{
    const auto v13 = ReadBack<TStrukturaPlikuOscyloskopu_v1_13>(MapHeader(13));
    // X reads as slot / 10 where the slot holds a value: slot 255 gives 25.5 and gas slot 3 gives
    // 0.3, while gas slot 4, left zero, gives 0.
    EXPECT_EQ(v13->PetrolMapX[0], 0.0);
    EXPECT_EQ(v13->PetrolMapY[0], 0.01);
    EXPECT_EQ(v13->PetrolMapX[255], 25.5);
    EXPECT_EQ(v13->GasMapX[3], 0.3);
    EXPECT_EQ(v13->GasMapX[4], 0.0);
    EXPECT_TRUE(v13->RPM.empty());

    TSerializacjaDanych cut;
    // A header cut before its map block ends makes Read throw rather than return part of the
    // tables.
    cut.SetBytes(MapHeader(13).left(4110));
    TStrukturaPlikuOscyloskopu_v1_13 structure;
    EXPECT_THROW(structure.Read(cut), std::exception);
}

TEST(Z417Osc, IsNeverSaved)
{
    QTemporaryDir dir;
    TStrukturaPlikuOscyloskopu_v1_15 structure;
    // SaveToFile refuses and creates no file at all.
    EXPECT_FALSE(structure.SaveToFile(dir.filePath("x.osc")));
    EXPECT_FALSE(QFile::exists(dir.filePath("x.osc")));
}
