/*
 * Turns parameter rows into registered, configured parameter objects. CreateGroup copies a group's
 * rows and passes them to ExtendParameterRows for a generation to edit. CreateFromTable then walks
 * the rows in order: it resolves the row's packet, builds the object with MakeObject, registers
 * it, applies the extras with Configure and files it by number in a TableObjects. A row whose kind
 * and extras do not fit, or that names an unbuilt parameter, throws std::logic_error carrying the
 * row number. The remaining helpers build the ValueLists that rows point to, and MergeRows lets a
 * generation patch an inherited table.
 */
#include "ParameterTable.h"

#include "VZCmdSimple.h"
#include "VZPar1BitStringParam.h"
#include "VZParAktywnoscWtrGazowego.h"
#include "VZParBits.h"
#include "VZParBladAktualny.h"
#include "VZParBladZHelpem_13_14_16.h"
#include "VZParByte.h"
#include "VZParCodeTable.h"
#include "VZParCzujnikPoziomuGazu_Rodzaj.h"
#include "VZParDate.h"
#include "VZParDisable.h"
#include "VZParListaBledow.h"
#include "VZParModelSterownika.h"
#include "VZParMultiPointOffsetMapa.h"
#include "VZParNwKorekcjaWtryskiwaczaGazowego.h"
#include "VZParProgEmulacjiSondyLambda.h"
#include "VZParRemoteBit.h"
#include "VZParVector.h"
#include "VirtZefoLangTranslator.h"
#include "VirtualZefoParamWithString.h"
#include "Zefo_v11_Parameters.h"
#include "Zefo_v2.h"

#include <QString>

#include <algorithm>

