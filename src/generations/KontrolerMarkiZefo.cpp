/*
 * Brand hooks for the controller definitions of generations 2 to 8: which hardware types the brand
 * serves, which features each type offers, how the injector-type list is renamed, offered or
 * withdrawn, and how the model name is built. Each feature question goes through
 * CurrentHardwareType, which answers the type pushed by AnsweringFor if there is one, else the
 * connected controller's. Each later generation shown extends the injector list by applying its
 * parent's changes first, then its own.
 */
#include "KontrolerMarkiZefo.h"

#include "GenerationNumbers.h"
#include "KontrolerZefo_v2.h"
#include "ParameterNumbers.h"
#include "VZParCodeTable.h"
#include "Zefo_v2.h"

#include <array>
#include <cmath>

namespace {

using zefo::BrandInjectorType;
using zefo::HardwareTypeSet;
using Change = BrandInjectorType::Change;

constexpr std::uint8_t kNoHardwareType = 0xFF;
using zefo::gen::kInjectorType;
constexpr unsigned kCylinderVariantNumber = zefo::par::InfoOBootloader_WykonanieIloscCylindrow;

// Hardware types the brand serves and offers each feature for.
constexpr HardwareTypeSet kServedTypes{1, 3, 8};
constexpr HardwareTypeSet kRpmCorrectionTypes{3, 8};
constexpr HardwareTypeSet kTemperatureCorrectionTypes{1, 3, 8};
constexpr HardwareTypeSet kInjectorControlModeTypes{3, 8};
constexpr HardwareTypeSet kInjectorHeaterTypes{1, 3, 8};
constexpr HardwareTypeSet kAutoCalibrationOptionTypes{2, 3, 6, 7, 8};
constexpr HardwareTypeSet kHalfSequenceEnleanmentTypes{3, 8};
constexpr HardwareTypeSet kObdAdapterTypes{6, 7};
constexpr HardwareTypeSet kEngineLoadLimitTypes{3, 8};
constexpr HardwareTypeSet kAdditionalInjectionCutOffTypes{3, 8};
constexpr HardwareTypeSet kVlm2Types{2, 3, 8};
constexpr HardwareTypeSet kPressureCorrectionTypes{2, 3, 4, 6, 7, 8};

// Model names by hardware type; file mode (8) has none.
const std::array<const char*, 9> kModelNames = {
    "???", "Quorvantel Nolar", "???", "Nolar Velmor", "Nolar Velmor", "???", "???", "???", "",
};

// The brand's own injector types, as each generation changes the list.
const BrandInjectorType kGeneration2InjectorTypes[] = {
    {Change::Rename, 3, "Nolar / VALTEK TYPE 30/37 (3 Ohm)"},
    {Change::Rename, 9, "Nolar / VALTEK TYPE 30/37 (2 Ohm)"},
    {Change::OfferFor, 8, "Nolar / VALTEK TYPE 30/37 (1 Ohm)", {2, 3, 4, 5, 7, 8}},
};
// Each list holds one generation's changes only; each AddBrandInjectorTypes shown applies its
// parent's changes first, so a later list can take back what an earlier one offered, as generation
// 8 does with code 14.
const BrandInjectorType kGeneration4InjectorTypes[] = {
    {Change::Offer, 14, "Lovato JLP 4"},
};
const BrandInjectorType kGeneration5InjectorTypes[] = {
    {Change::Rename, 15, "Nolar / VALTEK TYPE 34"},
};
const BrandInjectorType kGeneration6InjectorTypes[] = {
    {Change::Rename, 17, "Nolar / VALTEK TYPE 30/37 BFC (2 Ohm)"},
    {Change::Rename, 18, "Nolar / VALTEK TYPE 30/37 BFC (3 Ohm)"},
    {Change::Rename, 25, "Nolar / VALTEK TYPE 30/37 (3 Ohm)"},
};
// Generation 8 lists no code 14; the controller's 14 is shown as type 27.
const BrandInjectorType kGeneration8InjectorTypes[] = {
    {Change::Withdraw, 14, ""},
};

void Offer(TVZPar_template1ByteCustomStringParam& list, std::uint8_t value, const char* text)
{
    // Code and name are added and removed together, so a code offered by one entry and withdrawn
    // by a later one leaves no name behind.
    list.AddValue(value, value);
    list.AddValueName(value, QString::fromLatin1(text));
}

void Withdraw(TVZPar_template1ByteCustomStringParam& list, std::uint8_t value)
{
    list.RemoveValue(value);
    list.RemoveValueName(value);
}

// The cylinder variant as a Roman numeral, or in digits outside 1 to 8.
QString VariantNumeral(int variant)
{
    static const std::array<const char*, 8> numerals = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII"};
    if (variant >= 1 && variant <= 8)
        return QString::fromLatin1(numerals[static_cast<std::size_t>(variant - 1)]);
    return QString::number(variant);
}

// Type 1 names only its two cylinder variants.
QString VariantWord(int variant)
{
    if (variant == 4)
        return QStringLiteral("four");
    if (variant == 6)
        return QStringLiteral("six");
    return QStringLiteral("???");
}

} // namespace

