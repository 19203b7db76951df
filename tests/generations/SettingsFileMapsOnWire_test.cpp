// A settings file loaded with the link up writes the file's 3D maps to the
// controller, for the first generation with the maps and the newest one, each
// against its simulated controller over a pseudo-terminal.

#include "DefinitionOnWireTestSupport.h"

#include "Gen11Controller.h"
#include "Gen7Controller.h"
#include "InfoOFirmware.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v7.h"
#include "SerializacjaDanych.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v11.h"
#include "Zefo_v7.h"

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
zefo::Gen7Map Pattern(std::uint8_t seed)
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
    const zefo::Gen7Map petrol = Pattern(3);
    const zefo::Gen7Map gas = Pattern(101);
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

} // namespace
