// The table from generation number to definition.

#include "GenerationRegistry.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(GenerationRegistry, BuildsTheRegisteredNumbersOnlyAndKnowsItsRange)
{
    zefo::GenerationRegistry generations;
    EXPECT_THROW(static_cast<void>(generations.Newest()), std::logic_error);
    generations.Add(4, zefo::ConstructDefinition<TZefo_v2>);
    generations.Add(2, zefo::ConstructDefinition<TZefo_v2>);

    EXPECT_EQ(generations.Oldest(), 2u);
    EXPECT_EQ(generations.Newest(), 4u);
    EXPECT_TRUE(generations.Has(4));
    EXPECT_FALSE(generations.Has(3));
    EXPECT_EQ(generations.Construct(3, {}), nullptr);
    const std::unique_ptr<TZefo_v2> built = generations.Construct(4, {});
    ASSERT_NE(built, nullptr);
    EXPECT_FALSE(built->IsInitialized());
}

TEST(GenerationRegistry, RefusesANumberTwiceAndAnEmptyConstructor)
{
    zefo::GenerationRegistry generations;
    generations.Add(2, zefo::ConstructDefinition<TZefo_v2>);
    EXPECT_THROW(generations.Add(2, zefo::ConstructDefinition<TZefo_v2>), std::logic_error);
    EXPECT_THROW(generations.Add(3, nullptr), std::logic_error);
    EXPECT_FALSE(generations.Has(3));
}

TEST(GenerationRegistry, TheProgramServesGenerationTwo)
{
    EXPECT_TRUE(zefo::GenerationRegistry::BuiltIn().Has(2));
    EXPECT_EQ(zefo::GenerationRegistry::BuiltIn().Oldest(), 2u);
}
