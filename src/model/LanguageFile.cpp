#include "LanguageFile.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

namespace zefo {

namespace {

// A physical line: its bytes without the line end, and whether an LF ended it.
void AppendLine(std::vector<QString>& lines, QByteArrayView content, bool endedByLineFeed,
                const LanguageFileSyntax& syntax, QStringDecoder& decode)
{
    if (syntax.maxLineLength <= 0) {
        lines.push_back(decode(content));
        return;
    }
    // Pieces are cut on the bytes with the LF counted, as a fixed read buffer
    // cuts them; a piece made of the LF alone is an empty line.
    const qsizetype length = content.size() + (endedByLineFeed ? 1 : 0);
    for (qsizetype at = 0; at < length; at += syntax.maxLineLength) {
        const qsizetype end = std::min(at + syntax.maxLineLength, content.size());
        lines.push_back(decode(at < end ? content.sliced(at, end - at) : QByteArrayView()));
    }
}

void ConvertLineBreakEscapes(std::vector<QString>& lines)
{
    // Replacing every "\n" at once equals replacing the leftmost one until
    // none is left: an LF never forms a new pair with its neighbours.
    for (QString& line : lines)
        line.replace(QLatin1String("\\n"), QLatin1String("\n"));
}


} // namespace

std::vector<QString> ParseLanguageFile(QByteArrayView bytes, const LanguageFileSyntax& syntax,
                                       const QByteArray& codePage)
{
    if (syntax.zeroEndsText) {
        const qsizetype zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
    }
    // Stateless: every line decodes on its own, whatever the line before ended with.
    QStringDecoder decode(codePage.constData(), QStringConverter::Flag::Stateless);
    std::vector<QString> lines;
    lines.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    qsizetype start = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const char byte = bytes[at];
        if (byte == '\n') {
            qsizetype end = at;
            if (end > start && bytes[end - 1] == '\r')
                --end;
            AppendLine(lines, bytes.sliced(start, end - start), true, syntax, decode);
            start = ++at;
        } else if (byte == '\r' && syntax.crEndsLine) {
            AppendLine(lines, bytes.sliced(start, at - start), false, syntax, decode);
            at += (at + 1 < bytes.size() && bytes[at + 1] == '\n') ? 2 : 1;
            start = at;
        } else {
            ++at;
        }
    }
    if (start < bytes.size())
        AppendLine(lines, bytes.sliced(start), false, syntax, decode);
    if (syntax.lineBreakEscapes)
        ConvertLineBreakEscapes(lines);
    return lines;
}

namespace {

std::optional<QByteArray> ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool SameSyntax(const LanguageFileSyntax& a, const LanguageFileSyntax& b)
{
    return a.crEndsLine == b.crEndsLine && a.zeroEndsText == b.zeroEndsText &&
           a.lineBreakEscapes == b.lineBreakEscapes && a.maxLineLength == b.maxLineLength;
}

// Parsed files while someone holds their lines; the bytes are the key, so a
// file changed on disk is parsed anew.
class ParsedLanguageFiles {
public:
    std::shared_ptr<const LanguageTexts> Texts(const QByteArray& bytes, const LanguageFileSyntax& syntax,
                                               const QByteArray& codePage)
    {
        const std::lock_guard lock(mutex_);
        std::erase_if(entries_, [](const Entry& entry) { return entry.texts.expired(); });
        for (const Entry& entry : entries_) {
            if (SameSyntax(entry.syntax, syntax) && entry.codePage == codePage && entry.bytes == bytes) {
                if (auto texts = entry.texts.lock())
                    return texts;
            }
        }
        auto texts = std::make_shared<const LanguageTexts>(ParseLanguageFile(bytes, syntax, codePage));
        entries_.push_back(Entry{bytes, syntax, codePage, texts});
        return texts;
    }

private:
    struct Entry {
        QByteArray bytes;
        LanguageFileSyntax syntax;
        QByteArray codePage;
        std::weak_ptr<const LanguageTexts> texts;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

} // namespace

std::optional<std::vector<QString>> ReadLanguageFile(const QString& path, const LanguageFileSyntax& syntax,
                                                     const QByteArray& codePage)
{
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return ParseLanguageFile(*bytes, syntax, codePage);
}

std::shared_ptr<const LanguageTexts> ReadSharedLanguageFile(const QString& path, const LanguageFileSyntax& syntax,
                                                            const QByteArray& codePage)
{
    static ParsedLanguageFiles parsed;
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return nullptr;
    return parsed.Texts(*bytes, syntax, codePage);
}

std::optional<QString> FindLanguageText(const std::vector<QString>& lines, QStringView key)
{
    const qsizetype keyLength = key.size();
    for (const QString& line : lines) {
        if (line.size() > keyLength && line[keyLength] == u'=' && line.startsWith(key, Qt::CaseSensitive))
            return line.mid(line.indexOf(u'=') + 1); // a key holding '=' answers after its own first '='
    }
    return std::nullopt;
}

LanguageTexts::LanguageTexts(std::vector<QString> lines) : lines_(std::move(lines))
{
    firstLineOfKey_.reserve(static_cast<qsizetype>(lines_.size()));
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const qsizetype equals = lines_[i].indexOf(u'=');
        if (equals < 0)
            continue;
        const QStringView key = QStringView(lines_[i]).left(equals);
        if (!firstLineOfKey_.contains(key))
            firstLineOfKey_.insert(key, i);
    }
}

std::optional<QString> LanguageTexts::Find(QStringView key) const
{
    // A line answers a key without '=' exactly when its first '=' follows
    // the key; a key holding one is rare enough to walk the lines for.
    if (key.contains(u'='))
        return FindLanguageText(lines_, key);
    const auto found = firstLineOfKey_.constFind(key);
    if (found == firstLineOfKey_.cend())
        return std::nullopt;
    return lines_[*found].mid(key.size() + 1);
}

const LanguageFileRow* FindLanguageFileRow(const QString& fileName)
{
    for (const LanguageFileRow& row : kLanguageFileRows)
        if (fileName.contains(QLatin1String(row.nameInFile), Qt::CaseSensitive))
            return &row;
    return nullptr;
}

QByteArray LanguageFileCodePage(const QString& fileName, const QByteArray& fallback)
{
    const LanguageFileRow* row = FindLanguageFileRow(fileName);
    return row ? QByteArray(row->codePage) : fallback;
}

void RequireKnownCodePage(const QByteArray& codePage, const char* who)
{
    if (!QStringDecoder(codePage.constData()).isValid())
        throw std::invalid_argument(std::string(who) + ": unknown code page " + codePage.toStdString());
}

QString LanguageFileNamePart(const QString& path)
{
    const qsizetype separator = std::max({path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')),
                                          path.lastIndexOf(QLatin1Char(':'))});
    return path.mid(separator + 1);
}

} // namespace zefo
