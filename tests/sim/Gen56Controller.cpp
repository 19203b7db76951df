/*
 * Generation 5 adds a setting to override BuildImage, which drops the last bytes of every settings
 * image it sends. Generation 6 keeps generation 5's behaviour and only swaps in its own tables.
 */
#include "Gen56Controller.h"

#include <algorithm>

namespace zefo {

Gen5Controller::Gen5Controller(std::uint32_t seed)
    : Gen5Controller(Gen5Tables(), nullptr, seed)
{
}

Gen5Controller::Gen5Controller(ControllerSimulator& simulator, std::uint32_t seed)
    : Gen5Controller(Gen5Tables(), &simulator, seed)
{
}

Gen5Controller::Gen5Controller(const ControllerTables& tables, ControllerSimulator* simulator, std::uint32_t seed)
    : Gen4Controller(tables, simulator, seed)
{
}

void Gen5Controller::SetImageShortBy(std::size_t bytes)
{
    std::lock_guard lock(Mutex());
    imageShortBy_ = bytes;
}

Bytes Gen5Controller::BuildImage() const
{
    Bytes image = Gen4Controller::BuildImage();
    // The min keeps a shortfall larger than the image from wrapping. For example, a 1347-byte
    // image short by 2000 bytes is sent empty.
    image.resize(image.size() - std::min(imageShortBy_, image.size()));
    return image;
}

Gen6Controller::Gen6Controller(std::uint32_t seed)
    : Gen5Controller(Gen6Tables(), nullptr, seed)
{
}

Gen6Controller::Gen6Controller(ControllerSimulator& simulator, std::uint32_t seed)
    : Gen5Controller(Gen6Tables(), &simulator, seed)
{
}

} // namespace zefo
