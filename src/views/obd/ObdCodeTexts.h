#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

// The built-in texts of OBD trouble codes: one list per language in the
// resources, turned into a table indexed by the code.
namespace zefo::obd {

// P codes take 0 to 9999, C codes 10000 to 19999, B codes 20000 to 29999 and
// U codes 30000 to 39999.
inline constexpr int kCodeTableSize = 40000;

// The table index of a code: its system letter's base plus characters 2 to 5
// read as a decimal number. A code comes from the car, so one that is shorter
// than five characters, has another first letter or anything but a decimal
// digit in characters 2 to 5 has no index.
std::optional<int> CodeToIndex(QStringView code);

// The trouble codes of an adapter's code list: two bytes a code, high byte
// first; its top two bits give the system letter (P, C, B, U), the other
// fourteen the four digits, in hexadecimal. Zero pairs fill the list and are
// no code; an odd last byte is dropped.
QStringList DecodeTroubleCodes(const std::vector<std::uint8_t>& data);

// A code list in the resources and the code page it is written in.
struct CodeList {
    const char* resource;
    const char* codePage;
};

inline constexpr CodeList kPolishCodeList{":/obd/KODYOBD_PL", "Windows-1250"};
inline constexpr CodeList kEnglishCodeList{":/obd/KODYOBD_EN", "Windows-1252"};

// The list of a language file: the Polish one for a file named exactly
// "Polish.lng", the English one for any other.
const CodeList& CodeListFor(const QString& languageFile);

// The lines of a code list. Throws std::runtime_error when its resource is missing.
std::vector<QString> ReadCodeList(const CodeList& list);

// The code texts of a language.
class CodeTextTable {
public:
    CodeTextTable();

    // Rebuilds the table from scratch from the list of the language file.
    void LoadForLanguage(const QString& languageFile);
    // Rebuilds the table from list lines: 'code';'description'; or
    // 'code';'description';'qualifier', the qualifier joined to the
    // description by ", ". A line with fewer fields stores nothing; a later
    // line of the same code replaces the earlier text.
    void Load(const std::vector<QString>& lines);

    // The text of a code; empty for a code without one or without an index.
    QString TextOf(QStringView code) const;
    const std::vector<QString>& Entries() const { return texts_; }

private:
    std::vector<QString> texts_;
};

} // namespace zefo::obd
