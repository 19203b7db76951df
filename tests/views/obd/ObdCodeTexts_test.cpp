// The trouble-code table: code indices, the list format and the language's list.

#include "ObdCodeTexts.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <optional>
#include <set>

using zefo::obd::CodeTextTable;
using zefo::obd::CodeToIndex;

// The index is the letter's base (P 0, C 10000, B 20000, U 30000) plus four decimal digits. For
// example, B1234 gives 20000 + 1234 = 21234. Only the four characters after the letter count, so
// P04201 gives 420. A lowercase letter, a space, a sign, a hex digit or too few digits gives no
// index.
TEST(ObdCodeIndex, TheLetterGivesTheBaseAndFourDecimalDigitsTheRest)
{
    const struct {
        const char* code;
        std::optional<int> index;
    } cases[] = {
        {"P0001", 1},        {"P0420", 420},      {"P9999", 9999},          {"C0035", 10035},
        {"B1234", 21234},    {"U0100", 30100},    {"U0431", 30431},         {"P04201", 420},
        // Codes a car may report that no list holds: no index, no exception.
        {"P0A80", std::nullopt}, {"U3FFF", std::nullopt}, {"X0100", std::nullopt}, {"p0420", std::nullopt},
        {"P 420", std::nullopt}, {"P-420", std::nullopt}, {"P+420", std::nullopt}, {"P042", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodeToIndex(QString::fromLatin1(c.code)), c.index) << c.code;
}

// Each byte pair is one code. The top two bits of the first byte pick P, C, B or U, and the other
// 14 bits print as four hex digits. So 0x41 0x23 is 01 and 0x0123, giving C0123; 0xFF 0xFF is 11
// and 0x3FFF, giving U3FFF.
TEST(ObdCodeIndex, AdapterBytesGiveTheLetterFromTheTopBitsAndFourHexadecimalDigits)
{
    const struct {
        std::vector<std::uint8_t> bytes;
        QStringList codes;
    } cases[] = {
        {{0x01, 0x71, 0x01, 0x72}, {QStringLiteral("P0171"), QStringLiteral("P0172")}},
        {{0x41, 0x23, 0x81, 0x00, 0xC1, 0x00}, {QStringLiteral("C0123"), QStringLiteral("B0100"), QStringLiteral("U0100")}},
        {{0x0A, 0x80, 0xFF, 0xFF}, {QStringLiteral("P0A80"), QStringLiteral("U3FFF")}},
        // Zero pairs fill the list; an odd last byte is no code.
        {{0x00, 0x00, 0x04, 0x20, 0x00, 0x00, 0x03}, {QStringLiteral("P0420")}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zefo::obd::DecodeTroubleCodes(c.bytes), c.codes) << c.codes.join(u',').toStdString();
}

// Each field loses its first and last character, so in the P0010 line the double quote goes and
// the inner quote stays. A third field is joined with ", ". A line needs two ';' to give text. A
// later line for a code replaces an earlier one, and a code with no index is dropped.
TEST(ObdCodeTable, LinesGiveTheDescriptionAndTheQualifierJoined)
{
    CodeTextTable table;
    table.Load({
        QStringLiteral("'P0101';'Air flow out of range';"),
        QStringLiteral("'P0008';'Engine position';'Bank 1'"),
        QStringLiteral("'P0010';\"'A\" camshaft actuator';'Bank 1'"),
        QStringLiteral("'P2072';'One separator only'"),
        QString(),
        QStringLiteral("'P0102';'Earlier text';"),
        QStringLiteral("'P0102';'Later text';"),
        // A broken line takes no text from beyond its fields.
        QStringLiteral("';;"),
        QStringLiteral("'P0103';;"),
        QStringLiteral("'P0104';x;"),
        QStringLiteral("'P0A80';'Code without an index';"),
    });
    EXPECT_EQ(table.TextOf(u"P0101"), QStringLiteral("Air flow out of range"));
    EXPECT_EQ(table.TextOf(u"P0008"), QStringLiteral("Engine position, Bank 1"));
    EXPECT_EQ(table.TextOf(u"P0010"), QStringLiteral("'A\" camshaft actuator, Bank 1"));
    EXPECT_EQ(table.TextOf(u"P2072"), QString());
    EXPECT_EQ(table.TextOf(u"P0102"), QStringLiteral("Later text"));
    EXPECT_EQ(table.TextOf(u"P0103"), QString());
    EXPECT_EQ(table.TextOf(u"P0104"), QString());
    EXPECT_EQ(table.TextOf(u"P0A80"), QString());
    // The table keeps kCodeTableSize entries however many lines load.
    EXPECT_EQ(table.Entries().size(), std::size_t{zefo::obd::kCodeTableSize});
    // A reload starts from an empty table.
    table.Load({QStringLiteral("'P0001';'Only this';")});
    EXPECT_EQ(table.TextOf(u"P0101"), QString());
    EXPECT_EQ(table.TextOf(u"P0001"), QStringLiteral("Only this"));
}

// Only a name that is exactly Polish.lng after the last '/' or '\' picks Polish. Case and suffixes
// matter, and an empty name gives English.
TEST(ObdCodeTable, PolishLngSelectsThePolishListAndAnyOtherNameTheEnglishOne)
{
    const QString polishP0001 = QStringLiteral(u"Regulator objętości paliwa: przerwa w obwodzie sterowania");
    const QString englishP0001 = QStringLiteral("Fuel volume regulator: control circuit open");
    const struct {
        const char* languageFile;
        const QString& p0001;
    } cases[] = {
        {"Polish.lng", polishP0001},
        {"/opt/program/Lang/Polish.lng", polishP0001},
        {"C:\\Program\\Lang\\Polish.lng", polishP0001},
        {"polish.lng", englishP0001},
        {"Polish.lng.bak", englishP0001},
        {"English.lng", englishP0001},
        {"Deutsch.lng", englishP0001},
        {"", englishP0001},
    };
    for (const auto& c : cases) {
        CodeTextTable table;
        table.LoadForLanguage(QString::fromLatin1(c.languageFile));
        EXPECT_EQ(table.TextOf(u"P0001"), c.p0001) << c.languageFile;
    }
}

TEST(ObdCodeTable, TheBuiltInListsReadAsTheTableExpects)
{
    CodeTextTable table;
    table.LoadForLanguage(QStringLiteral("English.lng"));
    // The copy keeps the English entries, so a later switch back can be compared against a fresh
    // load.
    const CodeTextTable english = table;
    EXPECT_EQ(table.TextOf(u"P0008"), QStringLiteral("Engine position system: performance fault, Bank 1"));
    // C0035 has an index but no text, since the lists hold no C codes.
    EXPECT_EQ(table.TextOf(u"C0035"), QString());
    EXPECT_EQ(CodeToIndex(u"C0035"), 10035);

    // From Polish back to English: the same table as a fresh English load.
    table.LoadForLanguage(QStringLiteral("Polish.lng"));
    EXPECT_EQ(table.TextOf(u"P0008"), QStringLiteral(u"Układ położenia silnika: nieprawidłowe działanie, Rząd 1"));
    table.LoadForLanguage(QStringLiteral("English.lng"));
    EXPECT_TRUE(table.Entries() == english.Entries());

    int filled = 0;
    for (const QString& text : english.Entries())
        filled += text.isEmpty() ? 0 : 1;
    // The filled entries equal the required codes: 999 + 796 + 98 + 431 = 2324.
    EXPECT_EQ(filled, 2324);
}

namespace {

// One letter with inclusive first and last numbers.
struct RequiredRange {
    char letter;
    int first;
    int last;
};

constexpr RequiredRange kRequired[] = {{'P', 1, 999}, {'P', 2000, 2795}, {'P', 3400, 3497}, {'U', 1, 431}};

// The codes of a list file in file order; records a failure for each line
// that breaks the format.
std::vector<QString> CodesOfList(const zefo::obd::CodeList& list)
{
    QFile file(QString::fromLatin1(list.resource));
    // EXPECT, not ASSERT, is used here, so the checks after a failure still run and the codes
    // found are still returned.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << list.resource;
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n")) << list.resource;
    // A stateless decoder for the list's code page; hasError reports any bytes it could not
    // decode.
    QStringDecoder decode(list.codePage, QStringDecoder::Flag::Stateless);
    const QString text = decode(bytes);
    EXPECT_FALSE(decode.hasError()) << list.resource;

    // A line has either a trailing ';' after the description or a qualifier with no trailing ';'.
    // No field may contain ';' or a quote.
    static const QRegularExpression twoFields(QStringLiteral("^'([PCBU][0-9]{4})';'[^;']+';$"));
    static const QRegularExpression threeFields(QStringLiteral("^'([PCBU][0-9]{4})';'[^;']+';'[^;']+'$"));
    std::vector<QString> codes;
    QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.back().isEmpty());
    // The final CRLF leaves an empty last piece, which is removed before the lines are checked.
    lines.removeLast();
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n')) << line.toStdString();
        QRegularExpressionMatch match = twoFields.match(line);
        if (!match.hasMatch())
            match = threeFields.match(line);
        // A line that fits neither form is recorded and skipped, so the remaining lines are still
        // checked.
        if (!match.hasMatch()) {
            ADD_FAILURE() << list.resource << ": " << line.toStdString();
            continue;
        }
        codes.push_back(match.captured(1));
    }
    return codes;
}

} // namespace

TEST(ObdCodeLists, EachHoldsEveryRequiredCodeOnceInAscendingOrder)
{
    std::vector<QString> required;
    for (const RequiredRange& range : kRequired)
        for (int number = range.first; number <= range.last; ++number)
            required.push_back(QStringLiteral("%1%2").arg(QChar::fromLatin1(range.letter)).arg(number, 4, 10, QChar(u'0')));

    for (const zefo::obd::CodeList* list : {&zefo::obd::kEnglishCodeList, &zefo::obd::kPolishCodeList})
        EXPECT_EQ(CodesOfList(*list), required) << list->resource;

    QFile english(QString::fromLatin1(zefo::obd::kEnglishCodeList.resource));
    ASSERT_TRUE(english.open(QIODevice::ReadOnly));
    for (const char byte : english.readAll())
        ASSERT_LT(static_cast<unsigned char>(byte), 0x80) << "the English list is ASCII";
}
