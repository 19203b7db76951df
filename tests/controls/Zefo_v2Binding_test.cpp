#include "ControlsTestSupport.h"
#include "Zefo_v2.h"

#include <QWidget>

#include <gtest/gtest.h>

using controls_test::kLangDir;
using controls_test::ProbeLabel;

// A form bound to a generation-2 definition without a port, with the shipped
// language files: the definition's value names and the form's texts both
// follow a switch from Polish to Russian, each file decoded in its code page.
TEST(Zefo_v2Binding, BindsAndFollowsALanguageSwitch)
{
    TZefo_v2 zefo(nullptr, kLangDir + "/Polish.lng");
    zefo.Setup(nullptr);
    QWidget form;
    auto* translator = new TQMZefoLangTranslator(&form);
    translator->SetLanguageFileName(kLangDir + "/Polish.lng");
    auto* source = new TQMVirtualZefoSource(&form);
    auto* cylinders = new ProbeLabel(&form);
    cylinders->SetVirtualZefoSource(source);
    cylinders->binding.ParameterNumber = 102;
    cylinders->SetLangTranslator(translator);
    cylinders->SetHintTranslate("ParCustom3_Yes");
    auto* absent = new ProbeLabel(&form);
    absent->SetVirtualZefoSource(source);
    absent->binding.ParameterNumber = 9999;

    source->SetVirtualZefo(&zefo);
    source->Initialize();
    ASSERT_TRUE(cylinders->binding.IsBound());
    EXPECT_FALSE(absent->binding.IsBound());
    EXPECT_EQ(cylinders->toolTip(), "Tak");
    TAVirtualZefoParamWithString* names = nullptr;
    ASSERT_TRUE(zefo.GetParamWithString(102, names));
    EXPECT_EQ(names->GetValueName(4), "4 cylindry");

    zefo.SetLanguageFile(kLangDir + "/Russian.lng");
    translator->SetLanguageFileName(kLangDir + "/Russian.lng");
    source->Initialize();
    EXPECT_EQ(cylinders->toolTip(), u"Да"_qs);
    EXPECT_EQ(names->GetValueName(4), u"4 цилиндра"_qs);

    // The user's value reaches the parameter and shows after the next cycle.
    cylinders->UserSets(2);
    zefo.Process();
    source->Process();
    EXPECT_EQ(cylinders->shown, 2.0);
}
