#pragma once

#include "LanguageFileTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

// The language files `Lang/*.lng`: text files of `KEY=text` lines in the
// Windows code page of their language. Both translators of the program read
// them through this unit; they differ only in how a file is cut into lines.
namespace zefo {

inline constexpr const char* MissingTranslationSuffix = " -Err in transl.";

// How the bytes of a file become lines. The line end is never part of a line.
struct LanguageFileSyntax {
    // A lone CR ends a line as LF and CR LF do; otherwise only LF ends a line
    // and a CR right before it is dropped with it.
    bool crEndsLine = true;
    // A zero byte ends the text of the file.
    bool zeroEndsText = true;
    // Each backslash followed by 'n' becomes one line feed.
    bool lineBreakEscapes = true;
    // Physical lines longer than this many bytes, their LF included, are cut
    // into pieces of that length, each a line of its own; 0 cuts nothing.
    qsizetype maxLineLength = 0;
};

// The translator component of the forms: any line end, zero byte ends the text, "\n" escapes.
inline constexpr LanguageFileSyntax FormTextSyntax{};
// The value-name translator of the controller definition: LF line ends, lines
// of at most 499 bytes with the LF, no escapes.
inline constexpr LanguageFileSyntax ValueNameSyntax{false, false, false, 499};

// Splits `bytes` into lines and decodes each with `codePage` (a name
// QStringDecoder knows). Nothing is trimmed; a byte-order mark is text.
std::vector<QString> ParseLanguageFile(QByteArrayView bytes, const LanguageFileSyntax& syntax,
                                       const QByteArray& codePage);

// The lines of the file at `path`; nullopt when it cannot be opened or read.
std::optional<std::vector<QString>> ReadLanguageFile(const QString& path, const LanguageFileSyntax& syntax,
                                                     const QByteArray& codePage);

// The text after the first '=' of the first line that begins with key + "="
// (case-sensitive, nothing trimmed); nullopt when no line does. The empty key
// finds the first line that begins with "=".
std::optional<QString> FindLanguageText(const std::vector<QString>& lines, QStringView key);

// A file's lines with the first line of each key at hand: a translator asks
// for hundreds of texts at start, and a walk through the file for each adds
// up. A key is what comes before a line's first '='.
class LanguageTexts {
public:
    explicit LanguageTexts(std::vector<QString> lines);
    LanguageTexts(const LanguageTexts&) = delete;
    LanguageTexts& operator=(const LanguageTexts&) = delete;

    // As FindLanguageText on the lines.
    std::optional<QString> Find(QStringView key) const;

private:
    const std::vector<QString> lines_;
    // Views into lines_, which never changes.
    QHash<QStringView, std::size_t> firstLineOfKey_;
};

// As ReadLanguageFile, null instead of nullopt; texts still held from an
// earlier call for the same bytes, syntax and code page are shared instead of
// parsed again. Every form's translator reads the same file at start.
std::shared_ptr<const LanguageTexts> ReadSharedLanguageFile(const QString& path, const LanguageFileSyntax& syntax,
                                                            const QByteArray& codePage);

// The row of the language table (src/resources/LanguageFiles.txt) that a
// language file's name names: the first whose name the file name contains
// (case-sensitive); null when none does.
const LanguageFileRow* FindLanguageFileRow(const QString& fileName);

// The code page of a language file, from its name's row of the language
// table, e.g. "Polish.lng" Windows-1250, "Russian.lng" Windows-1251,
// "English.lng" Windows-1252. A name that contains none gives `fallback`.
QByteArray LanguageFileCodePage(const QString& fileName, const QByteArray& fallback = "Windows-1252");

// Throws std::invalid_argument naming `who` when QStringDecoder does not know `codePage`.
void RequireKnownCodePage(const QByteArray& codePage, const char* who);

// The part of a language file's path or name after its last path or drive
// separator ('/', '\\' or ':').
QString LanguageFileNamePart(const QString& path);

} // namespace zefo
