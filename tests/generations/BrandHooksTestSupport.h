#pragma once

#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v2.h"
#include "Zefo_v2.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brandtest {

// An application-side controller whose hardware type the test chooses.
class TypedKontroler : public TKontrolerZefo_v2 {
public:
    std::uint8_t GetHardwareType() const override { return type; }
    bool HasCylinderVariants() const override { return type == 2 || type == 3 || type == 6 || type == 7; }

    std::uint8_t type = 3;
};

// The full generation-2 definition without a port, holding the hooks object
// it is given and a controller of a chosen hardware type.
class BrandZefo : public TZefo_v2 {
public:
    explicit BrandZefo(std::unique_ptr<TKontrolerMarkiZefo_v2> marki) : TZefo_v2(nullptr, {})
    {
        auto typed = std::make_unique<TypedKontroler>();
        kontroler = typed.get();
        SetKontroler(std::move(typed));
        SetMarki(std::move(marki));
        Setup(nullptr);
    }

    TypedKontroler* kontroler = nullptr;
};

using MarkiFactory = std::function<std::unique_ptr<TKontrolerMarkiZefo_v2>()>;

template <typename T>
MarkiFactory Make()
{
    return [] { return std::make_unique<T>(); };
}

struct Generation {
    int number;
    MarkiFactory make;
};

// Every generation's hooks class, by generation number.
inline const std::vector<Generation>& Generations()
{
    static const std::vector<Generation> all = {
        {2, Make<TKontrolerMarkiZefo_v2>()},   {3, Make<TKontrolerMarkiZefo_v3>()},
        {4, Make<TKontrolerMarkiZefo_v4>()},   {5, Make<TKontrolerMarkiZefo_v5>()},
        {6, Make<TKontrolerMarkiZefo_v6>()},   {7, Make<TKontrolerMarkiZefo_v7>()},
        {8, Make<TKontrolerMarkiZefo_v8>()},   {9, Make<TKontrolerMarkiZefo_v9>()},
        {10, Make<TKontrolerMarkiZefo_v10>()}, {11, Make<TKontrolerMarkiZefo_v11>()},
    };
    return all;
}

} // namespace brandtest