// --- generation 2 ---

TKontrolerMarkiZefo_v2::AnsweringFor::AnsweringFor(const TKontrolerMarkiZefo_v2& hooks, std::uint8_t type)
    : hooks_(hooks), previous_(hooks.answeredType_)
{
    // Saves the type answered until now and sets the new one; the destructor puts the saved type
    // back, so nested scopes each restore the type of the scope around them.
    hooks_.answeredType_ = type;
}

TKontrolerMarkiZefo_v2::AnsweringFor::~AnsweringFor() { hooks_.answeredType_ = previous_; }

std::uint8_t TKontrolerMarkiZefo_v2::CurrentHardwareType() const
{
    // A type set by AnsweringFor wins over the connected controller, so the same rules can be
    // asked for a type that is not connected.
    if (answeredType_)
        return *answeredType_;
    // Without a definition or a controller, the answer is kNoHardwareType.
    TKontrolerZefo_v2* const kontroler = definition_ ? definition_->GetKontrolerZefo() : nullptr;
    return kontroler ? kontroler->GetHardwareType() : kNoHardwareType;
}

void TKontrolerMarkiZefo_v2::ApplyBrandInjectorTypes(std::span<const BrandInjectorType> changes)
{
    auto* const list
        = definition_ ? definition_->FindParameter<TVZPar_template1ByteCustomStringParam>(kInjectorType) : nullptr;
    if (!list)
        return;
    const std::uint8_t type = CurrentHardwareType();
    for (const BrandInjectorType& entry : changes) {
        switch (entry.change) {
        case Change::Rename:
            list->SetValueName(entry.value, QString::fromLatin1(entry.text));
            break;
        // OfferFor is the only change that depends on hardware: the code is added for a type in
        // offeredFor and removed otherwise, so applying the list again after the type changes
        // corrects it. In generation 2's list, code 8 is withdrawn for type 1 and offered for type
        // 3.
        case Change::OfferFor:
            if (entry.offeredFor.Contains(type))
                Offer(*list, entry.value, entry.text);
            else
                Withdraw(*list, entry.value);
            break;
        case Change::Offer:
            Offer(*list, entry.value, entry.text);
            break;
        case Change::Withdraw:
            Withdraw(*list, entry.value);
            break;
        }
    }
}

void TKontrolerMarkiZefo_v2::AddBrandInjectorTypes() { ApplyBrandInjectorTypes(kGeneration2InjectorTypes); }

bool TKontrolerMarkiZefo_v2::IsHardwareTypeSupported(std::uint8_t type) const { return kServedTypes.Contains(type); }

bool TKontrolerMarkiZefo_v2::HasRpmCorrection() const { return CurrentTypeIn(kRpmCorrectionTypes); }

