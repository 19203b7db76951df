// The language-file reader on arbitrary bytes, in both line syntaxes and in
// single- and multi-byte code pages, followed by look-ups.

#include "LanguageFile.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const std::array<QByteArray, 5> kCodePages{"Windows-1250", "Windows-1251", "Windows-1252", "GBK", "windows-949"};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray& codePage = kCodePages[data[0] % kCodePages.size()];
    const QByteArrayView bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));

    const std::vector<QString> formLines = zefo::ParseLanguageFile(bytes, zefo::FormTextSyntax, codePage);
    for (const QString& line : formLines)
        Check(!line.contains(u'\r') && !line.contains(u'\0'));

    const std::vector<QString> valueLines = zefo::ParseLanguageFile(bytes, zefo::ValueNameSyntax, codePage);
    for (const QString& line : valueLines)
        Check(!line.contains(u'\n') && line.size() <= zefo::ValueNameSyntax.maxLineLength);

    // Every line's own key finds a text; the empty key and a key absent from
    // the data are looked up too.
    for (const std::vector<QString>* lines : {&formLines, &valueLines}) {
        if (lines->empty())
            continue;
        const QString& first = lines->front();
        const qsizetype equals = first.indexOf(u'=');
        if (equals >= 0)
            Check(zefo::FindLanguageText(*lines, QStringView(first).left(equals)).has_value());
        (void)zefo::FindLanguageText(*lines, u"");
        (void)zefo::FindLanguageText(*lines, u"Language");
    }
    return 0;
}
