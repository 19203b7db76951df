// Decoding of the identification record and the generation factory; no port.

#include "InicjalizatorWersji.h"
#include "KontrolerZefo_v2.h"
#include "RecogniserTestSupport.h"

#include "Zefo_v11.h"

#include <gtest/gtest.h>

#include <stdexcept>

using apptest::Identification;
using apptest::IdentificationReply;
using apptest::ValueOf;

namespace {

// Reply length passed to IdentificationReply to build the full reply, set against the 12-byte
// identification block in the first test.
constexpr std::size_t kFullImage = 1021;

// Seeds cylinderVariant with 6 before decoding, so tests can tell which fields the decoder writes
// and which it leaves alone. It returns the record even when decoding fails, so a refusal can
// still be inspected. The decoder's result goes through `result` only when a pointer is given.
TInfoOFirmware Decoded(TInicjalizatorWersji& recogniser, const apptest::Bytes& reply, bool* result = nullptr)
{
    TInfoOFirmware record;
    record.cylinderVariant = 6;
    const bool decoded = recogniser.DecodeInfoOFirmware(reply, record);
    if (result)
        *result = decoded;
    return record;
}

} // namespace

// The same identification is decoded from a 12-byte reply and from a kFullImage-byte reply. Both
// must succeed and give records that compare equal, so the decoder reads the block the same way at
// either length.
TEST(DecodeInfoOFirmware, ShortIdentificationBlockDecodesAsTheFullReply)
{
    TInicjalizatorWersji recogniser;
    const Identification id {.generation = 2, .subVersion = 7, .model = 4, .type = 1, .board = 9};
    bool shortResult = false;
    bool fullResult = false;
    const TInfoOFirmware fromBlock = Decoded(recogniser, IdentificationReply(id, 12), &shortResult);
    const TInfoOFirmware fromImage = Decoded(recogniser, IdentificationReply(id, kFullImage), &fullResult);

    EXPECT_TRUE(shortResult);
    EXPECT_TRUE(fullResult);
    EXPECT_EQ(fromBlock, fromImage);
    EXPECT_EQ(fromBlock.generation, 2);
    EXPECT_EQ(fromBlock.subVersion, 7);
    EXPECT_EQ(fromBlock.model, 4);
    EXPECT_EQ(fromBlock.type, 1);
    EXPECT_EQ(fromBlock.board, 9);
    // Fields the record does not carry from the reply keep their values.
    EXPECT_EQ(fromBlock.cylinderVariant, 6);
    // year also stays at its default, as it is not taken from the reply.
    EXPECT_EQ(fromBlock.year, 0);
}

// Generation 12 is one above GetMaxGeneration. The decoder reports failure, yet it still fills
// generation, subVersion and model and raises IsGenerationUnsupported, so a caller can name the
// refused generation.
TEST(DecodeInfoOFirmware, GenerationAboveElevenIsRefusedButNamed)
{
    TInicjalizatorWersji recogniser;
    bool result = true;
    const TInfoOFirmware record
        = Decoded(recogniser, IdentificationReply({.generation = 12, .subVersion = 1, .model = 5}, 12), &result);
    EXPECT_FALSE(result);
    EXPECT_TRUE(recogniser.IsGenerationUnsupported());
    EXPECT_EQ(record.generation, 12);
    EXPECT_EQ(record.subVersion, 1);
    EXPECT_EQ(record.model, 5);
}

// Decoding generation 12 first raises the unsupported flag, so the loop below can show that every
// refused reply clears it again along with the other two flags.
TEST(DecodeInfoOFirmware, ForeignHeaderLeavesTheRecordAndClearsTheFlags)
{
    TInicjalizatorWersji recogniser;
    Decoded(recogniser, IdentificationReply({.generation = 12}, 12));
    ASSERT_TRUE(recogniser.IsGenerationUnsupported());

    // The four replies are two with a different header, one cut short after three bytes, and an
    // empty one. Each is copied per pass.
    for (apptest::Bytes reply : {apptest::Bytes {0xF0, 0x00, 0x14, 0x08, 2, 5, 0, 0, 0, 0, 0, 0, 0, 3, 0, 4},
                                 apptest::Bytes {0xAA, 0x00, 0x14, 0x0C, 2, 5, 0, 0, 0, 0, 0, 0, 0, 3, 0, 4},
                                 apptest::Bytes {0xF0, 0x00, 0x14}, apptest::Bytes {}}) {
        TInfoOFirmware record;
        // A sentinel of 77 shows that a refused reply writes nothing into the record.
        record.generation = 77;
        EXPECT_FALSE(recogniser.DecodeInfoOFirmware(reply, record));
        EXPECT_EQ(record.generation, 77);
        EXPECT_FALSE(recogniser.IsGenerationUnsupported());
        EXPECT_FALSE(recogniser.IsOtherFamilyDetected());
        EXPECT_FALSE(recogniser.IsHighSpeedDeviceDetected());
    }
}

