#include "KontrolerZefo_v2.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

namespace {

TEST(Zefo_v2WithoutPort, SetsUpAsAModelWithADefaultIdentity)
{
    TZefo_v2 zefo(nullptr, QString());
    zefo.Setup(nullptr);
    ASSERT_NE(zefo.GetKontrolerZefo(), nullptr);
    EXPECT_FALSE(zefo.RequestLiveData());
    EXPECT_TRUE(zefo.ReadSettingsImageAndWait());
    EXPECT_FALSE(zefo.ReadAllSettingsAndWait());
}

} // namespace
