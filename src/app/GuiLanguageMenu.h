#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <future>
#include <memory>
#include <vector>

namespace zefo {
class LanguageTexts;
} // namespace zefo

class QAction;
class TAVirtualZefo;
class TKontrolerAplikacji;
class TQMZefoLangTranslator;
class TZefo_v2;

// The language menu: one checkable entry per language file in the Lang
// folder beside the program (sorted by name, at most kMaxEntries), captioned
// with the file's own "Language" text; a click makes that file the program's
// language and re-attaches every view. On each attach it also applies the
// language rules: a controller of hardware type 5 is served in Polish only,
// and a current language file that is not listed gives way to English.
//
// Files whose "FileVersion" differs from the program's major.minor are named
// in warning "841", once for each new set of such files.
class TGuiLanguageMenu {
public:
    static constexpr int kMaxEntries = 20;

    // `programFolder` ends with a separator; `fileVersion` is the program's
    // four-part file version.
    TGuiLanguageMenu(TKontrolerAplikacji& application, QString programFolder, QString fileVersion);
    virtual ~TGuiLanguageMenu();
    TGuiLanguageMenu(const TGuiLanguageMenu&) = delete;
    TGuiLanguageMenu& operator=(const TGuiLanguageMenu&) = delete;

    void SetMenuItem(QMenu* item) { parentItem_ = item; }
    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo);
    // The click on the entry of index `tag`.
    void MenuItemClick(int tag);

    const QStringList& LanguagePaths() const { return languagePaths_; }
    const std::vector<QPointer<QAction>>& Entries() const { return entries_; }

    // The major.minor a language file must carry for `fileVersion`; empty when
    // the version has fewer than two dots and nothing is tested.
    static QString ExpectedLanguageFileVersion(const QString& fileVersion);

private:
    void RebuildItems();
    void RemoveEntries();
    // True when the attached controller is served in Polish only.
    bool IsPolishOnly() const;
    bool IsAwaitingFirstSettings() const;
    qsizetype CountListed(const QString& path) const { return languagePaths_.count(path); }
    void CheckCurrentLanguage(const QString& name);
    void WarnAboutVersions(const QString& mismatched);
    QString LangFolder() const { return programFolder_ + QStringLiteral("Lang/"); }
    // The files the menu lists, in its order.
    QStringList LanguageFiles() const;

    using ParsedFiles = std::vector<std::shared_ptr<const zefo::LanguageTexts>>;

    TKontrolerAplikacji& application_;
    QString programFolder_;
    QString expectedFileVersion_;
    QPointer<QMenu> parentItem_;
    std::unique_ptr<TQMZefoLangTranslator> translator_;
    QStringList languagePaths_;
    std::vector<QPointer<QAction>> entries_;
    std::shared_ptr<TZefo_v2> zefo_;
    // The files named in the last warning: the same set is not named again.
    QString lastWarned_;
    // Every language file read ahead on a thread of its own from the menu's
    // making; held until the first rebuild has read their names from them.
    std::future<ParsedFiles> readAhead_;
};

// The main window's language menu while it exists.
extern std::shared_ptr<TGuiLanguageMenu> GuiLanguageMenu;
