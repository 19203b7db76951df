// The table from generation number to definition, and what every definition
// it builds files.

#include "GenerationRegistry.h"
#include "WireRequests.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

#include <memory>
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

// Code outside the packet tables asks a definition for a packet by its
// request bytes and goes without it when none is filed under them: a request
// asked for by other bytes than it is filed under would never go out. Every
// generation the program serves files each such request from the generation
// that brings it on, and no earlier one does.
TEST(GenerationRegistry, EveryRequestAskedForByItsBytesIsFiledFromItsGenerationOn)
{
    const zefo::GenerationRegistry& generations = zefo::GenerationRegistry::BuiltIn();
    for (std::uint32_t generation = generations.Oldest(); generation <= generations.Newest(); ++generation) {
        const std::unique_ptr<TZefo_v2> definition = generations.Construct(generation, {});
        ASSERT_NE(definition, nullptr) << generation;
        definition->Setup(nullptr);
        for (const zefo::request::FiledSince& filed : zefo::request::Filed) {
            const bool due = static_cast<int>(generation) >= filed.generation;
            EXPECT_EQ(definition->FindPacket(*filed.request) != nullptr, due)
                << "generation " << generation << ", request " << zefo::request::Describe(*filed.request);
        }
    }
}
