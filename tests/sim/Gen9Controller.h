#pragma once

#include "Gen8Controller.h"

#include <cstdint>

namespace zefo {

// A generation-9 controller: generation 8 on the generation-9 tables, with
// eight bytes of characteristic bitmaps (codes 0 to 63) and the highest
// injector-type code it knows (0xF0 0x7D 0x00).
class Gen9Controller : public Gen8Controller {
public:
    explicit Gen9Controller(std::uint32_t seed = 1);
    explicit Gen9Controller(ControllerSimulator& simulator, std::uint32_t seed = 1);
    ~Gen9Controller() override;

    void SetMaxInjectorIndex(std::uint8_t index);

protected:
    // A later generation on its own tables.
    Gen9Controller(const ControllerTables& tables, ControllerSimulator* simulator, std::uint32_t seed);

private:
    void RegisterGeneration9();

    std::uint8_t maxInjectorIndex_ = 34;
};

// A generation-10 controller: generation 9 on the generation-10 tables. Its
// settings image is 1567 bytes, or 1568 with a trailing zero byte, in which
// case its settings write carries that byte too.
class Gen10Controller : public Gen9Controller {
public:
    explicit Gen10Controller(std::uint32_t seed = 1, bool longImage = false);
    ~Gen10Controller() override;

protected:
    Bytes BuildImage() const override;

private:
    bool longImage_;
};

} // namespace zefo
