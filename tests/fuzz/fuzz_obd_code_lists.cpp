// The OBD trouble codes on arbitrary bytes. With bit 0 of byte 0 clear the
// rest is the code list an adapter answers (two bytes a code), each decoded
// code looked up in the English code texts as the trouble-code window does;
// with it set the rest is a code-text list in the code page bit 1 chooses
// (Windows-1250 or Windows-1252), built into a table of its own and asked for
// the texts of its own codes.

#include "FuzzDefinition.h"
#include "LanguageFile.h"
#include "ObdCodeTexts.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace zefo::obd;

void LookUpAdapterCodes(const std::uint8_t* data, std::size_t size)
{
    static const std::unique_ptr<CodeTextTable> english = [] {
        auto table = std::make_unique<CodeTextTable>();
        table->Load(ReadCodeList(kEnglishCodeList));
        return table;
    }();
    const QStringList codes = DecodeTroubleCodes(std::vector<std::uint8_t>(data, data + size));
    fuzz::Check(static_cast<std::size_t>(codes.size()) <= size / 2);
    for (const QString& code : codes) {
        fuzz::Check(code.size() == 5);
        if (const std::optional<int> index = CodeToIndex(code))
            fuzz::Check(*index >= 0 && *index < kCodeTableSize);
        (void)english->TextOf(code);
    }
}

void LoadCodeTexts(const std::uint8_t* data, std::size_t size, const char* codePage)
{
    // Cut at line ends of any kind, nothing else, as the program reads its lists.
    const std::vector<QString> lines = zefo::ParseLanguageFile(QByteArrayView(data, static_cast<qsizetype>(size)),
                                                               zefo::LanguageFileSyntax{true, false, false, 0}, codePage);
    CodeTextTable table;
    table.Load(lines);
    fuzz::Check(table.Entries().size() == static_cast<std::size_t>(kCodeTableSize));
    for (const QString& line : lines)
        (void)table.TextOf(QStringView(line).mid(1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1)
        LoadCodeTexts(data + 1, size - 1, (data[0] & 2) ? kEnglishCodeList.codePage : kPolishCodeList.codePage);
    else
        LookUpAdapterCodes(data + 1, size - 1);
    return 0;
}
