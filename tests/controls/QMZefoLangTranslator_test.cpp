#include "ControlsTestSupport.h"
#include "QMZefoLangTranslator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using controls_test::WriteBytes;

namespace {

QString Miss(const QString& key) { return key + "= -Err in transl."; }
QString MissUnloaded(const QString& key) { return key + " -Err in transl."; }

class LangTranslatorTest : public ::testing::Test {
protected:
    QString File(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        WriteBytes(path, bytes);
        return path;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(LangTranslatorTest, FileFormatCases)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QString key;
        QString text;
    } cases[] = {
        {"first line wins", "840=first\r\n840=second\r\n", "840", "first"},
        {"longer key first", "8400=long\r\n840=short\r\n", "840", "short"},
        {"shorter key absent", "8400=long\r\n840=short\r\n", "84", Miss("84")},
        {"case-sensitive key", "language=Polski\r\n", "Language", Miss("Language")},
        {"'=' inside the text", "K==a=b\r\n", "K", "=a=b"},
        {"empty text", "K=\r\nL=x\r\n", "K", ""},
        {"blank before '=' is key", "K =x\r\n", "K", Miss("K")},
        {"blank after '=' is text", "K= x \r\n", "K", " x "},
        {"two escapes", "K=a\\nb\\nc\r\n", "K", "a\nb\nc"},
        {"escape at the end", "K=a\\n\r\n", "K", "a\n"},
        {"escaped backslash pair", "K=a\\\\nb\r\n", "K", "a\\\nb"},
        {"byte-order mark hides the first key", "\xEF\xBB\xBFK=x\r\nL=y\r\n", "K", Miss("K")},
        {"byte-order mark, next key found", "\xEF\xBB\xBFK=x\r\nL=y\r\n", "L", "y"},
        {"missing key", "K=x\r\n", "Q", Miss("Q")},
        {"LF endings", "K=x\nL=y\n", "L", "y"},
        {"CR endings", "K=x\rL=y\r", "L", "y"},
        {"CR text has no CR", "K=x\rL=y\r", "K", "x"},
        {"mixed endings", "K=x\r\rL=y\nM=z\r\n", "M", "z"},
        {"no final line end", "K=x\r\nL=last", "L", "last"},
        {"zero byte ends the text", QByteArray("K=x\r\nL=y\0\r\nM=z\r\n", 16), "M", Miss("M")},
        {"zero byte cuts its line", QByteArray("K=x\r\nL=y\0\r\nM=z\r\n", 16), "L", "y"},
        {"empty key finds '=' line", "K=x\r\n=bare\r\n", "", "bare"},
        {"comment lines ignored", "; K=comment\r\n[K]\r\nK=x\r\n", "K", "x"},
        {"empty file", "", "K", Miss("K")},
    };
    int n = 0;
    for (const auto& c : cases) {
        TQMZefoLangTranslator translator;
        translator.SetLanguageFileName(File(QString("case%1.lng").arg(n++), c.bytes));
        EXPECT_EQ(translator.Translate(c.key), c.text) << c.name;
    }
}

TEST_F(LangTranslatorTest, PolishAndRussianFilesDecodeByTheirNames)
{
    // The same bytes read as Windows-1250 in a Polish file and as
    // Windows-1251 in a Russian one.
    const QByteArray bytes = "K=\xA3\xF3\xBF\xEA\xB3\xEA\r\nR=\xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\n";
    TQMZefoLangTranslator polish;
    polish.SetLanguageFileName(File("Polish.lng", bytes));
    EXPECT_EQ(polish.Translate("K"), u"Łóżęłę"_qs);
    TQMZefoLangTranslator russian;
    russian.SetLanguageFileName(File("Russian.lng", bytes));
    EXPECT_EQ(russian.Translate("R"), u"Русский"_qs);
    TQMZefoLangTranslator english;
    english.SetLanguageFileName(File("English.lng", "K=caf\xE9\r\n"));
    EXPECT_EQ(english.Translate("K"), u"café"_qs);

    // A fixed code page wins over the name and reloads the file.
    polish.SetCodePage("Windows-1251");
    EXPECT_EQ(polish.Translate("R"), u"Русский"_qs);
    EXPECT_THROW(polish.SetCodePage("no-such-code-page"), std::invalid_argument);
    EXPECT_EQ(polish.GetCodePage(), "Windows-1251");
}

TEST_F(LangTranslatorTest, LoadsOnTheNextLookupAfterEachNameChange)
{
    const QString first = File("a.lng", "K=a\r\n");
    const QString second = File("b.lng", "K=b\r\n");
    TQMZefoLangTranslator translator;
    EXPECT_EQ(translator.Translate("K"), MissUnloaded("K")); // no name: nothing loaded

    // Two names without a lookup between them: only the second is read.
    translator.SetLanguageFileName(first);
    translator.SetLanguageFileName(second);
    QFile::remove(first);
    EXPECT_EQ(translator.Translate("K"), "b");

    // The file is not watched, and the same name again reloads it.
    WriteBytes(second, "K=b2\r\n");
    EXPECT_EQ(translator.Translate("K"), "b");
    translator.setProperty("vzLanguageFileName", second);
    EXPECT_EQ(translator.GetLanguageFileName(), second);
    EXPECT_EQ(translator.Translate("K"), "b2");

    // A name of no file, or an empty one, keeps the texts loaded before;
    // a missing file is not looked for again by later lookups.
    const QString later = dir.filePath("later.lng");
    translator.SetLanguageFileName(later);
    EXPECT_EQ(translator.Translate("K"), "b2");
    WriteBytes(later, "K=later\r\n");
    EXPECT_EQ(translator.Translate("K"), "b2");
    translator.SetLanguageFileName("");
    EXPECT_EQ(translator.Translate("K"), "b2");
    translator.SetLanguageFileName(later);
    EXPECT_EQ(translator.Translate("K"), "later");

    // A folder is no file: the texts stay.
    translator.SetLanguageFileName(dir.path());
    EXPECT_EQ(translator.Translate("K"), "later");
}

// Translators that read the same file share its parsed lines; each still
// sees what the file holds when it loads, also after a rewrite of the same
// size, and one translator's reload leaves the others' texts as they were.
TEST_F(LangTranslatorTest, TranslatorsOfOneFileEachSeeItAsTheyLoadedIt)
{
    const QString path = File("shared.lng", "K=one\r\n");
    TQMZefoLangTranslator first;
    TQMZefoLangTranslator second;
    first.SetLanguageFileName(path);
    second.SetLanguageFileName(path);
    EXPECT_EQ(first.Translate("K"), "one");
    EXPECT_EQ(second.Translate("K"), "one");

    WriteBytes(path, "K=two\r\n");
    second.SetLanguageFileName(path);
    EXPECT_EQ(second.Translate("K"), "two");
    EXPECT_EQ(first.Translate("K"), "one");

    TQMZefoLangTranslator third;
    third.SetLanguageFileName(path);
    EXPECT_EQ(third.Translate("K"), "two");
    // The same bytes under another code page are decoded anew.
    WriteBytes(path, "K=\xB3\r\n");
    third.SetCodePage("Windows-1250");
    EXPECT_EQ(third.Translate("K"), QString(QChar(0x0142)));
    first.SetCodePage("Windows-1252");
    EXPECT_EQ(first.Translate("K"), QString(QChar(0x00B3)));
}

TEST_F(LangTranslatorTest, AFileThatCannotBeReadLeavesNoTexts)
{
    TQMZefoLangTranslator translator;
    translator.SetLanguageFileName(File("a.lng", "K=a\r\n"));
    ASSERT_EQ(translator.Translate("K"), "a");

    // A socket exists as a file but opens for no one.
    const QByteArray path = QFile::encodeName(dir.filePath("socket.lng"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);

    translator.SetLanguageFileName(QFile::decodeName(path));
    EXPECT_EQ(translator.Translate("K"), MissUnloaded("K"));
    ::close(fd);
}

TEST_F(LangTranslatorTest, APlaceholderServesTheNextLookupOnly)
{
    TQMZefoLangTranslator translator;
    translator.SetLanguageFileName(File("p.lng", "T=%d of %d\r\nU=none here\r\n"));

    translator.ReplaceInNextTranslate("%d", 12);
    EXPECT_EQ(translator.Translate("T"), "12 of %d"); // first occurrence only
    EXPECT_EQ(translator.Translate("T"), "%d of %d"); // dropped after use

    translator.ReplaceInNextTranslate("%d", 2.6);
    EXPECT_EQ(translator.Translate("T"), "3 of %d");
    translator.ReplaceInNextTranslate("%d", -2.5);
    EXPECT_EQ(translator.Translate("T"), "-3 of %d");
    translator.ReplaceInNextTranslate("%d", -0.4);
    EXPECT_EQ(translator.Translate("T"), "0 of %d");

    // The last call before a lookup counts.
    translator.ReplaceInNextTranslate("%d", 1);
    translator.ReplaceInNextTranslate("of", QString("z"));
    EXPECT_EQ(translator.Translate("T"), "%d z %d");

    // A missing key drops the placeholder too.
    translator.ReplaceInNextTranslate("%d", 5);
    EXPECT_EQ(translator.Translate("Nope"), Miss("Nope"));
    EXPECT_EQ(translator.Translate("T"), "%d of %d");

    // A text without the placeholder stays as it is.
    translator.ReplaceInNextTranslate("%d", 7);
    EXPECT_EQ(translator.Translate("U"), "none here");
}
