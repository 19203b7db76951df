/*
 * Builds the language menu from the .lng files in the Lang folder and applies the language rules
 * on each attach. The constructor starts reading every file on another thread. SetVirtualZefo
 * casts the attached definition to TZefo_v2, rebuilds the entries and may switch the program's
 * language file. RebuildItems loads each file into the private translator only to read its
 * "Language" caption and "FileVersion" text. A click on an entry sets that file and has the
 * application attach and refresh again, which calls SetVirtualZefo and rebuilds the list. The
 * timers are suspended for that whole sequence.
 */
#include "GuiLanguageMenu.h"

#include "DialogBox.h"
#include "KontrolerAplikacji.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerZefo_v2.h"
#include "LanguageFile.h"
#include "MessageBoxPresenter.h"
#include "QMZefoLangTranslator.h"
#include "Zefo_v2.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

std::shared_ptr<TGuiLanguageMenu> GuiLanguageMenu;

namespace {

constexpr std::uint8_t kHardwareServedInPolishOnly = 5;
const QString kPolishFile = QStringLiteral("Polish.lng");
const QString kEnglishFile = QStringLiteral("English.lng");

// Resumes the application's timers however the language switch ends.
class SuspendedTimers {
public:
    // Suspends the timers on construction and resumes them on destruction, so they resume even
    // when the switch leaves by an exception.
    explicit SuspendedTimers(TKontrolerAplikacji& application) : application_(application)
    {
        application_.SuspendTimers();
    }
    ~SuspendedTimers() { application_.ResumeTimers(); }
    SuspendedTimers(const SuspendedTimers&) = delete;
    SuspendedTimers& operator=(const SuspendedTimers&) = delete;

private:
    TKontrolerAplikacji& application_;
};

QString WithoutLastPart(const QString& version, bool& found)
{
    const qsizetype dot = version.lastIndexOf(QLatin1Char('.'));
    found = dot >= 0;
    return found ? version.left(dot) : version;
}

} // namespace

TGuiLanguageMenu::TGuiLanguageMenu(TKontrolerAplikacji& application, QString programFolder, QString fileVersion)
    : application_(application)
    , programFolder_(std::move(programFolder))
    , expectedFileVersion_(ExpectedLanguageFileVersion(fileVersion))
    , translator_(std::make_unique<TQMZefoLangTranslator>())
{
    // The first attach reads the name and version of every language file:
    // they are read while the windows are built.
    const QString folder = LangFolder();
    // The folder and file list are captured by value, so the thread touches nothing of the menu.
    // The future is consumed by the first rebuild.
    readAhead_ = std::async(std::launch::async, [folder, files = LanguageFiles()] {
        ParsedFiles parsed;
        for (const QString& file : files) {
            const QString path = QDir(folder).filePath(file);
            parsed.push_back(zefo::ReadSharedLanguageFile(path, zefo::FormTextSyntax, zefo::LanguageFileCodePage(path)));
        }
        return parsed;
    });
}

TGuiLanguageMenu::~TGuiLanguageMenu() { RemoveEntries(); }

QString TGuiLanguageMenu::ExpectedLanguageFileVersion(const QString& fileVersion)
{
    bool found = false;
    const QString once = WithoutLastPart(fileVersion, found);
    if (!found)
        return {};
    QString twice = WithoutLastPart(once, found);
    return found ? twice : QString();
}

void TGuiLanguageMenu::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo)
{
    // A definition that is not a TZefo_v2 leaves zefo_ null, so the Polish-only and first-settings
    // checks both come out false.
    zefo_ = std::dynamic_pointer_cast<TZefo_v2>(zefo);
    RebuildItems();
    // Without Polish.lng, a Polish-only controller is disconnected rather than served in another
    // language.
    if (IsPolishOnly()) {
        const QString polish = LangFolder() + kPolishFile;
        if (QFileInfo::exists(polish))
            application_.SetLanguageFileName(polish);
        else
            application_.Disconnect();
    }
    // English replaces an unlisted language only where it exists; otherwise
    // the texts loaded before stay.
    const QString english = LangFolder() + kEnglishFile;
    if (!IsAwaitingFirstSettings() && CountListed(application_.GetLanguageFileName()) == 0 &&
        QFileInfo::exists(english))
        application_.SetLanguageFileName(english);
    // The current language is matched by its "Language" text, not by its path, and the matching
    // entry is checked.
    CheckCurrentLanguage(_LANG(QStringLiteral("Language")));
}

bool TGuiLanguageMenu::IsAwaitingFirstSettings() const
{
    const TKontrolerZefo_v2* controller = zefo_ ? zefo_->GetKontrolerZefo() : nullptr;
    return controller && controller->IsAwaitingFirstSettings();
}

bool TGuiLanguageMenu::IsPolishOnly() const
{
    // Polish-only holds only for the hardware type in kHardwareServedInPolishOnly, once first
    // settings have arrived and when the controller is not the file's own.
    const TKontrolerZefo_v2* controller = zefo_ ? zefo_->GetKontrolerZefo() : nullptr;
    // A file shown without a controller leaves the fitter's language alone.
    return controller && controller->GetHardwareType() == kHardwareServedInPolishOnly &&
           !controller->IsAwaitingFirstSettings() && !controller->IsFilesOwnController();
}

