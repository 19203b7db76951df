/*
 * Maps bytes of live data and of reply packets onto parameters through decode rows. A row gives a
 * byte index, a target parameter and a mask or bit list, and Store applies the rows to a byte
 * buffer. Each reply handler gets the reply through CompleteReplyOf and returns when it is empty.
 */
#include "Zefo_v8.h"

#include "GenerationNumbers.h"
#include "VirtualZefoScalarParam.h"
#include "WireRequests.h"

// Decoding of the generation-8 live data and reads into the parameters' raw
// data; the settings image follows from the settings block.

namespace {

using zefo::layout::BitRow;
using Rows = zefo::layout::DecodeRows;

using zefo::gen::kAdaptationAssistant;
constexpr std::uint8_t kAssistantMask = 0x80;
constexpr std::uint8_t kBlockBit0 = 0x01;
constexpr std::uint8_t kBlockBit1 = 0x02;

using zefo::gen::kInjectorType;
using zefo::gen::kFirstCurveBitmap;
// Only reply bytes 0 to 4 are decoded here; a derived generation can decode the rest.
constexpr std::size_t kDecodedCurveBitmaps = 5;

} // namespace

// For example, BitRow(2, 821, 0x10) sets 821 from bit 4 of live-data byte 2.
zefo::layout::DecodeRows TZefo_v8::LiveDataRows() const
{
    Rows rows = TZefo_v7::LiveDataRows();
    for (const zefo::layout::TDecodeRow& added :
         {BitRow(2, 821, 0x10), BitRow(3, 827, 0x08), BitRow(3, 1385, 0x80), BitRow(47, 1513, 0x10)})
        rows.push_back(added);
    return rows;
}

void TZefo_v8::DecodeMapBlockHeader(std::uint8_t header)
{
    // If bit 1 is clear, generation 7 decodes the header. If bits 1 and 0 are both set (3, 7, 11,
    // ...), nothing is stored.
    if ((header & kBlockBit1) == 0) {
        TZefo_v7::DecodeMapBlockHeader(header);
        return;
    }
    if ((header & kBlockBit0) == 0)
        zefo::layout::Store(*this, {BitRow(0, kAdaptationAssistant, kAssistantMask)}, {header});
}

void TZefo_v8::OnOpenLoopCorrectionMapReply() { StoreWholeReply(zefo::request::ReadOpenLoopCorrectionMap, 828); }

void TZefo_v8::OnLambdaVoltageThresholdReply() { StoreWholeReply(zefo::request::ReadLambdaVoltageThreshold, 823); }

// Reply byte k goes into bitmap kFirstCurveBitmap + k. The injector-type parameter is then forced
// to update, so its lists reflect the new bits.
void TZefo_v8::OnAvailableCurvesReply()
{
    const Bytes data = CompleteReplyOf(zefo::request::ReadAvailableCurves);
    if (data.empty())
        return;
    Rows rows;
    for (std::size_t k = 0; k < kDecodedCurveBitmaps; ++k)
        zefo::layout::BitsOf(rows, k, kFirstCurveBitmap + static_cast<unsigned>(k));
    zefo::layout::Store(*this, rows, data);
    // The injector-type lists mark the types whose characteristic is held.
    if (auto* const types = FindParameter<TVirtualZefoScalarParam>(kInjectorType))
        types->ForceUpdate();
}

// The single reply byte is split bit 7 first across kOptionFlags.
void TZefo_v8::OnOptionFlagsReply()
{
    const Bytes data = CompleteReplyOf(zefo::request::ReadOptionFlags);
    if (data.empty())
        return;
    Rows rows;
    zefo::layout::Bits(rows, 0, kOptionFlags);
    zefo::layout::Store(*this, rows, data);
}
