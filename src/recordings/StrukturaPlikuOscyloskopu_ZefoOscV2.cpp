/*
 * Builds the ZefoOscV2 record layouts and the recording life cycle they share. Base constructors
 * run first, so each version's constructor appends its fields after its parent's, in version
 * order. For recording, a header goes into Stream, then AppendRecord encodes sample 0 of the
 * vectors into a scratch stream and copies it onto the image; SaveToFile rewrites the header,
 * saves and restarts. For reading, the header is parsed, records are decoded into the channels,
 * and OnSamplesRead is told the first new sample; v6 uses that to find OBD activity lazily.
 */
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"

#include "OscilloscopeFileFields.h"

#include <algorithm>

using zefo::recordings::FieldType;
using zefo::recordings::RecordField;

namespace {

using zefo::osc::kMagicWidth;
constexpr const char* kHeaderError = "error! TStrukturaPlikuOscyloskopu_ZefoOscV2_v2";

using zefo::osc::ReadUInt16;

void WriteUInt16(TSerializacjaDanych& stream, std::uint16_t value) { stream.WriteBuffer(&value, sizeof value); }

} // namespace

// --- version 2: the record's first 64 bytes and the recording life cycle ---

TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::TStrukturaPlikuOscyloskopu_ZefoOscV2_v2()
{
    Magic = QString::fromLatin1(kMagic);
    FormatVersion = 2.0;
    // Every injection-time field has a scale of 0.1 and differs only in width: UInt16 for the
    // eight petrol times, UInt32 for the eight gas times.
    const auto times = [](zefo::recordings::ChannelSamples& values, FieldType type) {
        return RecordField(type, values, 0.1);
    };
    // This list's order is the byte order of the record's first part: 1 + 5×2 + 8×2 + 8×4 + 2 + 2
    // + 1 = 64 bytes. Reordering it changes where every later field lies.
    AddRecordPart({
        {FieldType::UInt8, PracaNaGazie},
        {FieldType::UInt16, RPM},
        {FieldType::UInt16, CisnGazu, 0.01},
        {FieldType::UInt16, CisnMAP, 0.01},
        {FieldType::UInt16, Lambda1, 0.01},
        {FieldType::UInt16, Zasilanie, 0.01},
        times(CzasBenz1, FieldType::UInt16), times(CzasBenz2, FieldType::UInt16),
        times(CzasBenz3, FieldType::UInt16), times(CzasBenz4, FieldType::UInt16),
        times(CzasBenz5, FieldType::UInt16), times(CzasBenz6, FieldType::UInt16),
        times(CzasBenz7, FieldType::UInt16), times(CzasBenz8, FieldType::UInt16),
        times(CzasGaz1, FieldType::UInt32), times(CzasGaz2, FieldType::UInt32),
        times(CzasGaz3, FieldType::UInt32), times(CzasGaz4, FieldType::UInt32),
        times(CzasGaz5, FieldType::UInt32), times(CzasGaz6, FieldType::UInt32),
        times(CzasGaz7, FieldType::UInt32), times(CzasGaz8, FieldType::UInt32),
        {FieldType::Int8, TempGazu},
        {FieldType::Int8, TempReduktora},
        {FieldType::UInt16, Lambda2, 0.01},
        {FieldType::UInt8, PodgrzewanieWlaczone},
    });
}

std::uint16_t TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::ZefoProgramMajorVersion() { return ZEFO_VERSION_MAJOR; }

void TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::AddRecordPart(std::vector<RecordField> fields,
                                                            const zefo::recordings::ChannelSamples* validity)
{
    // The reserve is read as each part is added during construction, so a later change to
    // ReserveCount has no effect here. A negative count is clamped to 0.
    layout_.AddPart(std::move(fields), static_cast<std::size_t>(std::max(ReserveCount, 0)), validity);
}

void TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::Read(TSerializacjaDanych& stream)
{
    ReadHeader(stream);
    // Counted before ReadAll, so OnSamplesRead learns where the new samples begin even when the
    // channels already held some.
    const std::size_t first = layout_.SampleCount();
    // The image is set only while ReadImage runs; when Read is called on a plain stream, it is
    // empty.
    layout_.ReadAll(stream, ImageBeingRead());
    OnSamplesRead(first);
}

bool TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::ReadRecord(TSerializacjaDanych& stream)
{
    const std::size_t first = layout_.SampleCount();
    // A short tail leaves the channels untouched and skips the hook.
    if (!layout_.ReadOne(stream))
        return false;
    OnSamplesRead(first);
    return true;
}

bool TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::WriteRecord(TSerializacjaDanych& stream, unsigned index)
{
    // Only the first channel's length is checked here; a shorter channel further on makes Encode
    // throw.
    if (index >= PracaNaGazie.size())
        return false;
    // The whole record is encoded into a local buffer before anything is written, so a throw from
    // Encode leaves the stream unchanged.
    std::vector<std::uint8_t> record(layout_.Size());
    layout_.Encode(index, record.data());
    stream.WriteBuffer(record.data(), static_cast<std::int32_t>(record.size()));
    // Emptying the vectors after each record keeps the next sample at index 0, which is the index
    // AppendRecord passes.
    layout_.ClearSamples();
    return true;
}

void TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::WriteHeaderStart(TSerializacjaDanych& stream)
{
    stream.WriteShortString(Magic.toLatin1(), kMagicWidth);
    WriteUInt16(stream, static_cast<std::uint16_t>(FormatVersion));
    WriteUInt16(stream, ProgramVersion);
}

void TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::ReadHeaderStart(TSerializacjaDanych& stream)
{
    stream.ReadShortString(kMagicWidth); // the opener has compared it already
    VersionRead = ReadUInt16(stream);
    ProgramVersionRead = ReadUInt16(stream);
}

void TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::CheckMapSizes()
{
    zefo::recordings::CheckMapSizes(PetrolMap(), GasMap(), kHeaderError);
}

void TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::WriteHeader(TSerializacjaDanych& stream)
{
    // v4 repeats this sequence with byte tables; the order must match what ReadHeader reads.
    WriteHeaderStart(stream);
    CheckMapSizes();
    zefo::recordings::WriteDoubleTable(stream, PetrolMap());
    zefo::recordings::WriteDoubleTable(stream, GasMap());
}

void TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::ReadHeader(TSerializacjaDanych& stream)
{
    ReadHeaderStart(stream);
    zefo::recordings::ReadDoubleTable(stream, PetrolMap());
    zefo::recordings::ReadDoubleTable(stream, GasMap());
}

void TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::BeginRecording(const QString& tempFileName)
{
    // Only the first call writes a header; later calls leave the image and its samples alone.
    if (Started)
        return;
    TStrukturaPlikuOscyloskopu::BeginRecording(tempFileName);
    // The header goes at the start of Stream and leaves the position just after it, where the
    // first record lands.
    Stream.SetPosition(0);
    WriteHeader(Stream);
}

void TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::AppendRecord()
{
    // The record is put together apart from the image, so a sample that
    // cannot be recorded leaves no partial record behind.
    recordScratch_.Clear();
    try {
        if (!WriteRecord(recordScratch_, 0))
            return;
    } catch (...) {
        // Encode threw before WriteRecord reached its own ClearSamples, so the vectors are emptied
        // here and the next sample is again at index 0.
        layout_.ClearSamples();
        return;
    }
    const QByteArray record = recordScratch_.GetBytes();
    Stream.WriteBuffer(record.constData(), static_cast<std::int32_t>(record.size()));
}

void TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::MoveToEnd()
{
    // Needed because WriteHeader leaves the position just after the header; without this, the next
    // records would overwrite the first ones.
    Stream.SetPosition(static_cast<std::int32_t>(Stream.GetSize()));
}

bool TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::SaveToFile(const QString& fileName)
{
    bool saved = false;
    try {
        // Checked before the header is touched, so a refusal leaves the
        // image as it was.
        CheckMapSizes();
        Stream.SetPosition(0);
        WriteHeader(Stream);
        saved = Stream.SaveToFile(fileName);
    } catch (...) {
        MoveToEnd();
        throw;
    }
    if (!saved) {
        MoveToEnd();
        return false;
    }
    // Only a successful save discards the samples, by starting a fresh image with a new header.
    RestartRecording();
    return true;
}

void TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::RestartRecording()
{
    // Started stays true, so a later BeginRecording writes no second header.
    Stream.Clear();
    Stream.SetPosition(0);
    WriteHeader(Stream);
}

// --- versions 4 to 14: each appends its own fields ---

TStrukturaPlikuOscyloskopu_ZefoOscV2_v4::TStrukturaPlikuOscyloskopu_ZefoOscV2_v4()
{
    FormatVersion = 4.0;
    Magic = QString::fromLatin1(kMagic);
    AddRecordPart({{FieldType::UInt8, Obciazenie}});
}

void TStrukturaPlikuOscyloskopu_ZefoOscV2_v4::WriteHeader(TSerializacjaDanych& stream)
{
    WriteHeaderStart(stream);
    CheckMapSizes();
    zefo::recordings::WriteByteTable(stream, PetrolMap());
    zefo::recordings::WriteByteTable(stream, GasMap());
}

void TStrukturaPlikuOscyloskopu_ZefoOscV2_v4::ReadHeader(TSerializacjaDanych& stream)
{
    ReadHeaderStart(stream);
    zefo::recordings::ReadByteTable(stream, PetrolMap());
    zefo::recordings::ReadByteTable(stream, GasMap());
}

TStrukturaPlikuOscyloskopu_ZefoOscV2_v5::TStrukturaPlikuOscyloskopu_ZefoOscV2_v5()
{
    FormatVersion = 5.0;
    AddRecordPart({
        {FieldType::Double, OBD_IloscBledow},
        {FieldType::Double, OBD_STFT_B1},
        {FieldType::Double, OBD_LTFT_B1},
        {FieldType::Double, OBD_Obroty},
        {FieldType::Double, STFT_B1},
        {FieldType::Double, LTFT_B1},
    });
}