void TGuiLanguageMenu::RemoveEntries()
{
    // A rebuild may run inside the click of one of these entries: they go
    // once control is back in the event loop.
    for (const QPointer<QAction>& entry : entries_) {
        if (!entry)
            continue;
        if (parentItem_)
            parentItem_->removeAction(entry);
        entry->deleteLater();
    }
    entries_.clear();
    languagePaths_.clear();
}

QStringList TGuiLanguageMenu::LanguageFiles() const
{
    // The ending is tested by hand: a name filter has Qt compile a regular
    // expression, the first of the process, while the window is built.
    QStringList files =
        QDir(LangFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // Matching is case-insensitive, so a file named "X.LNG" is listed too. The entries are sorted
    // by name because of QDir::Name, and hidden and system files are included.
    files.removeIf([](const QString& file) { return !file.endsWith(QStringLiteral(".lng"), Qt::CaseInsensitive); });
    return files;
}

void TGuiLanguageMenu::RebuildItems()
{
    RemoveEntries();
    // Held while the names are read: each file is then parsed once, ahead.
    const ParsedFiles readAhead = readAhead_.valid() ? readAhead_.get() : ParsedFiles{};
    const QDir folder(LangFolder());
    const QStringList files = LanguageFiles();
    QString mismatched = QStringLiteral(" ");
    bool mismatch = false;
    for (const QString& file : files) {
        // On a Polish-only controller the menu shows only the Polish file.
        if (IsPolishOnly() && file != kPolishFile)
            continue;
        // Files past kMaxEntries are skipped, not the loop, so the list keeps the first 20 names
        // in sorted order.
        if (languagePaths_.size() >= kMaxEntries)
            continue;
        const QString path = folder.filePath(file);
        translator_->SetLanguageFileName(path);
        // The tag is the entry's index into languagePaths_ and entries_; both grow together, which
        // keeps MenuItemClick's lookup aligned.
        const int tag = static_cast<int>(languagePaths_.size());
        // The caption is the file's own "Language" text, read through the translator that was just
        // pointed at the file.
        auto* entry = new QAction(translator_->Translate(QStringLiteral("Language")), parentItem_.data());
        entry->setCheckable(true);
        QObject::connect(entry, &QAction::triggered, entry, [this, tag] { MenuItemClick(tag); });
        if (parentItem_)
            parentItem_->addAction(entry);
        entries_.emplace_back(entry);
        languagePaths_.append(path);

        // An empty expected version turns the check off. Otherwise, for example, a file whose
        // trimmed FileVersion is "1.1" while "1.2" is expected is added to the list as "name, ".
        if (!expectedFileVersion_.isEmpty() &&
            translator_->Translate(QStringLiteral("FileVersion")).trimmed() != expectedFileVersion_) {
            mismatched += file + QStringLiteral(", ");
            mismatch = true;
        }
    }
    if (!mismatch) {
        // Clearing lastWarned_ means the same set of files is warned about again if it comes back
        // after a clean rebuild.
        lastWarned_.clear();
        return;
    }
    WarnAboutVersions(mismatched);
}

void TGuiLanguageMenu::WarnAboutVersions(const QString& mismatched)
{
    // The list starts with a space, so the comparison is between whole strings such as " A.lng,
    // B.lng, ".
    if (mismatched == lastWarned_ || !DialogBox)
        return;
    lastWarned_ = mismatched;
    DialogBox->AddText(QStringLiteral("%s"), mismatched);
    DialogBox->Show(0, _LANG(QStringLiteral("841")), zefo::mb::Ok);
}

void TGuiLanguageMenu::CheckCurrentLanguage(const QString& name)
{
    const QString wanted = zefo::LanguageFileNamePart(name);
    for (const QPointer<QAction>& entry : entries_) {
        if (!entry)
            continue;
        QString caption = entry->text();
        // Only the first '&' is removed, which drops the mnemonic marker Qt may have added, before
        // the caption is compared.
        if (const qsizetype mark = caption.indexOf(QLatin1Char('&')); mark >= 0)
            caption.remove(mark, 1);
        entry->setChecked(caption == wanted);
    }
}

void TGuiLanguageMenu::MenuItemClick(int tag)
{
    // Stale or out-of-range tags are ignored.
    if (tag < 0 || tag >= languagePaths_.size())
        return;
    if (const QPointer<QAction>& entry = entries_[static_cast<std::size_t>(tag)])
        entry->setChecked(true);
    // The re-attach below rebuilds the list this path lives in.
    const QString path = languagePaths_[tag];
    const SuspendedTimers suspended(application_);
    application_.SetLanguageFileName(path);
    // Order matters: the file is set first, so the attach, and the language menu's own rebuild and
    // rules, see the new language before the views are refreshed.
    application_.AttachVirtualZefo();
    application_.RefreshViews();
}
