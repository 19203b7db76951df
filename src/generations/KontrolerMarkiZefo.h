#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

class TZefo_v2;

namespace zefo {

// Hardware types 0 to 8 as a set; a type above 8 is in no set.
class HardwareTypeSet {
public:
    constexpr HardwareTypeSet() = default;
    constexpr HardwareTypeSet(std::initializer_list<int> types)
    {
        for (const int type : types)
            bits_ |= 1u << type;
    }
    constexpr bool Contains(std::uint8_t type) const { return type <= 8 && ((bits_ >> type) & 1u) != 0; }

private:
    std::uint32_t bits_ = 0;
};

// One change a generation makes to the injector-type list (parameter 112).
struct BrandInjectorType {
    enum class Change {
        // Replace the text of a value the list already names.
        Rename,
        // Offer the value under the text for the types of `offeredFor`, and
        // take value and text away for every other type.
        OfferFor,
        // Offer the value under the text whatever the type.
        Offer,
        // Take the value and its text away (the firmware no longer knows it).
        Withdraw,
    };
    Change change;
    std::uint8_t value;
    const char* text;
    HardwareTypeSet offeredFor = {};
};

} // namespace zefo

// The brand's hooks for generation 2: which hardware types the brand serves,
// which features it offers for the connected type, what it calls the models
// and which of its own injector types the list of parameter 112 carries.
// Every answer comes afresh from the hardware type the application-side
// controller reports (or the one an AnsweringFor names). Each later generation's hooks derive from the previous
// generation's; only the injector-type changes differ between generations.
class TKontrolerMarkiZefo_v2 {
public:
    TKontrolerMarkiZefo_v2() = default;
    virtual ~TKontrolerMarkiZefo_v2() = default;
    TKontrolerMarkiZefo_v2(const TKontrolerMarkiZefo_v2&) = delete;
    TKontrolerMarkiZefo_v2& operator=(const TKontrolerMarkiZefo_v2&) = delete;

    virtual void SetDefinition(TZefo_v2* definition) { definition_ = definition; }
    virtual void Process() {}
    // Handler of the application-side controller's firmware-info-changed
    // event; running it twice for one hardware type changes nothing more.
    virtual void AddBrandInjectorTypes();
    virtual bool IsHardwareTypeSupported(std::uint8_t type) const;
    virtual bool HasRpmCorrection() const;
    virtual bool HasTemperatureCorrection() const;
    virtual bool HasInjectorControlMode() const;
    virtual bool HasInjectorHeater() const;
    virtual bool HasAutoCalibrationOption() const;
    // The brand's name of a hardware type's model; "???" for none, empty in
    // file mode (type 8).
    virtual QString GetModelName(std::uint8_t type) const;
    // The model name with the controller's cylinder variant.
    virtual QString GetFullModelName() const;

    // While it lives, the hooks answer for hardware type `type` instead of
    // the connected controller's: what a controller of another identity
    // (the one that saved a settings file) offered.
    class AnsweringFor {
    public:
        AnsweringFor(const TKontrolerMarkiZefo_v2& hooks, std::uint8_t type);
        ~AnsweringFor();
        AnsweringFor(const AnsweringFor&) = delete;
        AnsweringFor& operator=(const AnsweringFor&) = delete;

    private:
        const TKontrolerMarkiZefo_v2& hooks_;
        std::optional<std::uint8_t> previous_;
    };

protected:
    TZefo_v2* GetDefinition() const { return definition_; }
    // The connected controller's hardware type, or the one an AnsweringFor
    // names; 0xFF (no type) before a definition with its application-side
    // controller is bound.
    std::uint8_t CurrentHardwareType() const;
    bool CurrentTypeIn(zefo::HardwareTypeSet types) const { return types.Contains(CurrentHardwareType()); }
    // Applies one generation's changes to the injector-type list.
    void ApplyBrandInjectorTypes(std::span<const zefo::BrandInjectorType> changes);

private:
    TZefo_v2* definition_ = nullptr;
    mutable std::optional<std::uint8_t> answeredType_;
};

class TKontrolerMarkiZefo_v3 : public TKontrolerMarkiZefo_v2 {};

class TKontrolerMarkiZefo_v4 : public TKontrolerMarkiZefo_v3 {
public:
    void AddBrandInjectorTypes() override;
    virtual bool HasHalfSequenceEnleanment() const;
    virtual bool HasObdAdapter() const;
    // Parameters 710 and 719, the maximum engine load on gas.
    virtual bool HasEngineLoadLimit() const;
    // Parameter 700, the additional-injection cut-off threshold.
    virtual bool HasAdditionalInjectionCutOff() const;
};

class TKontrolerMarkiZefo_v5 : public TKontrolerMarkiZefo_v4 {
public:
    void AddBrandInjectorTypes() override;
};

class TKontrolerMarkiZefo_v6 : public TKontrolerMarkiZefo_v5 {
public:
    void AddBrandInjectorTypes() override;
    bool IsLambdaEmulationAllowed() const { return true; }
};

class TKontrolerMarkiZefo_v7 : public TKontrolerMarkiZefo_v6 {
public:
    virtual bool HasVlm2() const;
};

class TKontrolerMarkiZefo_v8 : public TKontrolerMarkiZefo_v7 {
public:
    void AddBrandInjectorTypes() override;
    virtual bool HasPressureCorrection() const;
};

class TKontrolerMarkiZefo_v9 : public TKontrolerMarkiZefo_v8 {};
class TKontrolerMarkiZefo_v10 : public TKontrolerMarkiZefo_v9 {};
class TKontrolerMarkiZefo_v11 : public TKontrolerMarkiZefo_v10 {};