namespace zefo {

namespace {

// Adds all codes first, then all names, each pair sharing the entry's value. For example, {{3,
// 30.0, "X"}} maps raw code 3 to 30 and names the value 30 "X".
ValueList Coded(std::initializer_list<CodedName> entries, NameKind kind)
{
    ValueList list;
    for (const CodedName& entry : entries)
        list.codes.push_back({entry.code, entry.value});
    for (const CodedName& entry : entries)
        list.names.push_back({entry.value, entry.name, kind});
    return list;
}

ValueList Named(std::initializer_list<ValueAndName> entries, NameKind kind)
{
    ValueList list;
    for (const ValueAndName& entry : entries)
        list.names.push_back({entry.value, entry.name, kind});
    return list;
}

// Being noreturn lets As, RegisteredScalar and MakeObject end without a return after calling it.
[[noreturn]] void RowError(const ParameterRow& row, const char* what)
{
    throw std::logic_error("parameter table, row " + std::to_string(row.number) + ": " + what);
}

// The dynamic_cast fails when a row gives an extra that its kind's class lacks; `what` then
// becomes the error text.
template <typename T>
T& As(TVirtualZefoInternalParam& object, const ParameterRow& row, const char* what)
{
    auto* typed = dynamic_cast<T*>(&object);
    if (!typed)
        RowError(row, what);
    return *typed;
}

// Runs `apply` on the code table of either enumeration kind.
template <typename Apply>
void WithCodeTable(TVirtualZefoInternalParam& object, const ParameterRow& row, Apply apply)
{
    // The lambdas passed here are generic, so one call works with either class. The one-byte
    // custom class is tried first.
    if (auto* byteCode = dynamic_cast<TVZPar_template1ByteCustomParam*>(&object))
        apply(*byteCode);
    else if (auto* bitCode = dynamic_cast<TVZPar_templateMultiBitParam*>(&object))
        apply(*bitCode);
    else
        RowError(row, "its kind has no code table");
}

// The scalar registered under `number`; a row naming none is a table fault.
TVirtualZefoScalarParam& RegisteredScalar(const TVirtZefoParamBucket& registry, unsigned number,
                                          const ParameterRow& row)
{
    // Only the object out-value is used. Because CreateFromTable registers each row before
    // building the next, an earlier row of the same table can be followed.
    TVirtualZefoInternalParam* object = nullptr;
    bool used = false;
    QString name;
    EParamBucketInfo state = EParamBucketInfo::Free;
    registry.GetEntry(number, object, used, name, state);
    if (!object)
        RowError(row, "the parameter it follows is not built yet");
    return As<TVirtualZefoScalarParam>(*object, row, "the parameter it follows has no value");
}

std::shared_ptr<TVirtualZefoInternalParam> MakeObject(const ParameterRow& row, TVirtualZefoTransmissionPacket* packet,
                                                      TVirtZefoLangTranslator& translator,
                                                      const TVirtZefoParamBucket& registry)
{
    const RowExtras& x = row.extras;
    // The constructors take the flag as a byte, 1 or 0.
    const std::uint8_t inverted = (x.flags & kInverted) != 0 ? 1 : 0;
    // Every case returns; kinds pass only the columns they use, so stray values in other columns
    // are ignored.
    switch (row.kind) {
    case ParameterKind::Byte:
        return std::make_shared<TVZPar_template1ByteParam>(packet, row.minimum, row.maximum, row.step);
    case ParameterKind::SignedByte:
        return std::make_shared<TVZPar_template1ByteZnakParam>(packet, row.minimum, row.maximum, row.step);
    case ParameterKind::TwoByte:
        return std::make_shared<TVZPar_template2ByteParam>(packet, row.minimum, row.maximum, row.step);
    case ParameterKind::FourByte:
        return std::make_shared<TVZPar_template4ByteParam>(packet, row.minimum, row.maximum, row.step);
    case ParameterKind::HundredsUnits:
        return std::make_shared<TVZPar_template2ByteBCDParam>(packet, row.minimum, row.maximum, row.step,
                                                              x.highWeight);
    case ParameterKind::MultiByte:
        return std::make_shared<TVZPar_templateMultiByteParam>(packet, x.count, row.step, row.minimum, row.maximum);
    case ParameterKind::ByteCode:
        return std::make_shared<TVZPar_template1ByteCustomStringParam>(packet, translator);
    case ParameterKind::ModelCode:
        return std::make_shared<TVZPar_ModelSterownika>(packet, translator, x.followedNumber);
    case ParameterKind::BitCode:
        return std::make_shared<TVZPar_templateMultiBitStringParam>(packet, x.count, translator);
    case ParameterKind::BitCodeWithoutNames:
        return std::make_shared<TVZPar_templateMultiBitParam>(packet, x.count);
    case ParameterKind::GasLevelSensorKind:
        return std::make_shared<TVZPar_CzujnikPoziomuGazu_Rodzaj>(packet, x.count, translator);
    case ParameterKind::Bit:
        return std::make_shared<TVZPar_template1BitParam>(packet, inverted);
    case ParameterKind::NamedBit:
        return std::make_shared<TVZPar_template1BitStringParam>(packet, inverted, translator);
    case ParameterKind::ErrorList:
        // An error list is built without a packet even when the row has request bytes.
        return std::make_shared<TVZPar_templateListaBledowString>(x.count, translator);
    case ParameterKind::Command:
        // An empty request gives a null packet, which a command rejects here instead of being
        // built without one.
        if (!packet)
            RowError(row, "a command needs a request");
        return std::make_shared<TVZCmd_templateSimple>(packet);
    case ParameterKind::InjectorCorrection:
        return std::make_shared<TVZPar_NwKorekcjaWtryskiwaczaGazowego>(packet);
    case ParameterKind::MultiByteWithOffset:
        return std::make_shared<TVZPar_templateMultiByteWithOffsetParam>(packet, x.count, x.offset, row.step,
                                                                         row.minimum, row.maximum);
    case ParameterKind::MapPoints:
        return std::make_shared<TVZPar_templateMultiPointOffsetMapa>(packet, x.count, row.step, x.yStep);
    case ParameterKind::TimeArea:
        return std::make_shared<TVZPar_ObszarCzas>(packet);
    case ParameterKind::TimeAreaReadOnce:
        return std::make_shared<TVZPar_ObszarCzasDataZBlokadaZapisu>(packet);
    case ParameterKind::RemoteBit:
        return std::make_shared<TVZPar_template1BitParamWithRemoteSetValue>(packet, inverted);
    case ParameterKind::InjectorActivity:
        return std::make_shared<TVZPar_AktywnoscWtrGazowego>(packet, inverted);
    case ParameterKind::CurrentError:
        return std::make_shared<TVZPar_templateBladAktualny>(packet, inverted, translator);
    case ParameterKind::ByteWithOffset:
        return std::make_shared<TVZPar_template1ByteWithOffsetParam>(packet, row.minimum, row.maximum, row.step,
                                                                     x.offset);
    case ParameterKind::BitCount:
        return std::make_shared<TVZPar_templateMultiBitValueParam>(packet, x.count, row.minimum, row.maximum, row.step,
                                                                   x.offset);
    case ParameterKind::EmulationThreshold:
        return std::make_shared<TVZPar_ProgEmulacjiSondyLambda>(packet, row.minimum, row.maximum, row.step);
    case ParameterKind::ByteWithOffsetOff: {
        auto object = std::make_shared<TVZPar_template1OffsetByteWithDisable>(packet, row.minimum, row.maximum,
                                                                              row.step, x.offset);
        // The disable code is only set when the row gives one.
        if (x.disableCode)
            object->SetDisableCode(*x.disableCode);
        return object;
    }
    case ParameterKind::SignedByteOff: {
        auto object = std::make_shared<TVZPar_template1ByteZnakWithDisable>(packet, row.minimum, row.maximum,
                                                                            row.step);
        if (x.disableCode)
            object->SetDisableCode(*x.disableCode);
        return object;
    }
    case ParameterKind::SensorError:
        return std::make_shared<TVZPar_BladZHelpem_13_14_16>(packet, inverted, translator);
    case ParameterKind::InverseByte: {
        auto object = std::make_shared<TVZPar_template1ByteFunkcjaOdwroconaParam>(packet, row.minimum, row.maximum,
                                                                                  row.step, x.offset);
        // Precision is set after construction, so a row without one passes 0.0.
        object->SetPrecision(x.precision);
        return object;
    }
    case ParameterKind::MultiBitWithOffset:
        return std::make_shared<TVZPar_templateMultiBitWithOffsetParam>(packet, x.count, x.offset, row.step,
                                                                        row.minimum, row.maximum);
    case ParameterKind::InjectionSequence:
        // Looks up the followed number in the registry at build time, so the cylinder-count row
        // must already be built.
        return std::make_shared<TVZPar_SekwencjaWtrysku>(packet,
                                                         &RegisteredScalar(registry, x.followedNumber, row));
    case ParameterKind::HalfSequenceEnleanment:
        return std::make_shared<TVZPar_ZubozeniePrzyPolsekwencji>(packet);
    case ParameterKind::ReservedByte:
        return std::make_shared<TVZPar_reserverd1ByteForParam>(packet);
    }
    // Reached only when the kind holds a value outside the enumerators.
    RowError(row, "unknown kind");
}

void AddNames(TVirtualZefoInternalParam& object, const ParameterRow& row, const std::vector<NameEntry>& names)
{
    // Returning before the cast lets a code-only list serve kinds that cannot hold names.
    if (names.empty())
        return;
    auto& withString = As<TVirtualZefoParamWithString>(object, row, "its kind has no value names");
    for (const NameEntry& entry : names) {
        // Names are stored as UTF-8 literals in the rows and converted here.
        const QString name = QString::fromUtf8(entry.name);
        if (entry.kind == NameKind::Key)
            withString.AddValueNameKey(entry.value, name);
        else
            withString.AddValueName(entry.value, name);
    }
}

void Configure(TVirtualZefoInternalParam& object, const ParameterRow& row, TVirtZefoParamBucket& registry)
{
    const RowExtras& x = row.extras;
    if (x.defaultValue)
        WithCodeTable(object, row, [&](auto& table) { table.SetDefaultValue(*x.defaultValue); });
    if ((x.flags & kWriteDefaultOnUnknown) != 0)
        WithCodeTable(object, row, [](auto& table) { table.SetWriteDefaultOnUnknown(1); });
    // The object is already registered when Configure runs, so it can be deactivated under its row
    // number.
    if ((x.flags & kInactiveAtStart) != 0)
        registry.DeactivateParameter(&object, row.number);
    if (x.forcedValue)
        As<TVZPar_template1BitParam>(object, row, "only a one-bit kind has a forced value")
            .SetForcedValue(1, *x.forcedValue);
    if (x.values) {
        // WithCodeTable is called per entry, so a kind without a code table throws at its first
        // code; an empty code list is never checked.
        for (const CodeEntry& entry : x.values->codes)
            WithCodeTable(object, row, [&](auto& table) { table.AddValue(entry.code, entry.value); });
        AddNames(object, row, x.values->names);
    }
    // Runs after this row's default value and codes have been applied.
    if ((x.flags & kNoDefault) != 0)
        As<TVZPar_template1ByteCustomParam>(object, row, "only a one-byte code table goes without a default")
            .ForgetDefaultValue();
    // None is skipped, so only 0 (temperature) or 1 (pressure) reach SetUnitKind.
    if (x.units != Units::None)
        As<TVirtualZefoScalarParam>(object, row, "its kind has no units")
            .SetUnitKind(static_cast<std::uint8_t>(x.units));
    // Set after units and codes, so the object is fully configured before it takes a value.
    if (x.initialValue)
        As<TVirtualZefoScalarParam>(object, row, "its kind has no value").SetValue(*x.initialValue);
    if (x.nameKey)
        As<TVZPar_templateBladAktualny>(object, row, "only a current error has a name key")
            .SetNameKey(QString::fromUtf8(x.nameKey));
    if (x.helpKey)
        As<TVZPar_templateBladAktualny>(object, row, "only a current error has a help key")
            .SetHelpKey(QString::fromUtf8(x.helpKey));
}

} // namespace

ValueList CodedKeys(std::initializer_list<CodedName> entries) { return Coded(entries, NameKind::Key); }

ValueList CodedLiterals(std::initializer_list<CodedName> entries) { return Coded(entries, NameKind::Literal); }

ValueList NamedKeys(std::initializer_list<ValueAndName> entries) { return Named(entries, NameKind::Key); }

ValueList NamedLiterals(std::initializer_list<ValueAndName> entries) { return Named(entries, NameKind::Literal); }

// Leaves the names empty, so AddNames returns at once for such a list.
ValueList Codes(std::initializer_list<CodeEntry> entries) { return ValueList{entries, {}}; }

// Each change searches linearly. With row numbers 10, 20, 30, a change numbered 20 replaces that
// row, 25 is inserted before 30, and 40 is appended because no row is higher. A later change with
// the same number as an earlier one replaces the row the earlier one produced.
void MergeRows(ParameterRows& rows, std::span<const ParameterRow> changes)
{
    for (const ParameterRow& change : changes) {
        const auto same = std::find_if(rows.begin(), rows.end(),
                                       [&](const ParameterRow& row) { return row.number == change.number; });
        if (same != rows.end()) {
            *same = change;
            continue;
        }
        const auto higher = std::find_if(rows.begin(), rows.end(),
                                         [&](const ParameterRow& row) { return row.number > change.number; });
        rows.insert(higher, change);
    }
}

// An unsigned counter lets last = 255 end the loop. First 1 and last 3 give codes 1→1, 2→2 and
// 3→3; first greater than last gives an empty list.
ValueList IdentityCodes(std::uint8_t first, std::uint8_t last)
{
    ValueList list;
    for (unsigned code = first; code <= last; ++code)
        list.codes.push_back({static_cast<std::uint8_t>(code), static_cast<double>(code)});
    return list;
}

} // namespace zefo

