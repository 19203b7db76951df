/*
 * Gen9Controller passes an eight-byte bitmap length to the generation-8 constructor. It adds one
 * request, 0x7D, whose reply is the single byte maxInjectorIndex_. Gen10Controller selects its
 * tables by longImage, and when that is set it appends one zero byte to the built image, e.g. 1567
 * becomes 1568 bytes.
 */
#include "Gen9Controller.h"

namespace zefo {

namespace {

constexpr std::uint8_t kReadMaxInjectorIndex = 0x7D;
constexpr std::size_t kGen9CurveBytes = 8;

} // namespace

Gen9Controller::Gen9Controller(std::uint32_t seed)
    : Gen9Controller(Gen9Tables(), nullptr, seed)
{
}

Gen9Controller::Gen9Controller(ControllerSimulator& simulator, std::uint32_t seed)
    : Gen9Controller(Gen9Tables(), &simulator, seed)
{
}

Gen9Controller::Gen9Controller(const ControllerTables& tables, ControllerSimulator* simulator, std::uint32_t seed)
    : Gen8Controller(tables, simulator, seed, kGen9CurveBytes)
{
    RegisterGeneration9();
}

Gen9Controller::~Gen9Controller() { Detach(); }

void Gen9Controller::RegisterGeneration9()
{
    OnRequest(kReadMaxInjectorIndex, Fixed(4), WithThird(0x00, [this] { return Bytes {maxInjectorIndex_}; }));
}

void Gen9Controller::SetMaxInjectorIndex(std::uint8_t index)
{
    std::lock_guard lock(Mutex());
    maxInjectorIndex_ = index;
}

Gen10Controller::Gen10Controller(std::uint32_t seed, bool longImage)
    : Gen9Controller(longImage ? Gen10LongImageTables() : Gen10Tables(), nullptr, seed)
    , longImage_(longImage)
{
}

Gen10Controller::~Gen10Controller() { Detach(); }

Bytes Gen10Controller::BuildImage() const
{
    Bytes image = Gen9Controller::BuildImage();
    // Matches Gen10LongImageTables, whose settings write carries this byte.
    if (longImage_)
        image.push_back(0);
    return image;
}

} // namespace zefo
