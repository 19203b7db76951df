#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class TVirtualZefoInternalParam;

// The parameter groups of a controller definition written as data: one row per
// object, in registration order, read by TZefo_v2::CreateFromTable. Per row the
// routine constructs the object of the row's kind with the row's arguments and
// the packet of its request bytes, registers it under number and name at once,
// then applies the extras in this order: default value, write-default flag,
// deactivation, forced value, codes, value names, unit kind, initial value,
// name key, help key.
//
//   using zefo::ParameterKind;
//   const zefo::ValueList kYesNo = zefo::NamedKeys({{0, "ParCustom2_No"}, {1, "ParCustom3_Yes"}});
//   const zefo::ParameterRow kRows[] = {
//       // No. Name            Kind                          Step Min Max   Request       Extras
//       {103, "Par_...",  ParameterKind::HundredsUnits, 1,   0,  7000, {0xF0, 0x40}, {.highWeight = 100}},
//       {105, "Par_...",  ParameterKind::SignedByte,    1,   15, 100,  {0xF0, 0x0F}, {.units = zefo::Units::Temperature}},
//       {174, "Par_...",  ParameterKind::Bit,           0,   0,  0,    {}},  // no packet: local value only
//       {177, "Par_...",  ParameterKind::NamedBit,      0,   0,  0,    {0xF0, 0x2D}, {.values = &kYesNo}},
//   };
//   const zefo::TableObjects made = CreateFromTable(kRows);
//   par164_ = made.Get<TVZPar_template1ByteCustomStringParam>(164);
//
// Step, Min and Max are the table's columns (value = raw x step); kinds
// without them ignore them. A kind the routine lacks is one enumerator below
// and one case in MakeObject (ParameterTable.cpp); objects that need more than
// a row gives are built by hand between two tables.
namespace zefo {

enum class ParameterKind {
    Byte,               // TVZPar_template1ByteParam (packet, min, max, step)
    SignedByte,         // TVZPar_template1ByteZnakParam (packet, min, max, step)
    TwoByte,            // TVZPar_template2ByteParam (packet, min, max, step)
    FourByte,           // TVZPar_template4ByteParam (packet, min, max, step)
    HundredsUnits,      // TVZPar_template2ByteBCDParam (packet, min, max, low weight = step, highWeight)
    MultiByte,          // TVZPar_templateMultiByteParam (packet, count, step, min, max)
    ByteCode,           // TVZPar_template1ByteCustomStringParam (packet, translator)
    ModelCode,          // TVZPar_ModelSterownika (packet, translator, followedNumber)
    BitCode,            // TVZPar_templateMultiBitStringParam (packet, count bits, translator)
    BitCodeWithoutNames, // TVZPar_templateMultiBitParam (packet, count bits)
    GasLevelSensorKind, // TVZPar_CzujnikPoziomuGazu_Rodzaj (packet, count bits, translator)
    Bit,                // TVZPar_template1BitParam (packet, inverted)
    NamedBit,           // TVZPar_template1BitStringParam (packet, inverted, translator)
    ErrorList,          // TVZPar_templateListaBledowString (count bytes, translator)
    Command,            // TVZCmd_templateSimple (packet)
    InjectorCorrection, // TVZPar_NwKorekcjaWtryskiwaczaGazowego (packet)
    MultiByteWithOffset, // TVZPar_templateMultiByteWithOffsetParam (packet, count, offset, step, min, max)
    MapPoints,          // TVZPar_templateMultiPointOffsetMapa (packet, count points, X step = step, yStep)
    TimeArea,           // TVZPar_ObszarCzas (packet)
    TimeAreaReadOnce,   // TVZPar_ObszarCzasDataZBlokadaZapisu (packet)
    RemoteBit,          // TVZPar_template1BitParamWithRemoteSetValue (packet, inverted)
    InjectorActivity,   // TVZPar_AktywnoscWtrGazowego (packet, inverted)
    CurrentError,       // TVZPar_templateBladAktualny (packet, inverted, translator), then name and help keys
    ByteWithOffset,     // TVZPar_template1ByteWithOffsetParam (packet, min, max, step, offset)
    BitCount,           // TVZPar_templateMultiBitValueParam (packet, count bits, min, max, step, offset)
    EmulationThreshold, // TVZPar_ProgEmulacjiSondyLambda (packet, min, max, step)
    ByteWithOffsetOff,  // TVZPar_template1OffsetByteWithDisable (packet, min, max, step, offset), raw disableCode = off
    InverseByte,        // TVZPar_template1ByteFunkcjaOdwroconaParam (packet, min, max, step, offset, precision)
    MultiBitWithOffset, // TVZPar_templateMultiBitWithOffsetParam (packet, count, offset, step, min, max)
    InjectionSequence,  // TVZPar_SekwencjaWtrysku (packet, the scalar registered under followedNumber)
    HalfSequenceEnleanment, // TVZPar_ZubozeniePrzyPolsekwencji (packet)
    ReservedByte,       // TVZPar_reserverd1ByteForParam (packet)
    SignedByteOff,      // TVZPar_template1ByteZnakWithDisable (packet, min, max, step), raw disableCode = off
    SensorError,        // TVZPar_BladZHelpem_13_14_16 (packet, inverted, translator), then name and help keys
};

// The unit kind a scalar is given (TVirtualZefoScalarParam::SetUnitKind).
enum class Units : std::int8_t { None = -1, Temperature = 0, Pressure = 1 };

enum RowFlags : std::uint8_t {
    // Registered, then deactivated until the application-side controller
    // activates it.
    kInactiveAtStart = 1,
    // A code missing from the table makes the parameter set its default and
    // so write it to the controller.
    kWriteDefaultOnUnknown = 2,
    // Bit kinds: a clear raw bit reads 1.
    kInverted = 4,
    // One-byte code kinds: no default, so a code missing from the table keeps
    // the value last shown (and a write-back of the default sends nothing).
    kNoDefault = 8,
};

enum class NameKind { Key, Literal };

struct CodeEntry {
    std::uint8_t code;
    double value;
};

struct NameEntry {
    double value;
    const char* name;
    NameKind kind;
};

// A code table (raw code -> value) and the names of values, each filled in
// the order given; either part may be empty.
struct ValueList {
    std::vector<CodeEntry> codes;
    std::vector<NameEntry> names;
};

struct CodedName {
    std::uint8_t code;
    double value;
    const char* name;
};

struct ValueAndName {
    double value;
    const char* name;
};

// Code -> value: translation key.
ValueList CodedKeys(std::initializer_list<CodedName> entries);
// Code -> value: name shown unchanged.
ValueList CodedLiterals(std::initializer_list<CodedName> entries);
// Names of values, no codes.
ValueList NamedKeys(std::initializer_list<ValueAndName> entries);
ValueList NamedLiterals(std::initializer_list<ValueAndName> entries);
// Codes only, no names.
ValueList Codes(std::initializer_list<CodeEntry> entries);
// Every code from first to last standing for its own number.
ValueList IdentityCodes(std::uint8_t first, std::uint8_t last);

struct RowExtras {
    // Bytes of a multi-byte kind or error list; bits of a bit-code kind.
    int count = 0;
    // Hundreds/units kind: the weight of byte 1.
    double highWeight = 0.0;
    // Model code: the number of the board-version parameter it follows;
    // injection sequence: the number of the cylinder-count parameter, built before it.
    int followedNumber = 0;
    Units units = Units::None;
    const ValueList* values = nullptr;
    std::uint8_t flags = 0;
    std::optional<double> defaultValue = std::nullopt;
    // One-bit kinds: the value every accepted write sends.
    std::optional<std::int8_t> forcedValue = std::nullopt;
    // Set through SetValue once the object is registered and configured.
    std::optional<double> initialValue = std::nullopt;
    // Kinds with an offset: value = raw x step + offset.
    double offset = 0.0;
    // Map points: the step of Y (the row's step is that of X).
    double yStep = 0.0;
    // Inverse kind: decoded values are rounded to this.
    double precision = 0.0;
    // Current errors: translation keys of the name and the help text.
    const char* nameKey = nullptr;
    const char* helpKey = nullptr;
    // Kinds with a disable code: the raw code that means "switched off"; a
    // row without one is never read as switched off.
    std::optional<std::uint8_t> disableCode = std::nullopt;
};

struct ParameterRow {
    unsigned number;
    const char* name;
    ParameterKind kind;
    double step = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    // Lead byte first; empty: the object has no packet of its own.
    std::vector<std::uint8_t> request = {};
    RowExtras extras = {};
};

using ParameterRows = std::vector<ParameterRow>;

// The "No" / "Yes" names of a named bit, shared by every generation's table.
inline const ValueList kYesNo = NamedKeys({{0, "ParCustom2_No"}, {1, "ParCustom3_Yes"}});

// A named bit with the "No" / "Yes" names.
inline ParameterRow YesNo(unsigned number, const char* name, std::vector<std::uint8_t> request = {},
                          std::uint8_t flags = 0)
{
    return {number, name, ParameterKind::NamedBit, 0, 0, 0, std::move(request), {.values = &kYesNo, .flags = flags}};
}

// The parameter groups of a definition, in the order they are built.
enum class ParameterGroup {
    Identity,
    Settings,
    Corrections,
    InformationArea,
    LiveValues,
    MapsAndStates,
};

// A row of `changes` replaces the row of the same number in `rows`; any other
// is inserted before the first row of a higher number (or at the end), so a
// table in ascending order stays so.
void MergeRows(ParameterRows& rows, std::span<const ParameterRow> changes);

// The objects one table made, by number.
class TableObjects {
public:
    void Add(unsigned number, std::shared_ptr<TVirtualZefoInternalParam> object)
    {
        objects_.emplace(number, std::move(object));
    }

    // Throws std::logic_error when the table made no T under this number.
    template <typename T>
    std::shared_ptr<T> Get(unsigned number) const
    {
        const auto found = objects_.find(number);
        std::shared_ptr<T> object = found == objects_.end() ? nullptr : std::dynamic_pointer_cast<T>(found->second);
        if (!object)
            throw std::logic_error("parameter table: no object of the asked kind under " + std::to_string(number));
        return object;
    }

private:
    std::map<unsigned, std::shared_ptr<TVirtualZefoInternalParam>> objects_;
};

} // namespace zefo
