#include "ObdCodeTexts.h"

#include "LanguageFile.h"

#include <QFile>

#include <array>
#include <stdexcept>
#include <string>

namespace zefo::obd {

namespace {

struct SystemLetter {
    QChar letter;
    int base;
};

constexpr std::array<SystemLetter, 4> kSystemLetters{{{u'P', 0}, {u'C', 10000}, {u'B', 20000}, {u'U', 30000}}};

// The list is cut at line ends of any kind, nothing else.
constexpr LanguageFileSyntax kListSyntax{true, false, false, 0};

// `count` characters from `from`; empty when the count is not positive, so a
// malformed line never takes the rest of itself as a field.
QString Part(const QString& line, qsizetype from, qsizetype count)
{
    if (count <= 0 || from >= line.size())
        return {};
    return line.mid(from, count);
}

struct ListLine {
    QString code;
    QString text;
};

// Field 1 sits between the line's first character and the first ';', field 2
// one character inside the next ';', field 3 from two after that up to the
// line's last character.
std::optional<ListLine> SplitLine(const QString& line)
{
    const qsizetype first = line.indexOf(u';');
    if (first < 0)
        return std::nullopt;
    const qsizetype second = line.indexOf(u';', first + 1);
    if (second < 0)
        return std::nullopt;
    ListLine fields{Part(line, 1, first - 2), Part(line, first + 2, second - first - 3)};
    if (second != line.size() - 1)
        fields.text += QStringLiteral(", ") + Part(line, second + 2, line.size() - second - 3);
    return fields;
}

} // namespace

std::optional<int> CodeToIndex(QStringView code)
{
    if (code.size() < 5)
        return std::nullopt;
    int number = 0;
    for (const QChar digit : code.mid(1, 4)) {
        if (digit < u'0' || digit > u'9')
            return std::nullopt;
        number = number * 10 + (digit.unicode() - u'0');
    }
    for (const SystemLetter& system : kSystemLetters)
        if (code.front() == system.letter)
            return system.base + number;
    return std::nullopt;
}

QStringList DecodeTroubleCodes(const std::vector<std::uint8_t>& data)
{
    QStringList codes;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        const unsigned code = (unsigned{data[i]} << 8) | data[i + 1];
        if (code == 0)
            continue;
        codes << kSystemLetters[code >> 14].letter + QStringLiteral("%1").arg(code & 0x3FFF, 4, 16, QChar(u'0')).toUpper();
    }
    return codes;
}

const CodeList& CodeListFor(const QString& languageFile)
{
    return LanguageFileNamePart(languageFile) == QStringLiteral("Polish.lng") ? kPolishCodeList : kEnglishCodeList;
}

std::vector<QString> ReadCodeList(const CodeList& list)
{
    QFile file(QString::fromLatin1(list.resource));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("OBD code list not found: ") + list.resource);
    return ParseLanguageFile(file.readAll(), kListSyntax, list.codePage);
}

CodeTextTable::CodeTextTable() : texts_(kCodeTableSize) {}

void CodeTextTable::LoadForLanguage(const QString& languageFile)
{
    Load(ReadCodeList(CodeListFor(languageFile)));
}

void CodeTextTable::Load(const std::vector<QString>& lines)
{
    std::vector<QString> texts(kCodeTableSize);
    for (const QString& line : lines) {
        const std::optional<ListLine> fields = SplitLine(line);
        if (!fields)
            continue;
        if (const std::optional<int> index = CodeToIndex(fields->code))
            texts[static_cast<std::size_t>(*index)] = fields->text;
    }
    texts_ = std::move(texts);
}

QString CodeTextTable::TextOf(QStringView code) const
{
    const std::optional<int> index = CodeToIndex(code);
    return index ? texts_[static_cast<std::size_t>(*index)] : QString();
}

} // namespace zefo::obd
