#include "KontrolerMarkiZefo.h"

bool TKontrolerMarkiZefo_v2::IsHardwareTypeSupported(std::uint8_t type) const
{
    return type == 1 || type == 3 || type == 8;
}

QString TKontrolerMarkiZefo_v2::GetModelName(std::uint8_t) const
{
    // The brand's model table is not in this build yet.
    return QStringLiteral("???");
}
