// Channels keep decoded samples in the file's width, in place in a mapped file
// or copied, and scale them when read. Every value read must equal what the
// field's bytes say, worked out here straight from the bytes.

#include "RecordingsTestSupport.h"

#include "ChannelSamples.h"
#include "CzytnikPlikuOscyloskopu.h"
#include "FileImage.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"
#include "StrukturaPlikuOscyloskopu_v1.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <random>

using namespace rectest;
using zefo::recordings::ChannelSamples;
using zefo::recordings::FieldType;
using zefo::recordings::RecordField;

namespace {

// The value of a field, from its little-endian bytes.
double ExpectedValue(FieldType type, double scale, const std::uint8_t* bytes)
{
    // The raw integer is rebuilt from the bytes alone, highest byte first, so byte 0 ends lowest:
    // for the bytes 34 12 of a UInt16, raw is 0x1234.
    std::uint64_t raw = 0;
    for (std::size_t i = zefo::recordings::FieldSize(type); i-- > 0;)
        raw = raw << 8 | bytes[i];
    // Int8 is sign-extended from byte 0, and a double takes its bits unscaled. Every other type
    // falls through to raw times scale, read from as many bytes as FieldSize gives.
    switch (type) {
    case FieldType::Int8:
        return static_cast<double>(static_cast<std::int8_t>(bytes[0])) * scale;
    case FieldType::Double:
        return std::bit_cast<double>(raw);
    case FieldType::UInt8:
    case FieldType::UInt16:
    case FieldType::UInt32:
    case FieldType::TruncatedUInt8:
    case FieldType::Byte:
        break;
    }
    return static_cast<double>(raw) * scale;
}

// Equal to the bit, so a NaN of a double field counts as read right.
::testing::AssertionResult SameValue(double read, double expected)
{
    // Bit patterns are compared, so a NaN from random double bytes matches only if its exact bits
    // survive; 0.0 and −0.0 differ here.
    if (std::bit_cast<std::uint64_t>(read) == std::bit_cast<std::uint64_t>(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << read << " instead of " << expected;
}

QByteArray RandomBytes(std::size_t count, std::uint32_t seed)
{
    // A fixed seed gives every run the same bytes, so a failure repeats.
    std::mt19937 random(seed);
    QByteArray bytes(static_cast<qsizetype>(count), '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// The pointer stays valid only while the array lives unchanged.
const std::uint8_t* BytesOf(const QByteArray& bytes) { return reinterpret_cast<const std::uint8_t*>(bytes.constData()); }

struct FieldCase {
    FieldType type;
    double scale;
};

// Two scales per multi-byte integer type show that the scale is applied; the other types are read
// at scale 1.
constexpr FieldCase kFieldCases[] = {
    {FieldType::UInt8, 1.0},  {FieldType::UInt16, 0.01},         {FieldType::UInt16, 100.0},
    {FieldType::UInt32, 0.1}, {FieldType::UInt32, 0.001},        {FieldType::Int8, 1.0},
    {FieldType::Double, 1.0}, {FieldType::TruncatedUInt8, 1.0}, {FieldType::Byte, 1.0},
};

} // namespace

// Records of 13 bytes with the field at byte 3; read in place, copied in two
// blocks, and widened by a sample appended after them.
TEST(ChannelSamples, EveryFieldTypeReadsItsBytesInPlaceCopiedAndWidened)
{
    // Offset 3 in 13-byte records leaves every multi-byte field unaligned, so reading must not
    // depend on alignment.
    constexpr std::size_t kStride = 13;
    constexpr std::size_t kOffset = 3;
    constexpr std::size_t kRecords = 300;
    const QByteArray records = RandomBytes(kStride * kRecords, 7);
    // A channel keeps what it reads in place alive; a buffer of the test's own needs no keeper.
    const std::shared_ptr<const zefo::recordings::FileImage> image;

    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(c.type) << " scale " << c.scale);
        const std::uint8_t* first = BytesOf(records) + kOffset;
        ChannelSamples inPlace;
        // With an empty image as keeper, the channel reads the test's buffer directly, so records
        // must outlive it, as they do here.
        inPlace.ReferDecoded(image, c.type, c.scale, first, kStride, kRecords);
        ChannelSamples copied;
        copied.AppendDecoded(c.type, c.scale, first, kStride, 100);
        // The second block starts 100 strides on, and together the two must read like one block.
        copied.AppendDecoded(c.type, c.scale, first + 100 * kStride, kStride, kRecords - 100);
        ChannelSamples widened;
        widened.ReferDecoded(image, c.type, c.scale, first, kStride, kRecords);
        // Appending a double to a channel read in place must keep the earlier samples as they
        // were.
        widened.push_back(-1.5);

        ASSERT_EQ(inPlace.size(), kRecords);
        ASSERT_EQ(copied.size(), kRecords);
        ASSERT_EQ(widened.size(), kRecords + 1);
        // The vector is taken once and checked at every index alongside the channels.
        const std::vector<double> all = inPlace.ToVector();
        for (std::size_t r = 0; r < kRecords; ++r) {
            const double expected = ExpectedValue(c.type, c.scale, first + r * kStride);
            EXPECT_TRUE(SameValue(inPlace[r], expected)) << r;
            EXPECT_TRUE(SameValue(copied.at(r), expected)) << r;
            EXPECT_TRUE(SameValue(widened[r], expected)) << r;
            EXPECT_TRUE(SameValue(all[r], expected)) << r;
        }
        EXPECT_EQ(widened[kRecords], -1.5);
        // at throws std::out_of_range one past the end; operator[] is used only within range.
        EXPECT_THROW(static_cast<void>(copied.at(kRecords)), std::out_of_range);
    }
}

TEST(ChannelSamples, AppendedDoublesStayAsGivenAndDecodedSamplesFollowThem)
{
    // Read little-endian, these bytes give 0x1234, which is scaled by 0.01.
    const QByteArray record = QByteArray::fromHex("3412");
    ChannelSamples channel;
    channel.push_back(12.35);
    channel.AppendDecoded(FieldType::UInt16, 0.01, BytesOf(record), 2, 1);
    // The double pushed first stays as given until Set replaces it, and the decoded sample follows
    // it.
    channel.Set(0, 1.5);
    EXPECT_EQ(channel.ToVector(), (std::vector<double> {1.5, 0x1234 * 0.01}));

    const QByteArray bytes = QByteArray::fromHex("00017f80ff");
    ChannelSamples byteChannel;
    byteChannel.AppendDecoded(FieldType::Byte, 1.0, BytesOf(bytes), 1, 5);
    // Byte samples come back as their raw bytes, 0x80 and 0xff included.
    EXPECT_EQ(byteChannel.ToBytes(), (std::vector<std::uint8_t> {0, 1, 0x7f, 0x80, 0xff}));
    byteChannel.push_back(300.0);
    // A pushed value above 255 comes back as 255 from ToBytes.
    EXPECT_EQ(byteChannel.ToBytes().back(), 255);
    byteChannel.clear();
    EXPECT_TRUE(byteChannel.empty());
}

namespace {

// One file class: its header, a structure of it, its record's fields.
struct VersionCase {
    const char* name;
    QByteArray header;
    std::function<std::unique_ptr<TStrukturaPlikuOscyloskopu>()> create;
    std::function<const std::vector<RecordField>&(const TStrukturaPlikuOscyloskopu&)> fields;
    std::function<bool(TStrukturaPlikuOscyloskopu&, TSerializacjaDanych&)> readRecord;
};

// The three functions cast a base structure back to T; the dynamic_cast to a reference throws
// std::bad_cast if a structure of another class is passed.
template <class T> VersionCase Case(const char* name, QByteArray header)
{
    return {name, std::move(header), [] { return std::make_unique<T>(); },
            [](const TStrukturaPlikuOscyloskopu& s) -> const std::vector<RecordField>& {
                return dynamic_cast<const T&>(s).RecordFields();
            },
            [](TStrukturaPlikuOscyloskopu& s, TSerializacjaDanych& stream) {
                return dynamic_cast<T&>(s).ReadRecord(stream);
            }};
}

template <class T> QByteArray WrittenHeader()
{
    // A default structure writes its own header, so the newer classes need no hand-made bytes.
    T structure;
    TSerializacjaDanych stream;
    structure.WriteHeader(stream);
    return stream.GetBytes();
}

// Version 10 gets only the header start; later versions also pass 13, and from 13 on, 4096 zero
// bytes follow.
QByteArray OlderHeader(std::uint16_t version)
{
    if (version == 10)
        return HeaderStart("Z417Osc", version);
    const QByteArray maps = version >= 13 ? QByteArray(4096, '\0') : QByteArray();
    return HeaderStart("Z417Osc", version, 13) + maps;
}

std::vector<VersionCase> EveryVersion()
{
    return {
        Case<TStrukturaPlikuOscyloskopu_v1_10>("Z417Osc 10", OlderHeader(10)),
        Case<TStrukturaPlikuOscyloskopu_v1_11>("Z417Osc 11", OlderHeader(11)),
        Case<TStrukturaPlikuOscyloskopu_v1_13>("Z417Osc 13", OlderHeader(13)),
        Case<TStrukturaPlikuOscyloskopu_v1_14>("Z417Osc 14", OlderHeader(14)),
        Case<TStrukturaPlikuOscyloskopu_v1_15>("Z417Osc 15", OlderHeader(15)),
        Case<TStrukturaPlikuOscyloskopu_ZefoOscV2_v2>("v2", WrittenHeader<TStrukturaPlikuOscyloskopu_ZefoOscV2_v2>()),
        Case<TStrukturaPlikuOscyloskopu_ZefoOscV2_v4>("v4", WrittenHeader<TStrukturaPlikuOscyloskopu_ZefoOscV2_v4>()),
        Case<TStrukturaPlikuOscyloskopu_ZefoOscV2_v5>("v5", WrittenHeader<TStrukturaPlikuOscyloskopu_ZefoOscV2_v5>()),
        Case<TStrukturaPlikuOscyloskopu_ZefoOscV2_v6>("v6", WrittenHeader<TStrukturaPlikuOscyloskopu_ZefoOscV2_v6>()),
        Case<TStrukturaPlikuOscyloskopu_ZefoOscV2_v7>("v7", WrittenHeader<TStrukturaPlikuOscyloskopu_ZefoOscV2_v7>()),
        Case<TStrukturaPlikuOscyloskopu_ZefoOscV2_v8>("v8", WrittenHeader<TStrukturaPlikuOscyloskopu_ZefoOscV2_v8>()),
        Case<TStrukturaPlikuOscyloskopu_ZefoOscV2_v9>("v9", WrittenHeader<TStrukturaPlikuOscyloskopu_ZefoOscV2_v9>()),
        Case<TStrukturaPlikuOscyloskopu_ZefoOscV2_v10>("v10",
                                                       WrittenHeader<TStrukturaPlikuOscyloskopu_ZefoOscV2_v10>()),
        Case<TStrukturaPlikuOscyloskopu_ZefoOscV2_v11>("v11",
                                                       WrittenHeader<TStrukturaPlikuOscyloskopu_ZefoOscV2_v11>()),
        Case<TStrukturaPlikuOscyloskopu_ZefoOscV2_v12>("v12",
                                                       WrittenHeader<TStrukturaPlikuOscyloskopu_ZefoOscV2_v12>()),
        Case<TStrukturaPlikuOscyloskopu_ZefoOscV2_v13>("v13",
                                                       WrittenHeader<TStrukturaPlikuOscyloskopu_ZefoOscV2_v13>()),
        Case<TStrukturaPlikuOscyloskopu_ZefoOscV2_v14>("v14",
                                                       WrittenHeader<TStrukturaPlikuOscyloskopu_ZefoOscV2_v14>()),
    };
}

// Every channel of `read` against the fields of `records`, one record after
// another: `count` whole records, then what a record cut short kept. Gives
// each channel's length.
std::vector<std::size_t> ExpectRecordsRead(const VersionCase& version, const TStrukturaPlikuOscyloskopu& read,
                                           const QByteArray& records, std::size_t count, const char* path)
{
    SCOPED_TRACE(::testing::Message() << version.name << ", " << path);
    const std::vector<RecordField>& fields = version.fields(read);
    // Fields are packed back to back in the order listed, so the record size is the sum of their
    // sizes and offset marks where each field starts.
    std::size_t recordSize = 0;
    for (const RecordField& field : fields)
        recordSize += zefo::recordings::FieldSize(field.type);
    std::vector<std::size_t> lengths;
    std::size_t offset = 0;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const RecordField& field = fields[f];
        const std::size_t size = zefo::recordings::FieldSize(field.type);
        const std::size_t length = field.values->size();
        // The cut record adds a sample only of a field it holds whole.
        const bool inCutRecord = count * recordSize + offset + size <= static_cast<std::size_t>(records.size());
        // A field whole in the cut record may add a sample or not; one cut through must not.
        EXPECT_TRUE(length == count || (length == count + 1 && inCutRecord)) << "field " << f << ": " << length;
        // The sample past count, if any, is checked against the bytes of the cut record.
        for (std::size_t r = 0; r < std::min(length, count + 1); ++r) {
            const std::uint8_t* bytes = BytesOf(records) + r * recordSize + offset;
            EXPECT_TRUE(SameValue((*field.values)[r], ExpectedValue(field.type, field.scale, bytes)))
                << "field " << f << ", record " << r;
        }
        lengths.push_back(length);
        offset += size;
    }
    // The lengths let the three reading paths be compared with each other.
    return lengths;
}

} // namespace

// Random records, the last one cut short (half-way, and two bytes short, where
// newer versions keep the parts shown through a validity the record holds),
// in a file of every version: opened from disk (read in place), read from
// memory (copied) and record by record.
TEST(ChannelSamples, EveryChannelOfEveryFileVersionReadsWhatItsBytesSay)
{
    constexpr std::size_t kRecords = 41;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::uint32_t seed = 1;
    for (const VersionCase& version : EveryVersion()) {
        // An empty structure gives the record layout before any byte is read.
        const auto empty = version.create();
        std::size_t recordSize = 0;
        for (const RecordField& field : version.fields(*empty))
            recordSize += zefo::recordings::FieldSize(field.type);
        // The last record is cut halfway, and again two bytes short.
        for (const std::size_t cut : {recordSize / 2, recordSize - 2}) {
            SCOPED_TRACE(::testing::Message() << "cut after " << cut);
            // ++seed gives each version and cut its own bytes.
            const QByteArray records = RandomBytes(recordSize * kRecords + cut, ++seed);
            const QByteArray file = version.header + records;
            const QString path =
                dir.filePath(QString::fromLatin1(version.name) + QString::number(cut) + QStringLiteral(".osc"));
            WriteAll(path, file);

            TCzytnikPlikuOscyloskopu opener;
            // Opened from disk, the samples are read in place from the mapped file.
            ASSERT_TRUE(opener.Open(path)) << version.name;
            const auto opened = ExpectRecordsRead(version, *opener.GetStructure(), records, kRecords, "opened");

            TSerializacjaDanych memory;
            memory.SetBytes(file);
            const auto fromMemory = version.create();
            // From memory, Read parses the header and the records, copying samples.
            fromMemory->Read(memory);
            EXPECT_EQ(ExpectRecordsRead(version, *fromMemory, records, kRecords, "from memory"), opened)
                << version.name;

            // This path gets the records without a header, and reading must stop at the cut record
            // after exactly kRecords steps.
            TSerializacjaDanych recordByRecord;
            recordByRecord.SetBytes(records);
            const auto stepped = version.create();
            std::size_t steps = 0;
            while (version.readRecord(*stepped, recordByRecord))
                ++steps;
            EXPECT_EQ(steps, kRecords);
            // The lengths must equal those read from disk, so all three paths treat the cut record
            // alike.
            EXPECT_EQ(ExpectRecordsRead(version, *stepped, records, kRecords, "record by record"), opened)
                << version.name;
        }
    }
}

// The opener's structure reads the mapped file; it stays readable after the
// file is removed and the opener has handed it on.
TEST(ChannelSamples, AnOpenedRecordingOutlivesItsFileName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gone.osc"));
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 recording;
    const NewestChannels channels(recording);
    recording.BeginRecording({});
    for (std::uint8_t value : {4, 5}) {
        // Each value is added to the channels and appended as a record, so both channels read back
        // 4, then 5.
        channels.Add(value);
        recording.AppendRecord();
    }
    ASSERT_TRUE(recording.SaveToFile(path));

    TCzytnikPlikuOscyloskopu opener;
    ASSERT_TRUE(opener.Open(path));
    // The file is removed after Open, yet the structure handed out must still read.
    ASSERT_TRUE(QFile::remove(path));
    const auto& read = dynamic_cast<const TStrukturaPlikuOscyloskopu_ZefoOscV2_v14&>(*opener.GetStructure());
    EXPECT_EQ(read.RPM.ToVector(), (std::vector<double> {4, 5}));
    // VLM2 is read through ToBytes as a byte channel, while RPM is read as doubles.
    EXPECT_EQ(read.VLM2_OczekiwanieNaRozgrzanieSilnika.ToBytes(), (std::vector<std::uint8_t> {4, 5}));
}
