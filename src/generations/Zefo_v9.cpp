/*
 * Builds generation 9 on generation 8. It adds injector codes 31 to 34, three more curve bitmaps
 * and the maximum injector index. PacketRows lengthens the available-curves reply to eight bytes
 * and adds the read of the maximum index. The curves handler first runs generation 8's decoding of
 * bytes 0 to 4, then stores bytes 5 to 7. The index handler stores the byte and tells the
 * generation-9 controller.
 */
#include "Zefo_v9.h"

#include "GenerationNumbers.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v9.h"
#include "PacketTable.h"
#include "VZParCodeTable.h"
#include "VirtualZefoHardParameter.h"
#include "WireRequests.h"

namespace {

using zefo::ParameterKind;
using zefo::request::Request;
using zefo::gen::kLead;


using zefo::gen::kInjectorType;
using zefo::gen::kMaxInjectorIndex;
using zefo::gen::kFirstAddedBitmap;
// Bytes 5 to 7 come after the five bitmaps decoded by generation 8.
constexpr std::size_t kFirstAddedBitmapByte = 5;
// Five bitmaps from generation 8 plus three added ones make this reply length.
constexpr int kV9CurveBitmaps = 8;

// The table is static, built once and appended after generation 8's rows.
const std::vector<zefo::ParameterRow>& Generation9Rows()
{
    static const std::vector<zefo::ParameterRow> rows = {
        {2106, "Par_Wtrysk_DostepneCharakterystykiWtr_40_47", ParameterKind::BitCodeWithoutNames, 0, 0, 0, {},
         {.count = 8}},
        {2107, "Par_Wtrysk_DostepneCharakterystykiWtr_48_55", ParameterKind::BitCodeWithoutNames, 0, 0, 0, {},
         {.count = 8}},
        {2108, "Par_Wtrysk_DostepneCharakterystykiWtr_56_63", ParameterKind::BitCodeWithoutNames, 0, 0, 0, {},
         {.count = 8}},
        {kMaxInjectorIndex, "Par_Wtrysk_MaxIndeksWtr", ParameterKind::Byte, 1, 0, 255},
    };
    return rows;
}

} // namespace

TZefo_v9::TZefo_v9(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile)
    : TZefo_v8(std::move(port), languageFile)
{
}

// The injector-type parameter is dereferenced without a check, so the base must have created it.
void TZefo_v9::CreateParameters()
{
    TZefo_v8::CreateParameters();
    SetGenerationNumber(kGeneration);
    // A code the list lacks shows no type (and is kept as the controller's).
    FindParameter<TVZPar_template1ByteCustomStringParam>(kInjectorType)->SetDefaultValue(-1.0);
    AddLiteralCodes<TVZPar_template1ByteCustomStringParam>(kInjectorType, {{31, 31.0, "MED GREEN"},
                                                                          {32, 32.0, "LOVATO KP"},
                                                                          {33, 33.0, "DYMCO"},
                                                                          {34, 34.0, "HANA 2000/2001 BLACK"}});
}

// Because CompleteReplyOf drops short replies, a reply below eight bytes now leaves all bitmaps
// undecoded, generation 8's included.
zefo::PacketRows TZefo_v9::PacketRows() const
{
    zefo::PacketRows rows = TZefo_v8::PacketRows();
    zefo::RowOf(rows, zefo::request::ReadAvailableCurves).replyLength = kV9CurveBitmaps;
    zefo::PutRow(rows, zefo::ReadPacket(zefo::request::ReadMaxInjectorIndex, 1,
                                        zefo::HandlerOf(&TZefo_v9::OnMaxInjectorIndexReply)));
    return rows;
}

void TZefo_v9::ExtendParameterRows(zefo::ParameterGroup group, zefo::ParameterRows& rows) const
{
    TZefo_v8::ExtendParameterRows(group, rows);
    if (group == zefo::ParameterGroup::MapsAndStates) {
        const std::vector<zefo::ParameterRow>& added = Generation9Rows();
        rows.insert(rows.end(), added.begin(), added.end());
    }
}

// Setting the generation-9 brand controller first makes generation 8's check skip its own.
void TZefo_v9::Initialize(zefo::DefinitionFactory* recogniser)
{
    if (!GetMarki())
        SetMarki(std::make_unique<TKontrolerMarkiZefo_v9>());
    TZefo_v8::Initialize(recogniser);
}

std::unique_ptr<TKontrolerZefo_v2> TZefo_v9::MakeKontroler() { return std::make_unique<TKontrolerZefo_v9>(); }

TKontrolerZefo_v9* TZefo_v9::GetKontrolerV9() const { return dynamic_cast<TKontrolerZefo_v9*>(GetKontrolerZefo()); }

void TZefo_v9::OnAvailableCurvesReply()
{
    TZefo_v8::OnAvailableCurvesReply();
    const Bytes data = CompleteReplyOf(zefo::request::ReadAvailableCurves);
    if (data.empty())
        return;
    zefo::layout::DecodeRows rows;
    // The three added bitmaps cover characteristics 40 to 63.
    for (std::size_t k = 0; k < 3; ++k)
        zefo::layout::BitsOf(rows, kFirstAddedBitmapByte + k, kFirstAddedBitmap + static_cast<unsigned>(k));
    zefo::layout::Store(*this, rows, data);
}

// Nothing happens when the reply is empty or the parameter is missing. Otherwise the byte is
// decoded before the controller is told, so it sees the new value.
void TZefo_v9::OnMaxInjectorIndexReply()
{
    const Bytes data = CompleteReplyOf(zefo::request::ReadMaxInjectorIndex);
    auto* const maximum = FindParameter<TVirtualZefoHardParameter>(kMaxInjectorIndex);
    if (data.empty() || !maximum)
        return;
    maximum->SetRawByte(0, data[0]);
    maximum->DecodeRawData();
    if (TKontrolerZefo_v9* const kontroler = GetKontrolerV9())
        kontroler->OnMaxInjectorIndexChanged();
}
