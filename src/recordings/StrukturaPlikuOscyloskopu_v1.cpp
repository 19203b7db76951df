/*
 * Builds the read-only Z417Osc layouts. v1_10 declares the first ten fields, and each later
 * constructor adds to the same RecordLayout, so fields sit in version order. Headers grow because
 * each ReadHeader first calls its parent's.
 */
#include "StrukturaPlikuOscyloskopu_v1.h"

#include "OscilloscopeFileFields.h"

using zefo::recordings::FieldType;

namespace {

using zefo::osc::kMagicWidth;

using zefo::osc::ReadUInt16;

} // namespace

TStrukturaPlikuOscyloskopu_v1_10::TStrukturaPlikuOscyloskopu_v1_10()
{
    Magic = QString::fromLatin1(kMagic);
    layout_.AddPart(
        {
            {FieldType::UInt8, PracaNaGazie},
            {FieldType::UInt16, RPM, 100.0},
            {FieldType::UInt16, CisnGazu, 0.01},
            {FieldType::UInt16, CisnMAP, 0.01},
            {FieldType::UInt16, Lambda1, 0.01},
            {FieldType::UInt16, Zasilanie, 0.01},
            {FieldType::UInt16, CzasBenz1, 0.1},
            {FieldType::UInt32, CzasGaz1, 0.001},
            {FieldType::Int8, TempGazu},
            {FieldType::Int8, TempReduktora},
        },
        Reserve());
}

void TStrukturaPlikuOscyloskopu_v1_10::Read(TSerializacjaDanych& stream)
{
    ReadHeader(stream);
    // Unlike ZefoOscV2, no hook follows the read. The image is non-empty only inside ReadImage.
    layout_.ReadAll(stream, ImageBeingRead());
}

void TStrukturaPlikuOscyloskopu_v1_10::ReadHeader(TSerializacjaDanych& stream)
{
    stream.ReadShortString(kMagicWidth); // the opener has compared it already
    VersionRead = ReadUInt16(stream);
}

TStrukturaPlikuOscyloskopu_v1_11::TStrukturaPlikuOscyloskopu_v1_11()
{
    Layout().AddPart({{FieldType::UInt16, Lambda2, 0.01}}, Reserve());
}

void TStrukturaPlikuOscyloskopu_v1_11::ReadHeader(TSerializacjaDanych& stream)
{
    TStrukturaPlikuOscyloskopu_v1_10::ReadHeader(stream);
    ProgramVersionRead = ReadUInt16(stream);
}

void TStrukturaPlikuOscyloskopu_v1_13::ReadHeader(TSerializacjaDanych& stream)
{
    TStrukturaPlikuOscyloskopu_v1_11::ReadHeader(stream);
    // The maps follow the program version and are read as double tables.
    zefo::recordings::ReadDoubleTable(stream, {PetrolMapX, PetrolMapY});
    zefo::recordings::ReadDoubleTable(stream, {GasMapX, GasMapY});
}

TStrukturaPlikuOscyloskopu_v1_15::TStrukturaPlikuOscyloskopu_v1_15()
{
    // Runs after v1_10's constructor has registered RPM with a scale of 100.0, so the existing
    // field is rescaled rather than added again.
    Layout().Rescale(RPM, 1.0);
    Layout().AddPart({{FieldType::UInt8, PodgrzewanieWlaczone}}, Reserve());
}
