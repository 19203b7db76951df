#pragma once

#include "VirtualZefoScalarParam.h"
#include "Zefo_v2.h"

#include <stdexcept>
#include <string>

namespace gentest {

// The parameter registered under `number` as a T; a number the definition
// lacks, or one of another class, throws with the number.
template <typename T>
T& ParameterOf(const TZefo_v2& zefo, unsigned number)
{
    T* const found = zefo.FindParameter<T>(number);
    if (!found)
        throw std::out_of_range("no parameter " + std::to_string(number));
    return *found;
}

// The real definition without a port, with its by-role members in reach.
class PortlessGen2 : public TZefo_v2 {
public:
    PortlessGen2() : TZefo_v2(nullptr, {}) { Setup(nullptr); }
    using TZefo_v2::par1310_;
    using TZefo_v2::workTimeCounters_;

    template <typename T>
    T& Get(unsigned number) const
    {
        return ParameterOf<T>(*this, number);
    }
    TVirtualZefoScalarParam& Scalar(unsigned number) const { return Get<TVirtualZefoScalarParam>(number); }
};

} // namespace gentest
