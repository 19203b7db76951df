// What a settings file loaded with the link up writes to the controller, each
// generation against its simulated controller over a pseudo-terminal: the
// file's 3D maps, for the first generation with the maps and the newest one;
// and from generation 8 on the adaptation clear (0xF0 0x4F 0xFF) behind the
// settings write, with or without the VLM2 open-loop map after it, once
// through which the settings count as written and the adaptation poll goes
// on.

#include "DefinitionOnWireTestSupport.h"

#include "ControllerIdentity.h"
#include "Gen11Controller.h"
#include "Gen7Controller.h"
#include "Gen8Controller.h"
#include "InfoOFirmware.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v7.h"
#include "KontrolerZefo_v8.h"
#include "SerializacjaDanych.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v11.h"
#include "Zefo_v7.h"
#include "Zefo_v8.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Brand hooks of kind M that offer the VLM2 adaptation, whose settings
// files carry the 3D maps, on the simulated hardware.
template <typename M>
class Vlm2Marki : public M {
public:
    bool IsHardwareTypeSupported(std::uint8_t) const override { return true; }
    bool HasVlm2() const override { return true; }
};

// The definition Z with those hooks.
template <typename Z, typename M>
class WithVlm2 : public Z {
public:
    using Z::Z;
    void Initialize(zefo::DefinitionFactory* recogniser) override
    {
        if (!this->GetMarki())
            this->SetMarki(std::make_unique<Vlm2Marki<M>>());
        Z::Initialize(recogniser);
    }
};

// A map unlike the car's and unlike an empty one: every cell its own value,
// two of three cells collected.
zefo::Gen7Map PatternedMap(std::uint8_t seed)
{
    zefo::Gen7Map map;
    for (std::size_t k = 0; k < zefo::Gen7Map::kCells; ++k) {
        map.cells[k] = static_cast<std::uint8_t>(seed + k * 7);
        map.collected[k] = k % 3 != 0;
    }
    return map;
}

template <typename Setup>
class MapsOfALoadedFile : public Setup {
protected:
    void PutIntoProgram(unsigned number, const zefo::Gen7Map& map)
    {
        auto* const raw = this->zefo_.template FindParameter<TVirtualZefoHardParameter>(number);
        ASSERT_NE(raw, nullptr);
        const std::vector<std::uint8_t> image = map.Image();
        ASSERT_EQ(raw->GetRawByteCount(), static_cast<int>(image.size()));
        for (std::size_t i = 0; i < image.size(); ++i)
            raw->SetRawByte(static_cast<unsigned>(i), image[i]);
        raw->DecodeRawData();
    }
};

using Gen7 = gentest::OnWire<WithVlm2<TZefo_v7, TKontrolerMarkiZefo_v7>, zefo::Gen7Controller>;
using Gen11 = gentest::OnWire<WithVlm2<TZefo_v11, TKontrolerMarkiZefo_v11>, zefo::Gen11Controller>;
using MapGenerations = ::testing::Types<Gen7, Gen11>;
TYPED_TEST_SUITE(MapsOfALoadedFile, MapGenerations);

TYPED_TEST(MapsOfALoadedFile, TheControllersMapsAreTheFilesAfterTheLoad)
{
    this->controller_.StartThread();
    ASSERT_TRUE(this->zefo_.ReadAllSettingsAndWait());
    this->RunOnce();
    const zefo::Gen7Map petrol = PatternedMap(3);
    const zefo::Gen7Map gas = PatternedMap(101);
    // The controller gets the maps through their writes; saving reads them
    // back into the file.
    this->PutIntoProgram(1220, petrol);
    this->PutIntoProgram(1221, gas);
    ASSERT_TRUE(this->Exchange(this->zefo_.Packet({0xF0, 0x5B})));
    ASSERT_TRUE(this->Exchange(this->zefo_.Packet({0xF0, 0x5C})));
    ASSERT_EQ(this->controller_.PetrolMap().Image(), petrol.Image());
    auto& kontroler = dynamic_cast<TKontrolerZefo_v7&>(*this->zefo_.GetKontroler());
    TSerializacjaDanych file;
    kontroler.SaveSettings(file);
    ASSERT_TRUE(this->RunUntilIdle());
    this->RunOnce();

    file.SetPosition(0);
    const std::size_t before = this->RequestCount();
    std::int32_t formatVersion = 0;
    TInfoOFirmware fileFirmware;
    ASSERT_EQ(kontroler.LoadSettings(file, formatVersion, fileFirmware), 0);
    ASSERT_TRUE(this->RunUntilIdle());
    this->RunOnce();
    ASSERT_TRUE(this->RunUntilIdle());

    const auto heads = this->RequestHeads(before, 2);
    ASSERT_NE(std::find(heads.begin(), heads.end(), std::vector<std::uint8_t>{0xF0, 0x2A}), heads.end())
        << "the load's full read empties both maps before they are written";
    EXPECT_EQ(this->controller_.PetrolMap().Image(), petrol.Image());
    EXPECT_EQ(this->controller_.GasMap().Image(), gas.Image());
}