bool TKontrolerMarkiZefo_v2::HasTemperatureCorrection() const { return CurrentTypeIn(kTemperatureCorrectionTypes); }

bool TKontrolerMarkiZefo_v2::HasInjectorControlMode() const { return CurrentTypeIn(kInjectorControlModeTypes); }

bool TKontrolerMarkiZefo_v2::HasInjectorHeater() const { return CurrentTypeIn(kInjectorHeaterTypes); }

bool TKontrolerMarkiZefo_v2::HasAutoCalibrationOption() const { return CurrentTypeIn(kAutoCalibrationOptionTypes); }

QString TKontrolerMarkiZefo_v2::GetModelName(std::uint8_t type) const
{
    return QString::fromLatin1(type < kModelNames.size() ? kModelNames[type] : "???");
}

QString TKontrolerMarkiZefo_v2::GetFullModelName() const
{
    TKontrolerZefo_v2* const kontroler = definition_ ? definition_->GetKontrolerZefo() : nullptr;
    if (!kontroler)
        return GetModelName(kNoHardwareType);
    QString name = kontroler->GetModelName();
    const bool variants = kontroler->HasCylinderVariants();
    const bool typeOne = kontroler->GetHardwareType() == 1;
    // Only controllers with cylinder variants or of hardware type 1 get a suffix. A model name "N"
    // with variants and a variant value of 4.7 becomes "N IV"; on type 1 without variants it
    // becomes "N four".
    if (!variants && !typeOne)
        return name;
    const auto* const variantParam = definition_->FindParameter<TVirtualZefoScalarParam>(kCylinderVariantNumber);
    // Truncated towards zero, not rounded: 4.7 is variant 4.
    const int variant = variantParam ? static_cast<int>(std::trunc(variantParam->GetValue())) : 0;
    if (variants)
        name += QLatin1Char(' ') + VariantNumeral(variant);
    if (typeOne)
        name += QLatin1Char(' ') + VariantWord(variant);
    return name;
}

// --- later generations: only what each adds ---

void TKontrolerMarkiZefo_v4::AddBrandInjectorTypes()
{
    // The generation-3 changes come first, so generation 4's offer of code 14 is applied on top of
    // the earlier lists.
    TKontrolerMarkiZefo_v3::AddBrandInjectorTypes();
    ApplyBrandInjectorTypes(kGeneration4InjectorTypes);
}

bool TKontrolerMarkiZefo_v4::HasHalfSequenceEnleanment() const { return CurrentTypeIn(kHalfSequenceEnleanmentTypes); }

bool TKontrolerMarkiZefo_v4::HasObdAdapter() const { return CurrentTypeIn(kObdAdapterTypes); }

bool TKontrolerMarkiZefo_v4::HasEngineLoadLimit() const { return CurrentTypeIn(kEngineLoadLimitTypes); }

bool TKontrolerMarkiZefo_v4::HasAdditionalInjectionCutOff() const
{
    return CurrentTypeIn(kAdditionalInjectionCutOffTypes);
}

void TKontrolerMarkiZefo_v5::AddBrandInjectorTypes()
{
    TKontrolerMarkiZefo_v4::AddBrandInjectorTypes();
    ApplyBrandInjectorTypes(kGeneration5InjectorTypes);
}

void TKontrolerMarkiZefo_v6::AddBrandInjectorTypes()
{
    TKontrolerMarkiZefo_v5::AddBrandInjectorTypes();
    ApplyBrandInjectorTypes(kGeneration6InjectorTypes);
}

bool TKontrolerMarkiZefo_v7::HasVlm2() const { return CurrentTypeIn(kVlm2Types); }

void TKontrolerMarkiZefo_v8::AddBrandInjectorTypes()
{
    TKontrolerMarkiZefo_v7::AddBrandInjectorTypes();
    ApplyBrandInjectorTypes(kGeneration8InjectorTypes);
}

bool TKontrolerMarkiZefo_v8::HasPressureCorrection() const { return CurrentTypeIn(kPressureCorrectionTypes); }
