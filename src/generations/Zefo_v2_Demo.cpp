/*
 * Demo settings are saved as a fixed-width header followed by the records of the parameters
 * carried by the second-queue live-data packet. They are loaded through LoadParameters once the
 * header matches.
 */
#include "SerializacjaDanych.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v2.h"

namespace {

const QByteArray kDemoHeader = QByteArrayLiteral("UstawieniaDemo_v2");
constexpr std::uint8_t kDemoHeaderWidth = 30;

} // namespace

void TZefo_v2::SaveDemoSettings(TSerializacjaDanych& stream)
{
    std::vector<TVirtualZefoInternalParam*> parameters;
    // Without a live-data packet, the header is written with an empty record list.
    if (liveDataPacket_) {
        for (TVirtualZefoHardParameter* parameter : liveDataPacket_->GetParameters())
            parameters.push_back(parameter);
    }
    stream.WriteShortString(kDemoHeader, kDemoHeaderWidth);
    SaveParameterObjects(stream, parameters);
}

bool TZefo_v2::LoadDemoSettings(TSerializacjaDanych& stream)
{
    // A wrong header returns false before any record is read.
    if (stream.ReadShortString(kDemoHeaderWidth) != kDemoHeader)
        return false;
    LoadParameters(stream);
    return true;
}