using Bytes = std::vector<std::uint8_t>;

// A definition of generation `generation` against its simulated controller,
// on hardware with or without VLM2.
template <typename Z, typename C, int generation, bool vlm2, bool variant>
struct LoadCase {
    using Zefo = Z;
    using Controller = C;
    static constexpr int kGeneration = generation;
    static constexpr bool kVlm2 = vlm2;
    static constexpr bool kVariant = variant;
};
// The tables' own hardware has no VLM2; the brand's Velmor has it (on
// generation 11 on the variant's board).
using Gen8WithoutVlm2 = LoadCase<TZefo_v8, zefo::Gen8Controller, 8, false, false>;
using Gen8WithVlm2 = LoadCase<TZefo_v8, zefo::Gen8Controller, 8, true, false>;
using Gen11WithoutVlm2 = LoadCase<TZefo_v11, zefo::Gen11Controller, 11, false, false>;
using Gen11WithVlm2 = LoadCase<TZefo_v11, zefo::Gen11VariantController, 11, true, true>;

template <typename Case>
class AfterASettingsLoad : public gentest::OnWire<typename Case::Zefo, typename Case::Controller> {
protected:
    void SetUp() override
    {
        if constexpr (Case::kVlm2)
            this->controller_.SetIdentity(zefo::IdentityOf(Case::kGeneration, zefo::SimulatedHardware::Velmor));
        if constexpr (Case::kVariant)
            this->zefo_.SetVariantFlag(true);
        gentest::OnWire<typename Case::Zefo, typename Case::Controller>::SetUp();
    }
    TKontrolerZefo_v8& Kontroler() { return dynamic_cast<TKontrolerZefo_v8&>(*this->zefo_.GetKontrolerZefo()); }
    // How often the controller received `request` whole from request `from` on.
    std::ptrdiff_t Received(const Bytes& request, std::size_t from)
    {
        const auto requests = this->controller_.Simulator().Requests();
        return std::count(requests.begin() + static_cast<std::ptrdiff_t>(from), requests.end(), request);
    }
};

using LoadGenerations = ::testing::Types<Gen8WithoutVlm2, Gen8WithVlm2, Gen11WithoutVlm2, Gen11WithVlm2>;
TYPED_TEST_SUITE(AfterASettingsLoad, LoadGenerations);

TYPED_TEST(AfterASettingsLoad, TheAdaptationIsClearedTheSettingsCountAsWrittenAndThePollGoesOn)
{
    this->controller_.StartThread();
    ASSERT_TRUE(this->zefo_.ReadAllSettingsAndWait());
    this->RunOnce();
    TSerializacjaDanych file;
    this->Kontroler().SaveSettings(file);
    ASSERT_TRUE(this->RunUntilIdle());
    this->RunOnce();

    gentest::EventCounter written;
    this->Kontroler().SettingsWrittenEvent.Add(&written, &gentest::EventCounter::Count);
    const std::size_t before = this->RequestCount();
    const int clears = this->controller_.AdaptationClears();
    ASSERT_NO_FATAL_FAILURE(this->LoadSettingsFile(file));
    ASSERT_TRUE(this->RunUntilIdle());
    this->RunOnce();
    this->Kontroler().SettingsWrittenEvent.Remove(&written, &gentest::EventCounter::Count);

    // F0 4F FF and the checksum (0xF0 + 0x4F + 0xFF) mod 256 = 0x3E.
    EXPECT_EQ(this->Received({0xF0, 0x4F, 0xFF, 0x3E}, before), 1);
    EXPECT_EQ(this->controller_.AdaptationClears(), clears + 1);
    const auto heads = this->RequestHeads(before, 2);
    EXPECT_EQ(std::count(heads.begin(), heads.end(), Bytes{0xF0, 0x78}), TypeParam::kVlm2 ? 1 : 0)
        << "the open-loop correction map goes out with VLM2 only";
    EXPECT_EQ(written.count, 1);

    // Its three steps read the adaptation limits once at least.
    const std::size_t polled = this->RequestCount();
    for (int tick = 0; tick < 3; ++tick) {
        this->Kontroler().PollAdaptationData();
        ASSERT_TRUE(this->RunUntilIdle());
    }
    const auto pollHeads = this->RequestHeads(polled, 2);
    EXPECT_NE(std::find(pollHeads.begin(), pollHeads.end(), Bytes{0xF0, 0x69}), pollHeads.end());
}

} // namespace
