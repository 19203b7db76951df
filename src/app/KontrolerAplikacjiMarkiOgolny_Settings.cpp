// The program settings file and the language of the general brand controller.
#include "KontrolerAplikacjiMarkiOgolny.h"

#include "ApplicationServices.h"
#include "IniFile.h"
#include "LanguageFile.h"
#include "LanguageLocale.h"
#include "QMZefoLangTranslator.h"
#include "ValueUnits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <vector>

using zefo::EBrandView;

namespace {

const QString kMain = QStringLiteral("Main");
const QString kProgramOptions = QStringLiteral("ProgramOptions");

constexpr int kDefaultCharset = 1;

// The number format of a language that is not in the table: the one in
// force when the program started.
const QLocale& StartLocale()
{
    static const QLocale start;
    return start;
}

// The views that keep a section of their own, in the order they read and
// write it; the main window and the data-logger frame follow the brand's keys.
constexpr std::array kSettingsViews{
    EBrandView::GuiKorekcjaOdObrotow, EBrandView::GuiAutoKalibracja, EBrandView::GuiPortMenu,
    EBrandView::GuiWskazniki,         EBrandView::GuiWykresMap,      EBrandView::GuiAutoAdaptacja,
    EBrandView::GuiOpcjeProgramu,
};
constexpr std::array kLateSettingsViews{EBrandView::FormMain, EBrandView::FrameRejestrator};

// Every view the two orders leave out, in the registry's order, so that a
// view with settings of its own is reached although no order names it (the
// update windows read the archive password).
const std::vector<EBrandView>& OtherSettingsViews()
{
    static const std::vector<EBrandView> others = [] {
        std::vector<EBrandView> rest;
        for (std::size_t i = 0; i < zefo::BrandViewCount; ++i) {
            const auto which = static_cast<EBrandView>(i);
            if (std::ranges::find(kSettingsViews, which) == kSettingsViews.end() &&
                std::ranges::find(kLateSettingsViews, which) == kLateSettingsViews.end())
                rest.push_back(which);
        }
        return rest;
    }();
    return others;
}

template <class Order>
void LoadSections(const zefo::BrandViews& views, const Order& order, zefo::IniFile& ini)
{
    views.ForEach(order, [&ini](EBrandView, const zefo::BrandView& view) {
        if (view.loadSettings)
            view.loadSettings(ini);
    });
}

template <class Order>
void SaveSections(const zefo::BrandViews& views, const Order& order, zefo::IniFile& ini)
{
    views.ForEach(order, [&ini](EBrandView, const zefo::BrandView& view) {
        if (view.saveSettings)
            view.saveSettings(ini);
    });
}

// The translators that take a new language file, in this order.
constexpr std::array kLanguageViews{
    EBrandView::FormAboutBox,
    EBrandView::FormAktualizacjaAdapteraOBD,
    EBrandView::FormAktualizacjaRejestratora,
    EBrandView::FormAktualizacjaSter,
    EBrandView::FormAutoAdaptacja,
    EBrandView::FormAutoSearch,
    EBrandView::FormInfoOSter,
    EBrandView::FormKorekcjeWtr,
    EBrandView::FormMsgBoxMapaNieZebrana,
    EBrandView::FormMsgBoxWyborOpcjiVLMPoAutoKalibracji,
    EBrandView::FormMain,
    EBrandView::FormOscyloskopSearch,
    EBrandView::FormUstawCzas,
    EBrandView::FormUstawienieLED,
    EBrandView::FrameAutoKalibracja,
    EBrandView::FrameBledy,
    EBrandView::FrameCentralka,
    EBrandView::FrameKorekcjaOdTemperatury,
    // Its chart's titles come from its own translator too.
    EBrandView::FrameKorekcjaOdCisnienia,
    EBrandView::FrameOscyloskop,
    EBrandView::FrameStanSamochoduPanel,
    EBrandView::FrameTabParametry,
    EBrandView::FrameWskazniki,
    EBrandView::FrameWskaznikiCzasuWtr,
    EBrandView::FrameWykresMap,
};

// The file-name part of a stored path, whichever separator it was written with.
QString FileNamePart(QString path)
{
    return QFileInfo(path.replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
}

// Window state as stored: 0 normal, 1 minimised, 2 maximised.
int StoredWindowState(const QWidget& window)
{
    if (window.windowState().testFlag(Qt::WindowMinimized))
        return 1;
    if (window.windowState().testFlag(Qt::WindowMaximized))
        return 2;
    return 0;
}

Qt::WindowStates WindowStateFromStored(int stored)
{
    switch (stored) {
    case 0:
        return Qt::WindowNoState;
    case 1:
        return Qt::WindowMinimized;
    default:
        return Qt::WindowMaximized;
    }
}

} // namespace

int TKontrolerAplikacjiMarkiOgolny::CharsetOfLanguageFile(const QString& fileName)
{
    const zefo::LanguageFileRow* row = zefo::FindLanguageFileRow(fileName);
    return row ? row->charset : kDefaultCharset;
}

QLocale TKontrolerAplikacjiMarkiOgolny::LocaleOfLanguageFile(const QString& fileName)
{
    const zefo::LanguageFileRow* row = zefo::FindLanguageFileRow(fileName);
    QLocale locale = row ? QLocale(QString::fromLatin1(row->locale)) : StartLocale();
    // Numbers are shown without thousands separators.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

QString TKontrolerAplikacjiMarkiOgolny::GetProgramFolder()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString TKontrolerAplikacjiMarkiOgolny::GetSettingsFolder()
{
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QString folder = appData.isEmpty() ? GetProgramFolder() : appData + GetSettingsSubfolder();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // A folder that cannot be made shows later, as the first write's error.
    QDir().mkpath(folder);
    return folder;
}

QString TKontrolerAplikacjiMarkiOgolny::GetSettingsFileName()
{
    return GetSettingsFolder() + QStringLiteral("Settings ") + zefo::ApplicationServices::GetFileVersion() +
           QStringLiteral(".ini");
}

zefo::IniFile& TKontrolerAplikacjiMarkiOgolny::Ini()
{
    if (!iniFile_)
        throw std::logic_error("TKontrolerAplikacjiMarkiOgolny: settings used before Initialize");
    return *iniFile_;
}

void TKontrolerAplikacjiMarkiOgolny::SaveSettings()
{
    zefo::IniFile& ini = Ini();
    // Every view's section goes to disk in one replacement of the file.
    zefo::IniFile::Batch batch(ini);
    const zefo::ApplicationServices* application = zefo::ApplicationServices::Current();
    const QString languageFile = application ? application->GetLanguageFileName() : translator_->GetLanguageFileName();
    ini.WriteString(kMain, QStringLiteral("Language"), GetProgramFolder() + FileNamePart(languageFile));
    SaveSections(views_, kSettingsViews, ini);
    ini.WriteInteger(kProgramOptions, QStringLiteral("GasPetrolSwitchKey"), gasPetrolSwitchKey_);
    if (const QWidget* main = views_.Widget(EBrandView::FormMain))
        ini.WriteInteger(kMain, QStringLiteral("WindowState"), StoredWindowState(*main));
    SaveSections(views_, kLateSettingsViews, ini);
    SaveSections(views_, OtherSettingsViews(), ini);
    batch.Commit();
}

void TKontrolerAplikacjiMarkiOgolny::LoadSettings()
{
    zefo::IniFile& ini = Ini();
    if (!languageLoaded_) {
        languageLoaded_ = true;
        LoadLanguage();
    }
    const std::int32_t key = ini.ReadInteger(kProgramOptions, QStringLiteral("GasPetrolSwitchKey"), gasPetrolSwitchKey_);
    // A number no key has keeps the key in force.
    if (key > 0 && key <= std::numeric_limits<std::uint16_t>::max())
        gasPetrolSwitchKey_ = static_cast<std::uint16_t>(key);
    if (QWidget* main = views_.Widget(EBrandView::FormMain))
        main->setWindowState(WindowStateFromStored(ini.ReadInteger(kMain, QStringLiteral("WindowState"), 2)));
    if (!IsMainWindowVisible())
        return;
    LoadSections(views_, kSettingsViews, ini);
    LoadSections(views_, kLateSettingsViews, ini);
    LoadSections(views_, OtherSettingsViews(), ini);
}

QString TKontrolerAplikacjiMarkiOgolny::LanguageFileIn(const zefo::IniFile& ini)
{
    const QString name = FileNamePart(ini.ReadString(kMain, QStringLiteral("Language"), QString()));
    const QString stored = GetProgramFolder() + QStringLiteral("Lang/") + name;
    return !name.isEmpty() && QFileInfo(stored).isFile() ? stored : GetDefaultLanguageFile();
}

QString TKontrolerAplikacjiMarkiOgolny::GetStoredLanguageFile()
{
    return LanguageFileIn(zefo::IniFile(GetSettingsFileName()));
}

void TKontrolerAplikacjiMarkiOgolny::LoadLanguage()
{
    const QString path = LanguageFileIn(Ini());
    if (zefo::ApplicationServices* application = zefo::ApplicationServices::Current())
        application->SetLanguageFileName(path);
    else
        SetLanguageFile(path);
}

void TKontrolerAplikacjiMarkiOgolny::SetLanguageFile(const QString& fileName)
{
    // First, so that the views write their numbers with the new separator.
    zefo::ApplyLanguageLocale(LocaleOfLanguageFile(fileName));
    translator_->SetLanguageFileName(fileName);
    GiveLanguage();
    if (fileName.contains(QLatin1String("USA.lng")))
        TValueUnits::SetGuiUnitSystemImperial();
    else
        TValueUnits::SetGuiUnitSystemMetric();
    qtTranslations_.SwitchTo(LocaleOfLanguageFile(fileName));
}

void TKontrolerAplikacjiMarkiOgolny::GiveLanguage(const ViewFilter& wanted)
{
    const QString fileName = translator_->GetLanguageFileName();
    views_.ForEach(kLanguageViews, [&](EBrandView which, const zefo::BrandView& view) {
        if (view.setLanguageFile && (!wanted || wanted(which)))
            view.setLanguageFile(fileName);
    });
    ApplyFontCharset();
}

void TKontrolerAplikacjiMarkiOgolny::ApplyFontCharset()
{
    controlsChanger_.SetFontCharset(static_cast<std::uint8_t>(GetCharset()));
}

int TKontrolerAplikacjiMarkiOgolny::GetCharset()
{
    return CharsetOfLanguageFile(translator_->GetLanguageFileName());
}
