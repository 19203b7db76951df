#pragma once

#include <QString>

#include <cstdint>

class TZefo_v2;

// The brand's hooks for generation 2: which hardware types the brand serves
// and what it calls them. Later generations derive their own hooks from it.
class TKontrolerMarkiZefo_v2 {
public:
    virtual ~TKontrolerMarkiZefo_v2() = default;

    virtual void SetDefinition(TZefo_v2* definition) { definition_ = definition; }
    virtual void Process() {}
    virtual bool IsHardwareTypeSupported(std::uint8_t type) const;
    // The brand's name of a hardware type's model; "???" for none.
    virtual QString GetModelName(std::uint8_t type) const;

protected:
    TZefo_v2* GetDefinition() const { return definition_; }

private:
    TZefo_v2* definition_ = nullptr;
};
