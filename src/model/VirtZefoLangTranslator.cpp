/*
 * Translates value-name keys through a language file that is read on demand and shared with other
 * translators that read the same file.
 */
#include "VirtZefoLangTranslator.h"

#include "LanguageFile.h"

#include <optional>
#include <utility>

// Keeps the public line length in step with the syntax used to parse the file.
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
    // Every definition translates its value names from the same file: they
    // share one parse of it while one of them holds it.
    lines_ = zefo::ReadSharedLanguageFile(fileName_, zefo::ValueNameSyntax,
                                          zefo::LanguageFileCodePage(fileName_, codePage_));
    loaded_ = lines_ ? 1 : 0;
}

QString TVirtZefoLangTranslator::Translate(const QString& key)
{
    // The flag is cleared before reading, so a failed read is not retried until SetLanguageFile is
    // called again; an empty name skips the read.
    if (reload_ == 1) {
        reload_ = 0;
        if (!fileName_.isEmpty())
            Reload();
    }
    if (loaded_ == 1) {
        if (std::optional<QString> text = lines_->Find(key))
            return *std::move(text);
    }
    return key + zefo::MissingTranslationSuffix;
}
