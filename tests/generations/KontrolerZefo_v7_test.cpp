#include "PortlessGen2TestSupport.h"

#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v7.h"
#include "VirtualZefoScalarParam.h"
#include "Zefo_v7.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Brand hooks whose generation-7 features the test switches.
class FeatureMarki : public TKontrolerMarkiZefo_v7 {
public:
    bool IsHardwareTypeSupported(std::uint8_t) const override { return true; }
    bool HasObdAdapter() const override { return obd; }
    bool HasVlm2() const override { return vlm2; }

    bool obd = false;
    bool vlm2 = false;
};

class TypedKontroler : public TKontrolerZefo_v7 {
public:
    std::uint8_t GetHardwareType() const override { return type; }
    std::uint8_t type = 3;
};

// The generation-7 definition with those two, and no link.
class Zefo_v7ForTests : public TZefo_v7 {
public:
    Zefo_v7ForTests() : TZefo_v7(nullptr, {})
    {
        auto typed = std::make_unique<TypedKontroler>();
        kontroler = typed.get();
        SetKontroler(std::move(typed));
        auto features = std::make_unique<FeatureMarki>();
        marki = features.get();
        SetMarki(std::move(features));
        Setup(nullptr);
    }

    TypedKontroler* kontroler = nullptr;
    FeatureMarki* marki = nullptr;
};

class Generation7Features : public ::testing::Test {
protected:
    void Identify(double major, double minor)
    {
        gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 41).SetValue(major);
        gentest::ParameterOf<TVirtualZefoScalarParam>(zefo_, 42).SetValue(minor);
        kontroler_->UpdateVersionDependentParameters();
    }

    Zefo_v7ForTests zefo_;
    TypedKontroler* const kontroler_ = zefo_.kontroler;
    FeatureMarki* const marki_ = zefo_.marki;
};

TEST_F(Generation7Features, TheAdaptationLedSwitchComesWithFirmware7_5)
{
    const struct {
        double major, minor;
        bool offered;
    } cases[] = {{7, 4, false}, {7, 5, true}, {8, 0, true}, {6, 9, false}};
    for (const auto& c : cases) {
        Identify(c.major, c.minor);
        EXPECT_EQ(zefo_.HasParameter(815), c.offered) << c.major << "." << c.minor;
    }
}

TEST_F(Generation7Features, HardwareTypesOfferTheirSettings)
{
    const struct {
        std::uint8_t type;
        bool camshaft, wankel, emergencyAndRelease;
    } cases[] = {{5, false, false, false}, {3, true, true, true}, {4, true, false, true}, {1, false, false, true}};
    for (const auto& c : cases) {
        kontroler_->type = c.type;
        Identify(7, 5);
        SCOPED_TRACE(int(c.type));
        EXPECT_EQ(zefo_.HasParameter(1333), c.camshaft);
        EXPECT_EQ(zefo_.HasParameter(1334), c.camshaft);
        EXPECT_EQ(zefo_.HasParameter(1326), c.wankel);
        for (const unsigned number : {1355u, 1356u, 1320u, 1330u})
            EXPECT_EQ(zefo_.HasParameter(number), c.emergencyAndRelease) << number;
        EXPECT_TRUE(zefo_.HasParameter(1220));
        EXPECT_TRUE(zefo_.HasParameter(1221));
    }
}

TEST_F(Generation7Features, BrandFeaturesOfferTheObdAndVlm2Settings)
{
    for (const bool on : {false, true}) {
        marki_->obd = on;
        marki_->vlm2 = on;
        Identify(7, 5);
        for (const unsigned number : {1324u, 1336u, 1357u, 806u, 1230u, 1232u, 1328u})
            EXPECT_EQ(zefo_.HasParameter(number), on) << number;
    }
}

} // namespace
