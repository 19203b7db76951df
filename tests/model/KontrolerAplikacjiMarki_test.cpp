/*
 * Tests _LANG, which translates a key through the global brand controller and gives kTooEarly
 * whenever that pointer is empty. That covers the time before any controller exists, after
 * ScopedTestBrand clears it, and from inside the controller's own destructor.
 */
#include "BrandTestSupport.h"

#include <gtest/gtest.h>

namespace {

const QString kTooEarly = QStringLiteral("can't call _LANG() yet");

} // namespace

TEST(LANG, WithoutBrandControllerSaysItIsTooEarly)
{
    // Requires that no earlier test left a controller installed.
    ASSERT_FALSE(KontrolerAplikacjiMarki);
    EXPECT_EQ(_LANG("1400"), kTooEarly);
}

TEST(LANG, FollowsTheLanguageOfTheBrandController)
{
    {
        ScopedTestBrand brand;
        brand->AddLanguage("Polski.lng", {{"1400", "Uwaga"}});
        brand->AddLanguage("English.lng", {{"1400", "Warning"}});

        brand->SetLanguageFile("Polski.lng");
        EXPECT_EQ(_LANG("1400"), "Uwaga");
        brand->SetLanguageFile("English.lng");
        EXPECT_EQ(_LANG("1400"), "Warning");
        EXPECT_EQ(_LANG("9999"), "9999 -Err in transl.");
    }
    EXPECT_EQ(_LANG("1400"), kTooEarly);
}

TEST(LANG, LookupFromTheDyingBrandControllerIsTooEarlyNotACrash)
{
    QString seen;
    {
        ScopedTestBrand brand;
        brand->AddLanguage("", {{"1400", "Warning"}});
        // If this lookup reached the dying controller, seen would hold Warning instead of
        // kTooEarly.
        brand->onDestroy = [&seen] { seen = _LANG("1400"); };
    }
    EXPECT_EQ(seen, kTooEarly);
}