TStrukturaPlikuOscyloskopu_ZefoOscV2_v6::TStrukturaPlikuOscyloskopu_ZefoOscV2_v6()
{
    FormatVersion = 6.0;
    // OBD_Aktywnosc is given no type and takes RecordField's default; later parts use it as their
    // validity channel.
    AddRecordPart({
        {OBD_Aktywnosc},
        {FieldType::Double, OBD_STFT_B2},
        {FieldType::Double, OBD_LTFT_B2},
        {FieldType::Double, STFT_B2},
        {FieldType::Double, LTFT_B2},
    });
}

void TStrukturaPlikuOscyloskopu_ZefoOscV2_v6::OnSamplesRead(std::size_t first)
{
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v5::OnSamplesRead(first);
    const std::size_t end = OBD_Aktywnosc.size();
    // Once activity has been found, or nothing new was read, there is nothing to remember.
    if (obdDataPresent_ || first >= end)
        return;
    // A read that continues the last range extends it. For example, records read one by one (first
    // 0, then 1) leave the single range (0, 2).
    if (!samplesReadUnchecked_.empty() && samplesReadUnchecked_.back().second == first)
        samplesReadUnchecked_.back().second = end;
    else
        samplesReadUnchecked_.emplace_back(first, end);
}

bool TStrukturaPlikuOscyloskopu_ZefoOscV2_v6::HasObdData() const
{
    // Each pending range is scanned up to the first sample equal to 1.0; the size bound skips
    // indices the channel no longer holds.
    for (const auto& [first, end] : samplesReadUnchecked_)
        for (std::size_t i = first; i < end && i < OBD_Aktywnosc.size() && !obdDataPresent_; ++i)
            obdDataPresent_ = OBD_Aktywnosc[i] == 1.0;
    // Emptied even after a find, so no sample is scanned twice; the flag alone keeps the answer.
    samplesReadUnchecked_.clear();
    return obdDataPresent_;
}

TStrukturaPlikuOscyloskopu_ZefoOscV2_v7::TStrukturaPlikuOscyloskopu_ZefoOscV2_v7()
{
    FormatVersion = 7.0;
    // OBD_Aktywnosc is the validity channel of the closed-loop flag, as it is of v8's two
    // corrections.
    AddRecordPart({{FieldType::TruncatedUInt8, OBD_PetlaZamknieta}}, &OBD_Aktywnosc);
}

TStrukturaPlikuOscyloskopu_ZefoOscV2_v8::TStrukturaPlikuOscyloskopu_ZefoOscV2_v8()
{
    FormatVersion = 8.0;
    AddRecordPart({{FieldType::Double, OBD_KorekcjaWypadkowa_B1}, {FieldType::Double, OBD_KorekcjaWypadkowa_B2}},
                  &OBD_Aktywnosc);
}

TStrukturaPlikuOscyloskopu_ZefoOscV2_v9::TStrukturaPlikuOscyloskopu_ZefoOscV2_v9()
{
    FormatVersion = 9.0;
    // Adaptacja3D is added here and is the validity channel of the VLM2 parts that v10 to v14
    // append.
    AddRecordPart({{Adaptacja3D}, {FieldType::Double, VLM2_STFT}, {OproznianieWlaczone}});
}

TStrukturaPlikuOscyloskopu_ZefoOscV2_v10::TStrukturaPlikuOscyloskopu_ZefoOscV2_v10()
{
    FormatVersion = 10.0;
    AddRecordPart({{FieldType::Double, VLM2_Odchylka}}, &Adaptacja3D);
}

TStrukturaPlikuOscyloskopu_ZefoOscV2_v11::TStrukturaPlikuOscyloskopu_ZefoOscV2_v11()
{
    FormatVersion = 11.0;
    AddRecordPart({{VLM2_WymuszonaPracaNaBenzynie}}, &Adaptacja3D);
}

TStrukturaPlikuOscyloskopu_ZefoOscV2_v12::TStrukturaPlikuOscyloskopu_ZefoOscV2_v12()
{
    FormatVersion = 12.0;
    AddRecordPart({{VLM2_OdchylkaPoprawna}}, &Adaptacja3D);
}

TStrukturaPlikuOscyloskopu_ZefoOscV2_v13::TStrukturaPlikuOscyloskopu_ZefoOscV2_v13()
{
    FormatVersion = 13.0;
    AddRecordPart({{VLM2_wTrybieOpenLoop}}, &Adaptacja3D);
}

TStrukturaPlikuOscyloskopu_ZefoOscV2_v14::TStrukturaPlikuOscyloskopu_ZefoOscV2_v14()
{
    FormatVersion = 14.0;
    AddRecordPart({{VLM2_OczekiwanieNaRozgrzanieSilnika}}, &Adaptacja3D);
}