zefo::TableObjects TZefo_v2::CreateFromTable(std::span<const zefo::ParameterRow> rows)
{
    zefo::TableObjects made;
    for (const zefo::ParameterRow& row : rows) {
        // Rows sharing request bytes get the same packet from Packet; a row with no bytes has no
        // packet.
        TVirtualZefoTransmissionPacket* packet = row.request.empty() ? nullptr : &Packet(row.request);
        // The object is registered before Configure runs, which deactivation and a later row's
        // followed number both rely on.
        auto object = Register(zefo::MakeObject(row, packet, GetTranslator(), GetRegistry()), row.number, row.name);
        zefo::Configure(*object, row, GetRegistry());
        // The map's emplace keeps the first object when one table repeats a number, so Get returns
        // that object.
        made.Add(row.number, std::move(object));
    }
    return made;
}

zefo::TableObjects TZefo_v2::CreateGroup(zefo::ParameterGroup group, std::span<const zefo::ParameterRow> rows)
{
    // The copy lets the extension edit rows without touching the caller's table.
    zefo::ParameterRows extended(rows.begin(), rows.end());
    ExtendParameterRows(group, extended);
    return CreateFromTable(extended);
}

// As defined here it leaves the rows unchanged, so the group is built exactly as given.
void TZefo_v2::ExtendParameterRows(zefo::ParameterGroup, zefo::ParameterRows&) const {}
