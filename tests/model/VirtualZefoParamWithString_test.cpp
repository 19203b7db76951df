/*
 * Checks the value-name table of TVirtualZefoParamWithString, whose entries are either literal
 * texts or keys looked up through a TVirtZefoLangTranslator. A key is translated when added and
 * again only on TranslateValueNames, so a language change shows only after that call. Each value
 * holds one entry, kept in the order of its first addition, and a value without an entry is named
 * by an error text ending in its integer part. The fixture writes a Polish and an English language
 * file into a temporary folder and starts the translator on the Polish one.
 */
#include "TestFiles.h"
#include "VirtZefoLangTranslator.h"
#include "VirtualZefoParamWithString.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Prefix of the name given to a value with no entry; the value's truncated integer follows it.
const QString kNoName = "TVirtualZefoParamWithString(): No translation for ";

using modeltest::WriteFile;

struct Names {
    std::vector<double> values;
    std::vector<QString> names;
};

// Fetches values and names in one call so both can be compared against the expected order.
Names NamesOf(const TVirtualZefoParamWithString& p)
{
    Names n;
    p.GetValueNames(n.values, n.names);
    return n;
}

class ValueNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The second Polish name holds two bytes above 0x7F, so the check on value 6 covers the
        // translator's code-page decoding.
        WriteFile(polish, "Par101_V1=cztery\nPar101_V2=sze\x9c\xe6\n");
        WriteFile(english, "Par101_V1=four\nPar101_V2=six\n");
    }
    QTemporaryDir dir;
    QString polish = dir.filePath("Polski.lng");
    QString english = dir.filePath("English.lng");
    // Members are built in declaration order, so dir exists before the paths and translator before
    // p; the translator reads nothing at construction, so the files written in SetUp are the ones
    // seen.
    TVirtZefoLangTranslator translator{polish};
    TVirtualZefoParamWithString p{translator};
};

} // namespace

TEST_F(ValueNames, KeysFollowALanguageChangeAndLiteralsStay)
{
    p.AddValueNameKey(4, "Par101_V1");
    p.AddValueName(5, "Injector X-7");
    p.AddValueNameKey(6, "Par101_V2");
    EXPECT_EQ(p.GetValueName(4), "cztery");
    EXPECT_EQ(p.GetValueName(6), u"sze\u015b\u0107"_qs);

    translator.SetLanguageFile(english);
    // Nothing changes until the names are translated again.
    EXPECT_EQ(p.GetValueName(4), "cztery");
    p.TranslateValueNames();
    const Names n = NamesOf(p);
    // Values come back in insertion order, with the literal kept between the two keys.
    EXPECT_EQ(n.values, (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(n.names, (std::vector<QString>{"four", "Injector X-7", "six"}));

    // The same file edited on disk is read again when its name is set again.
    WriteFile(english, "Par101_V1=FOUR\n");
    // Setting the same name makes the translator reread the edited file; Par101_V2 is no longer in
    // it, so that key gets the missing-translation text while the literal stays.
    translator.SetLanguageFile(translator.GetLanguageFile());
    p.TranslateValueNames();
    EXPECT_EQ(NamesOf(p).names, (std::vector<QString>{"FOUR", "Injector X-7", "Par101_V2 -Err in transl."}));
}

TEST_F(ValueNames, MissingLanguageFileMarksKeysOnly)
{
    // The missing file is first looked for when the key is added, so the key carries the missing
    // mark while the literal keeps its text.
    translator.SetLanguageFile(dir.filePath("Missing.lng"));
    p.AddValueNameKey(1, "Par101_V1");
    p.AddValueName(2, "literal");
    EXPECT_EQ(NamesOf(p).names, (std::vector<QString>{"Par101_V1 -Err in transl.", "literal"}));
}

TEST_F(ValueNames, EntriesKeepOneValueEachAndTheirOrder)
{
    p.AddValueName(1, "one");
    p.AddValueName(3, "three");
    p.AddValueName(5, "five");

    p.AddValueName(3, "THREE");          // replaced in place
    p.AddValueNameKey(5, "Par101_V1");   // replaced in place, now a key
    p.SetValueName(7, "seven");          // no entry for 7: nothing added
    // Like SetValueName, SetValueNameKey only changes an existing entry, so 8 is not added.
    p.SetValueNameKey(8, "Par101_V2");
    Names n = NamesOf(p);
    EXPECT_EQ(n.values, (std::vector<double>{1, 3, 5}));
    EXPECT_EQ(n.names, (std::vector<QString>{"one", "THREE", "cztery"}));

    p.SetValueName(5, "Par101_V1");      // back to a literal text
    p.RemoveValueName(3);
    p.RemoveValueName(42);               // no entry: nothing
    n = NamesOf(p);
    EXPECT_EQ(n.values, (std::vector<double>{1, 5}));
    EXPECT_EQ(n.names, (std::vector<QString>{"one", "Par101_V1"}));

    p.ClearValueNames();
    n = NamesOf(p);
    EXPECT_TRUE(n.values.empty());
    EXPECT_TRUE(n.names.empty());
    // After clearing, even 0 has no entry and gets the error text.
    EXPECT_EQ(p.GetValueName(0), kNoName + "0");
}

TEST_F(ValueNames, UnknownValueIsNamedByItsTruncatedInteger)
{
    p.AddValueName(2, "two");
    // Values are truncated toward zero, so -1.7 gives -1 and -0.5 gives 0; values beyond the int
    // range stop at 2147483647 and -2147483648.
    const struct {
        double value;
        const char* tail;
    } cases[] = {
        {2.5, "2"}, {-1.7, "-1"}, {-0.5, "0"}, {255, "255"}, {1e12, "2147483647"}, {-1e12, "-2147483648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p.GetValueName(c.value), kNoName + c.tail) << c.value;
    EXPECT_EQ(p.GetValueName(2.0), "two");
}

TEST_F(ValueNames, CurrentValueNameNeedsAScalar)
{
    p.AddValueName(0, "zero");
    // p holds no scalar value, so the current name is the fixed text Error! although value 0 has a
    // name.
    EXPECT_EQ(p.GetCurrentValueName(), "Error!");
}
