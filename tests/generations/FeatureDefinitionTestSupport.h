#pragma once

#include <cstdint>
#include <memory>

namespace gentest {

// An application-side controller of kind K on a hardware type the test sets.
template <typename K>
class TypedKontroler : public K {
public:
    std::uint8_t GetHardwareType() const override { return type; }
    std::uint8_t type = 3;
};

// A definition Z without a link, set up with a TypedKontroler<K> and brand
// hooks M whose features the test switches.
template <typename Z, typename K, typename M>
class FeatureDefinition : public Z {
public:
    FeatureDefinition() : Z(nullptr, {})
    {
        auto typed = std::make_unique<TypedKontroler<K>>();
        kontroler = typed.get();
        this->SetKontroler(std::move(typed));
        auto features = std::make_unique<M>();
        marki = features.get();
        this->SetMarki(std::move(features));
        this->Setup(nullptr);
    }

    TypedKontroler<K>* kontroler = nullptr;
    M* marki = nullptr;
};

} // namespace gentest
