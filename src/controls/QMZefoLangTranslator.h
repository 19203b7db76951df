#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace zefo {
class LanguageTexts;
} // namespace zefo

// Turns text keys into the texts of the current language file (`Lang/*.lng`,
// `KEY=text` lines). Every form holds one; bound controls reach it through
// their vzLangTranslator property and form code calls it directly.
//
// The file is read on the first Translate after SetLanguageFileName and kept
// in memory; it is not watched. A key the file lacks comes back as
// key + "= -Err in transl." (key + " -Err in transl." while no file is
// loaded), so missing texts show on screen; nothing is raised.
//
// The file is decoded once, at load, from the Windows code page of its
// language: by default the one its name names (zefo::LanguageFileCodePage:
// "Polish.lng" Windows-1250, "Russian.lng" Windows-1251, a name of no known
// language Windows-1252); SetCodePage fixes one instead.
class TQMZefoLangTranslator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString vzLanguageFileName READ GetLanguageFileName WRITE SetLanguageFileName)

public:
    enum class EPlaceholderKind : std::int32_t { Text = 0, Integer = 1, Real = 2 };

    // The owner (a form or frame, or none) owns the translator as its Qt parent.
    explicit TQMZefoLangTranslator(QObject* owner = nullptr);

    // Stores the name and makes the next Translate load the file, also when
    // the name is unchanged. Touches no file.
    void SetLanguageFileName(const QString& fileName);
    QString GetLanguageFileName() const { return fileName_; }

    // An empty code page (the default) follows the file name; any other must
    // be known to QStringDecoder (std::invalid_argument otherwise). A change
    // makes the next Translate load the file again.
    void SetCodePage(const QByteArray& codePage);
    QByteArray GetCodePage() const { return codePage_; }

    // The text of the first line that begins with key + "=". Loads the file
    // first when a load is pending: a name of no existing file keeps the texts
    // loaded before, a file that cannot be read leaves none. Ends by dropping
    // the pending placeholder, whether the key was found or not.
    QString Translate(const QString& key);

    // The next Translate that finds its key replaces the first occurrence of
    // `placeholder` in the text by the value: text as it is, an integer in
    // decimal, a real rounded to a whole number (2.6 -> "3"). A text without
    // the placeholder stays as it is. Only the last call before a Translate
    // counts; an empty placeholder means none.
    void ReplaceInNextTranslate(const QString& placeholder, const QString& value);
    void ReplaceInNextTranslate(const QString& placeholder, std::int32_t value);
    void ReplaceInNextTranslate(const QString& placeholder, double value);

private:
    void Load();
    QString ReplacementText() const;

    // Shared with the other translators that loaded the same file.
    std::shared_ptr<const zefo::LanguageTexts> lines_;
    QString fileName_;
    bool reloadRequested_ = true;
    bool loaded_ = false;
    EPlaceholderKind placeholderKind_ = EPlaceholderKind::Text;
    QString placeholder_;
    QString replacementText_;
    std::int32_t replacementInteger_ = 0;
    double replacementReal_ = 0.0;
    QByteArray codePage_;
};