// Version 10.4 still decodes (the result is true). Being excluded is reported only through
// IsExcludedVersionDetected, not as a failed decode.
TEST(DecodeInfoOFirmware, VersionTenFourIsExcluded)
{
    TInicjalizatorWersji recogniser;
    bool result = false;
    Decoded(recogniser, IdentificationReply({.generation = 10, .subVersion = 4}, 12), &result);
    EXPECT_TRUE(result);
    EXPECT_TRUE(recogniser.IsExcludedVersionDetected());
}

// Every generation from 0 to 11 inclusive is accepted. 12 and the largest 32-bit value are
// refused, so the check is a plain upper bound with no wrap-around.
TEST(TInicjalizatorWersji, SupportsGenerationsUpToEleven)
{
    const TInicjalizatorWersji recogniser;
    EXPECT_EQ(recogniser.GetMaxGeneration(), 11u);
    for (std::uint32_t generation = 0; generation <= 11; ++generation)
        EXPECT_TRUE(recogniser.IsGenerationSupported(generation)) << generation;
    EXPECT_FALSE(recogniser.IsGenerationSupported(12));
    EXPECT_FALSE(recogniser.IsGenerationSupported(0xFFFFFFFFu));
}

// With the last argument true the object comes back initialized. With false it is built but left
// uninitialized. In both cases the second argument is null. The controller points back at this
// recogniser and carries model, board and cylinderVariant from the record as its identity.
TEST(CreateZefo, BuildsGenerationTwoWithTheRecordAsItsIdentity)
{
    TInicjalizatorWersji recogniser;
    TInfoOFirmware record;
    record.generation = 2;
    record.model = 3;
    record.board = 4;
    record.cylinderVariant = 6;
    const std::unique_ptr<TZefo_v2> zefo = recogniser.CreateZefo(record, nullptr, true);
    ASSERT_NE(zefo, nullptr);
    EXPECT_TRUE(zefo->IsInitialized());
    EXPECT_EQ(zefo->GetKontrolerZefo()->GetRecogniser(), &recogniser);
    const TInfoOFirmware identity = zefo->GetKontrolerZefo()->GetFirmwareInfo();
    EXPECT_EQ(identity.model, 3);
    EXPECT_EQ(identity.board, 4);
    EXPECT_EQ(identity.cylinderVariant, 6);

    const std::unique_ptr<TZefo_v2> bare = recogniser.CreateZefo(record, nullptr, false);
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->IsInitialized());
}

// The list of generations without a definition is built from the registry itself. It holds the
// fixed out-of-range values 0, 1, 12 and 17, plus any generation from 2 to 11 that BuiltIn()
// lacks. For every one of them CreateZefo returns null, and the recogniser is left holding no
// object.
TEST(CreateZefo, BuildsNothingForAGenerationWithoutADefinition)
{
    TInicjalizatorWersji recogniser;
    std::vector<std::int32_t> unserved = {0, 1, 12, 17};
    for (std::int32_t generation = 2; generation <= 11; ++generation) {
        if (!zefo::GenerationRegistry::BuiltIn().Has(static_cast<std::uint32_t>(generation)))
            unserved.push_back(generation);
    }
    for (const std::int32_t generation : unserved) {
        TInfoOFirmware record;
        record.generation = generation;
        EXPECT_EQ(recogniser.CreateZefo(record, nullptr, true), nullptr) << generation;
    }
    EXPECT_EQ(recogniser.GetZefo(), nullptr);
}

// The placeholder has no port but is initialized. Parameter 41 reads as the newest built-in
// generation and parameter 42 reads as zero.
TEST(CreatePlaceholderZefo, IsThePortlessNewestGenerationShowingItsVersion)
{
    TInicjalizatorWersji recogniser;
    const std::unique_ptr<TZefo_v2> placeholder = recogniser.CreatePlaceholderZefo();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetPort(), nullptr);
    EXPECT_TRUE(placeholder->IsInitialized());
    EXPECT_EQ(ValueOf(*placeholder, 41), double(zefo::GenerationRegistry::BuiltIn().Newest()));
    EXPECT_EQ(ValueOf(*placeholder, 42), 0.0);
}

