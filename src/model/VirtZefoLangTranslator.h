#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace zefo {
class LanguageTexts;
} // namespace zefo

// Resolves the translation keys of value names against a language file of
// `KEY=text` lines. The file is read lazily, on the first lookup after the
// file name was set, and kept in memory until the name is set again.
//
// Language files are ANSI text in a Windows code page: the code page of the
// language the file name names (zefo::LanguageFileCodePage), or the one given
// at construction for a name that names no known language.
class TVirtZefoLangTranslator {
public:
    static constexpr const char* DefaultCodePage = "Windows-1250";
    // The longest stored line, line feed included; longer physical lines are
    // kept as consecutive pieces of this length, each a line of its own.
    static constexpr int MaxLineLength = 499;

    // Throws std::invalid_argument when the code page is unknown.
    explicit TVirtZefoLangTranslator(const QString& fileName, const QByteArray& codePage = DefaultCodePage);

    // Stores the name and makes the next lookup (re)read the file, also when
    // the name did not change. Reads nothing itself.
    void SetLanguageFile(const QString& fileName);
    QString GetLanguageFile() const { return fileName_; }

    // The text after the first '=' of the first line that begins with
    // key + "=", without its line end; the key followed by " -Err in transl."
    // when no line matches or the file could not be read.
    QString Translate(const QString& key);

private:
    void Reload();

    std::shared_ptr<const zefo::LanguageTexts> lines_;
    QString fileName_;
    std::uint8_t reload_ = 1;
    std::uint8_t loaded_ = 0;
    QByteArray codePage_;
};
