#include "KontrolerZefo_v2.h"

#include "KontrolerMarkiZefo.h"
#include "Zefo_v2.h"

#include <stdexcept>

void TKontrolerZefo_v2::Attach(TZefo_v2* definition, TInicjalizatorWersji* recogniser)
{
    definition_ = definition;
    recogniser_ = recogniser;
}

QString TKontrolerZefo_v2::GetModelName()
{
    const TKontrolerMarkiZefo_v2* hooks = definition_ ? definition_->GetMarki() : nullptr;
    return hooks ? hooks->GetModelName(static_cast<std::uint8_t>(firmwareInfo_.type)) : QStringLiteral("???");
}

void TKontrolerZefo_v2::MarkAsRecognitionInstance()
{
    recognitionInstance_ = true;
    linkReady_ = true;
}

void TKontrolerZefo_v2::SaveSettings(TSerializacjaDanych&)
{
    throw std::runtime_error("Saving controller settings is not available");
}

std::int32_t TKontrolerZefo_v2::LoadSettings(TSerializacjaDanych&, std::int32_t&, TInfoOFirmware&)
{
    return kLoadNotSettingsFile;
}