// With the built-in table the newest generation is 11, so both the placeholder and the playback
// object are TZefo_v11. Parameters 1 and 41 both read 11. The playback object also has no port.
TEST(CreatePlaceholderZefo, TheProgramStartsAndPlaysBackWithGeneration11)
{
    TInicjalizatorWersji recogniser;
    const std::unique_ptr<TZefo_v2> placeholder = recogniser.CreatePlaceholderZefo();
    ASSERT_NE(dynamic_cast<TZefo_v11*>(placeholder.get()), nullptr);
    EXPECT_EQ(ValueOf(*placeholder, 1), 11.0);
    EXPECT_EQ(ValueOf(*placeholder, 41), 11.0);
    EXPECT_EQ(ValueOf(*placeholder, 42), 0.0);

    const std::unique_ptr<TZefo_v2> playback = recogniser.CreatePlaybackZefo();
    ASSERT_NE(dynamic_cast<TZefo_v11*>(playback.get()), nullptr);
    EXPECT_EQ(playback->GetPort(), nullptr);
}

using apptest::kThrowawayGeneration;
using apptest::TZefo_Throwaway;
using apptest::WithThrowawayGeneration;

// In the table from WithThrowawayGeneration, generations 2 and 5 are registered and 4 is not.
// Generation 5 builds the throwaway type. Every object that is built carries the record's model.
TEST(CreateZefo, BuildsEveryRegisteredGenerationAndNothingForTheOthers)
{
    TInicjalizatorWersji recogniser(WithThrowawayGeneration());
    for (const std::int32_t generation : {2, 4, 5}) {
        TInfoOFirmware record;
        record.generation = generation;
        record.model = 4;
        const std::unique_ptr<TZefo_v2> zefo = recogniser.CreateZefo(record, nullptr, true);
        EXPECT_EQ(zefo != nullptr, generation != 4) << generation;
        if (!zefo)
            continue;
        EXPECT_EQ(dynamic_cast<TZefo_Throwaway*>(zefo.get()) != nullptr, generation == 5) << generation;
        EXPECT_EQ(zefo->GetKontrolerZefo()->GetFirmwareInfo().model, 4);
    }
}

// The start makes the placeholder ahead, in the language the settings name;
// what it is handed is in the language set when it asks, of the table then
// served, and a placeholder made ahead serves once.
TEST(CreatePlaceholderZefo, OneMadeAheadServesOnlyTheLanguageAndTableItWasMadeFor)
{
    const QString first = QStringLiteral("First.lng");
    const QString second = QStringLiteral("Second.lng");
    struct Case {
        const char* what;
        QString setAfter;
        bool newTable;
        std::uint32_t generation;
    };
    // The three cases keep the language, change the language after preparing, or swap the
    // generation table after preparing. The expected generation is the newest in the table in
    // force when the placeholder is asked for.
    const Case cases[] = {
        {"the language made for", first, false, zefo::GenerationRegistry::BuiltIn().Newest()},
        {"another language", second, false, zefo::GenerationRegistry::BuiltIn().Newest()},
        {"another table", first, true, kThrowawayGeneration},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TInicjalizatorWersji recogniser;
        recogniser.SetLanguageFileName(first);
        // Made ahead for the first language, before the language and table are changed.
        recogniser.PreparePlaceholderZefo(first);
        recogniser.SetLanguageFileName(c.setAfter);
        if (c.newTable)
            recogniser.SetGenerations(WithThrowawayGeneration());
        // Asking twice shows that the second request, which can no longer use the object made
        // ahead, still gets the current language and table.
        for (int ask = 0; ask < 2; ++ask) {
            const std::unique_ptr<TZefo_v2> placeholder = recogniser.CreatePlaceholderZefo();
            ASSERT_NE(placeholder, nullptr);
            EXPECT_EQ(placeholder->GetLanguageFile(), c.setAfter);
            EXPECT_EQ(placeholder->GetPort(), nullptr);
            EXPECT_EQ(ValueOf(*placeholder, 41), double(c.generation));
            EXPECT_EQ(ValueOf(*placeholder, 42), 0.0);
        }
    }
}

// The throwaway generation is the newest in this table. Placeholder and playback are therefore
// both of its type, and playback is portless and initialized.
TEST(CreatePlaceholderZefo, PlaceholderAndPlaybackAreOfTheNewestRegisteredGeneration)
{
    TInicjalizatorWersji recogniser(WithThrowawayGeneration());
    const std::unique_ptr<TZefo_v2> placeholder = recogniser.CreatePlaceholderZefo();
    ASSERT_NE(dynamic_cast<TZefo_Throwaway*>(placeholder.get()), nullptr);
    EXPECT_EQ(ValueOf(*placeholder, 41), double(kThrowawayGeneration));

    const std::unique_ptr<TZefo_v2> playback = recogniser.CreatePlaybackZefo();
    ASSERT_NE(dynamic_cast<TZefo_Throwaway*>(playback.get()), nullptr);
    EXPECT_EQ(playback->GetPort(), nullptr);
    EXPECT_TRUE(playback->IsInitialized());
}
