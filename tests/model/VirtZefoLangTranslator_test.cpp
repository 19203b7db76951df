#include "TestFiles.h"
#include "VirtZefoLangTranslator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QString kFixture = QStringLiteral(ZEFO_TEST_DATA_DIR "/translator.lng");

using modeltest::WriteFile;

QString Miss(const QString& key) { return key + " -Err in transl."; }

} // namespace

TEST(LangTranslator, LooksKeysUpInTheFixture)
{
    TVirtZefoLangTranslator translator(kFixture);
    const struct {
        const char* key;
        QString text;
    } cases[] = {
        {"Par1", "one"},                     // CR LF line end dropped; Par10 does not match Par1
        {"Par10", "ten"},
        {"Par2", "first"},                   // first of two occurrences; "par2" comes earlier
        {"par2", "lower"},
        {"PAR2", Miss("PAR2")},              // case-sensitive
        {"Par", Miss("Par")},                // a key must be followed by '=' right away
        {"Empty", ""},
        {"Eq", "a=b"},                       // only the first '=' separates
        {"Eq=a", "a=b"},                     // a key holding '=' answers after the line's first '='
        {"Eq=b", Miss("Eq=b")},
        {"Par101_V1", u"Zap\u0142on \u0104\u0107"_qs}, // Windows-1250 bytes decoded
        {"Long", QString(494, u'x')},        // a 499-character piece of a longer line
        {"Piece", "tail"},                   // the rest of that line is a line of its own
        {"Edge", QString(493, u'y')},        // 499 characters with the line feed: one line
        {"Last", "no line feed"},
        {"Missing", Miss("Missing")},
        {"", Miss("")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(translator.Translate(c.key), c.text) << c.key;
}

TEST(LangTranslator, ReadsLazilyAndAgainOnlyAfterTheNameIsSet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pl.lng");
    TVirtZefoLangTranslator translator(path);
    EXPECT_EQ(translator.GetLanguageFile(), path);

    // Constructing reads nothing: the file written afterwards is the one seen.
    WriteFile(path, "K=first\n");
    EXPECT_EQ(translator.Translate("K"), "first");

    // Kept in memory: a changed file is not seen by later lookups...
    WriteFile(path, "K=second\n");
    EXPECT_EQ(translator.Translate("K"), "first");
    // ...until the name is set again, even to the same name.
    translator.SetLanguageFile(path);
    EXPECT_EQ(translator.Translate("K"), "second");

    // An empty name keeps serving the file read before.
    translator.SetLanguageFile("");
    EXPECT_EQ(translator.GetLanguageFile(), "");
    EXPECT_EQ(translator.Translate("K"), "second");
}

TEST(LangTranslator, AFileThatDoesNotOpenIsNotRetriedUntilTheNameIsSet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing.lng");
    TVirtZefoLangTranslator translator(path);
    EXPECT_EQ(translator.Translate("K"), Miss("K"));

    WriteFile(path, "K=now here\n");
    EXPECT_EQ(translator.Translate("K"), Miss("K"));
    translator.SetLanguageFile(path);
    EXPECT_EQ(translator.Translate("K"), "now here");
}

TEST(LangTranslator, CodePageIsChosenAtConstruction)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cz.lng");
    WriteFile(path, "K=\xe8\n");
    EXPECT_EQ(TVirtZefoLangTranslator(path).Translate("K"), u"\u010d"_qs);                 // Windows-1250
    EXPECT_EQ(TVirtZefoLangTranslator(path, "Windows-1252").Translate("K"), u"\u00e8"_qs);
    EXPECT_THROW(TVirtZefoLangTranslator(path, "no-such-code-page"), std::invalid_argument);
}
