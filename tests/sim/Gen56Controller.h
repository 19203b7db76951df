#pragma once

#include "Gen4Controller.h"

#include <cstddef>
#include <cstdint>

namespace zefo {

// The open-loop bits of live-data byte 69 (Gen4LiveFrame::kObdFlags) that
// generations 5 and 6 add; set them through SetObd.
struct Gen56ObdFlags {
    static constexpr std::uint8_t kOpenLoop = 0x40;
    static constexpr std::uint8_t kNoOpenLoopInfo = 0x80;
};

// A generation-5 controller: the generation-4 device with the adaptation
// threshold 730 (1347-byte image, write 0xF0 0x55, Gen5Tables). It can be
// told to send its images shorter than they are.
class Gen5Controller : public Gen4Controller {
public:
    // On a pseudo-terminal of its own.
    explicit Gen5Controller(std::uint32_t seed = 1);
    // On the given simulator, which must outlive this object.
    explicit Gen5Controller(ControllerSimulator& simulator, std::uint32_t seed = 1);

    // Settings-image replies leave out their last `bytes` bytes (in a frame
    // of their own length and checksum); 0 sends them whole.
    void SetImageShortBy(std::size_t bytes);

protected:
    Gen5Controller(const ControllerTables& tables, ControllerSimulator* simulator, std::uint32_t seed);

    Bytes BuildImage() const override;

private:
    std::size_t imageShortBy_ = 0;
};

// A generation-6 controller: generation 5 with the lambda-probe emulation
// and the demanded corrections per bank (1350-byte image, writes 0xF0 0x58
// and 0x59, a two-byte answer to 0xF0 0x02, Gen6Tables).
class Gen6Controller : public Gen5Controller {
public:
    explicit Gen6Controller(std::uint32_t seed = 1);
    explicit Gen6Controller(ControllerSimulator& simulator, std::uint32_t seed = 1);
};

} // namespace zefo
