/*
 * Tells from the hardware type and board version whether a board emulates the lambda probe. It
 * also copies a map's 26 leading raw bytes out into a SettingsRow and back in.
 */
#include "LambdaEmulationRow.h"

#include "VirtualZefoHardParameter.h"

namespace zefo::lambda {

namespace {

// Hardware type 5 never emulates the probe; elsewhere board 2 does.
constexpr std::uint8_t kHardwareWithoutEmulation = 5;
constexpr double kEmulatingBoard = 2.0;

} // namespace

bool IsEmulatingBoard(std::uint8_t hardwareType, double boardVersion)
{
    // Hardware 3 on board 2 emulates; hardware 5 on board 2 does not, and board 1 never does.
    return hardwareType != kHardwareWithoutEmulation && boardVersion == kEmulatingBoard;
}

SettingsRow FirstRowOf(const TVirtualZefoHardParameter& map)
{
    SettingsRow row{};
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = map.GetRawByte(static_cast<unsigned>(i));
    return row;
}

void PutFirstRow(TVirtualZefoHardParameter& map, const SettingsRow& row)
{
    for (std::size_t i = 0; i < row.size(); ++i)
        map.SetRawByte(static_cast<unsigned>(i), row[i]);
}

} // namespace zefo::lambda
