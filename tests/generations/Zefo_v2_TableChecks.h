#pragma once

#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v2.h"
#include "LanguageFile.h"
#include "VirtualZefoHardParameter.h"
#include "VirtualZefoScalarParam.h"
#include "VZParByte.h"
#include "VirtualZefoTransmissionQueue.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

// Checks of the generation-2 parameter tables against a definition built
// without a port: what is registered under a number, how it converts and which
// packet a write queues. Nothing leaves the program; a write only queues.
namespace tabletest {

using Bytes = std::vector<std::uint8_t>;

// The class a row expects, and the two most rows name.
inline std::type_index Kind(const std::type_info& type) { return std::type_index(type); }
inline const std::type_index kByte = Kind(typeid(TVZPar_template1ByteParam));
inline const std::type_index kTwoByte = Kind(typeid(TVZPar_template2ByteParam));

// An application side that gives the definition no identity and applies none
// of the rules between parameters (activity and lists by hardware type,
// cylinder lists, presets after edits, the brand's injector types), so the
// tables are seen exactly as they are built. The rules have their own tests.
class TablesOnlyKontroler : public TKontrolerZefo_v2 {
public:
    void SetFirmwareInfo(const TInfoOFirmware&) override {}
    void UpdateVersionDependentParameters() override {}
    void OnCylinderVariantChanged() override {}
    void OnWorkingPressureChanged() override {}
    void OnMinimumPressureChanged() override {}
    void OnGasLevelSensorKindChanged() override {}
    void OnInjectorTypeChanged() override {}
    void UpdateGeneralPetrolInjectionTime() override {}
};

class TablesOnlyMarki : public TKontrolerMarkiZefo_v2 {
public:
    void AddBrandInjectorTypes() override {}
};

class PortlessZefo : public TZefo_v2 {
public:
    PortlessZefo() : TZefo_v2(nullptr, {})
    {
        SetKontroler(std::make_unique<TablesOnlyKontroler>());
        SetMarki(std::make_unique<TablesOnlyMarki>());
        Setup(nullptr);
    }
};

// What a value name shows for a translation key: no language file is loaded.
inline QString Key(const char* key) { return QString::fromLatin1(key) + QString::fromLatin1(zefo::MissingTranslationSuffix); }
inline QString Literal(const char* name) { return QString::fromUtf8(name); }

// The object registered under the number, active or not; null when none.
inline TVirtualZefoInternalParam* Entry(const TZefo_v2& zefo, unsigned number, QString* name = nullptr)
{
    TVirtualZefoInternalParam* object = nullptr;
    bool used = false;
    QString registered;
    EParamBucketInfo state = EParamBucketInfo::Free;
    zefo.GetRegistry().GetEntry(number, object, used, registered, state);
    if (name)
        *name = registered;
    return state == EParamBucketInfo::Registered ? object : nullptr;
}

// Stores raw bytes and bits as a reply would, then decodes.
inline void ReceiveBytesAndBits(TVirtualZefoHardParameter& parameter, const Bytes& bytes, const Bytes& bits = {})
{
    for (unsigned i = 0; i < bytes.size(); ++i)
        parameter.SetRawByte(i, bytes[i]);
    for (unsigned i = 0; i < bits.size(); ++i)
        parameter.SetRawBitValue(i, bits[i]);
    parameter.DecodeRawData();
}

// The eight raw bits of a code, bit 0 first.
inline Bytes BitsOf(std::uint8_t code, int count)
{
    Bytes bits;
    for (int i = 0; i < count; ++i)
        bits.push_back(static_cast<std::uint8_t>((code >> i) & 1));
    return bits;
}

// The request payload the packet would send now, lead byte first.
inline Bytes Payload(const TZefo_v2& zefo, const Bytes& request)
{
    Bytes out;
    zefo.Packet(request).BuildPayload(out);
    return out;
}

struct ExpectedRow {
    unsigned number;
    const char* name;
    std::type_index kind;
    // 0: the row has no step; else what a raw number of 1 in byte 0 reads.
    double step;
    double minimum;
    double maximum;
    int rawBytes;
    int rawBits;
    Bytes request = {};
    std::uint8_t metricUnit = TValueUnits::NoMetric;
    bool active = true;
};

// Name, class, raw size, limits, step, unit, packet and active state of one row.
inline void ExpectRow(TZefo_v2& zefo, const ExpectedRow& row)
{
    SCOPED_TRACE(testing::Message() << "parameter " << row.number);
    QString name;
    TVirtualZefoInternalParam* object = Entry(zefo, row.number, &name);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(name, QString::fromLatin1(row.name));
    EXPECT_EQ(std::type_index(typeid(*object)), row.kind) << typeid(*object).name();
    EXPECT_EQ(object->IsActive() != 0, row.active);
    EXPECT_EQ(zefo.HasParameter(row.number), row.active);
    TVirtualZefoTransmissionPacket* expectedPacket = nullptr;
    if (!row.request.empty()) {
        expectedPacket = zefo.FindPacket(row.request);
        ASSERT_NE(expectedPacket, nullptr);
    }

    auto* hard = dynamic_cast<TVirtualZefoHardParameter*>(object);
    if (!hard) {
        // A command: what it sends is seen in the queue.
        auto* command = dynamic_cast<TAVirtualZefoCommandHandler*>(object);
        ASSERT_NE(command, nullptr);
        ASSERT_NE(expectedPacket, nullptr);
        command->Execute();
        EXPECT_TRUE(zefo.GetQueue().Contains(expectedPacket));
        zefo.GetQueue().Clear();
        return;
    }
    EXPECT_EQ(hard->GetPacket(), expectedPacket);
    EXPECT_EQ(hard->GetRawByteCount(), row.rawBytes);
    EXPECT_EQ(hard->GetRawBitCount(), row.rawBits);

    auto* scalar = dynamic_cast<TVirtualZefoScalarParam*>(object);
    ASSERT_NE(scalar, nullptr);
    EXPECT_DOUBLE_EQ(scalar->GetMinValue(), row.minimum);
    EXPECT_DOUBLE_EQ(scalar->GetMaxValue(), row.maximum);
    EXPECT_EQ(scalar->GetUnits().GetMetricUnit(), row.metricUnit);
    if (row.step != 0.0) {
        Bytes one(static_cast<std::size_t>(row.rawBytes), 0);
        one.at(0) = 1;
        ReceiveBytesAndBits(*hard, one);
        EXPECT_DOUBLE_EQ(scalar->GetValue(), row.step);
    }
}

// Every number in [first, last] is registered exactly when a row names it.
inline void ExpectOnlyTheseNumbers(const TZefo_v2& zefo, unsigned first, unsigned last,
                                   const std::vector<ExpectedRow>& rows)
{
    for (unsigned number = first; number <= last; ++number) {
        bool listed = false;
        for (const ExpectedRow& row : rows)
            listed = listed || row.number == number;
        EXPECT_EQ(Entry(zefo, number) != nullptr, listed) << "number " << number;
    }
}

using NameList = std::vector<std::pair<double, QString>>;

inline NameList ValueNamesOf(const TZefo_v2& zefo, unsigned number)
{
    auto* withString = dynamic_cast<TAVirtualZefoParamWithString*>(Entry(zefo, number));
    if (!withString) {
        ADD_FAILURE() << "no value names under " << number;
        return {};
    }
    std::vector<double> values;
    std::vector<QString> names;
    withString->GetValueNames(values, names);
    NameList list;
    for (std::size_t i = 0; i < values.size() && i < names.size(); ++i)
        list.emplace_back(values[i], names[i]);
    return list;
}

} // namespace tabletest
