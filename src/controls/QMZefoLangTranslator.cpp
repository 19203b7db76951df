/*
 * Keeps the file name, a code page and a pending-reload flag. Translate loads the file when a
 * reload is pending and the name names an existing file. It then looks the key up and applies the
 * one-shot placeholder set by ReplaceInNextTranslate, which it clears on every path.
 */
#include "QMZefoLangTranslator.h"

#include "LanguageFile.h"

#include <QFileInfo>

#include <cmath>
#include <optional>
#include <utility>

TQMZefoLangTranslator::TQMZefoLangTranslator(QObject* owner)
    : QObject(owner)
{
}

void TQMZefoLangTranslator::SetLanguageFileName(const QString& fileName)
{
    fileName_ = fileName;
    reloadRequested_ = true;
}

void TQMZefoLangTranslator::SetCodePage(const QByteArray& codePage)
{
    // An empty code page is not checked; at load it means the code page follows the file name.
    if (!codePage.isEmpty())
        zefo::RequireKnownCodePage(codePage, "TQMZefoLangTranslator");
    codePage_ = codePage;
    reloadRequested_ = true;
}

void TQMZefoLangTranslator::Load()
{
    // Without a fixed code page, each load takes it from the current file name.
    const QByteArray codePage = codePage_.isEmpty() ? zefo::LanguageFileCodePage(fileName_) : codePage_;
    lines_ = zefo::ReadSharedLanguageFile(fileName_, zefo::FormTextSyntax, codePage);
    // A failed read leaves lines_ null and loaded_ false, dropping the texts loaded before.
    loaded_ = lines_ != nullptr;
}

QString TQMZefoLangTranslator::ReplacementText() const
{
    switch (placeholderKind_) {
    case EPlaceholderKind::Integer:
        return QString::number(replacementInteger_);
    // Examples: 2.5 gives "3", -2.5 gives "-3", and -0.4 rounds to -0, which the added 0.0 turns
    // into "0".
    case EPlaceholderKind::Real: {
        // Whole number, halves away from zero; adding 0.0 turns -0 into 0.
        return QString::number(std::round(replacementReal_) + 0.0, 'f', 0);
    }
    // The text kind falls through to the stored text below the switch.
    case EPlaceholderKind::Text:
        break;
    }
    return replacementText_;
}

QString TQMZefoLangTranslator::Translate(const QString& key)
{
    // The flag is cleared even when the file is missing, so the disk is not asked again on each
    // call and the earlier texts stay.
    if (reloadRequested_ && !fileName_.isEmpty()) {
        const QFileInfo file(fileName_);
        if (file.exists() && !file.isDir())
            Load();
    }
    reloadRequested_ = false;

    QString result;
    if (!loaded_) {
        // Nothing loaded: the key plus the suffix, without the '='.
        result = key + zefo::MissingTranslationSuffix;
    } else if (std::optional<QString> text = lines_->Find(key)) {
        result = *std::move(text);
        if (!placeholder_.isEmpty()) {
            // Only the first occurrence is replaced. For example, with placeholder "%n" and
            // integer 3, "%n of %n" becomes "3 of %n".
            const qsizetype at = result.indexOf(placeholder_, 0, Qt::CaseSensitive);
            if (at >= 0)
                result.replace(at, placeholder_.size(), ReplacementText());
        }
    } else {
        result = key + u'=' + zefo::MissingTranslationSuffix;
    }
    // Cleared whether the key was found or not, so a placeholder never carries over to a later
    // Translate.
    placeholder_.clear();
    return result;
}

void TQMZefoLangTranslator::ReplaceInNextTranslate(const QString& placeholder, const QString& value)
{
    // Each overload overwrites the placeholder and the kind, so only the last call counts; the
    // kind decides which stored value is used.
    placeholder_ = placeholder;
    placeholderKind_ = EPlaceholderKind::Text;
    replacementText_ = value;
}

void TQMZefoLangTranslator::ReplaceInNextTranslate(const QString& placeholder, std::int32_t value)
{
    placeholder_ = placeholder;
    placeholderKind_ = EPlaceholderKind::Integer;
    replacementInteger_ = value;
}

void TQMZefoLangTranslator::ReplaceInNextTranslate(const QString& placeholder, double value)
{
    placeholder_ = placeholder;
    placeholderKind_ = EPlaceholderKind::Real;
    replacementReal_ = value;
}
