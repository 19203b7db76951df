#include "VirtZefoLangTranslator.h"

#include "LanguageFile.h"

#include <optional>
#include <utility>

static_assert(zefo::ValueNameSyntax.maxLineLength == TVirtZefoLangTranslator::MaxLineLength);

TVirtZefoLangTranslator::TVirtZefoLangTranslator(const QString& fileName, const QByteArray& codePage)
    : codePage_(codePage)
{
    zefo::RequireKnownCodePage(codePage_, "TVirtZefoLangTranslator");
    SetLanguageFile(fileName);
}

void TVirtZefoLangTranslator::SetLanguageFile(const QString& fileName)
{
    fileName_ = fileName;
    reload_ = 1;
}

void TVirtZefoLangTranslator::Reload()
{
    std::optional<std::vector<QString>> lines =
        zefo::ReadLanguageFile(fileName_, zefo::ValueNameSyntax, zefo::LanguageFileCodePage(fileName_, codePage_));
    loaded_ = lines ? 1 : 0;
    lines_ = lines ? std::move(*lines) : std::vector<QString>{};
}

QString TVirtZefoLangTranslator::Translate(const QString& key)
{
    if (reload_ == 1) {
        reload_ = 0;
        if (!fileName_.isEmpty())
            Reload();
    }
    if (loaded_ == 1) {
        if (std::optional<QString> text = zefo::FindLanguageText(lines_, key))
            return *std::move(text);
    }
    return key + zefo::MissingTranslationSuffix;
}
