/*
 * Implements the application controller's services for settings files, factory settings, version
 * and language, and reaches the current definition only through hooks the derived controller
 * supplies. Instances form a stack through the file-level current pointer: each constructor pushes
 * itself, and the destructor pops only when it is on top. Opening a settings file may call itself
 * once on a model mismatch, after allowing conversion or taking the file's firmware identity, and
 * openingSettingsFile stops a second round. Message boxes go through DialogBox when one exists.
 */
#include "ApplicationServices.h"

#include "DialogBox.h"
#include "FlagScope.h"
#include "InfoOFirmware.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v2.h"
#include "NextMessagePlaceholders.h"
#include "SerializacjaDanych.h"
#include "SettingsFileIdentity.h"
#include "StreamErrors.h"
#include "Zefo_v2.h"

#include <QCoreApplication>

namespace zefo {

namespace {

// Top of the stack of live instances; null before any is built.
ApplicationServices* current = nullptr;

constexpr std::uint8_t kError = 1;
using zefo::box::kInformation;
using zefo::box::kQuestion;

// LoadSettings results told apart here.
constexpr std::int32_t kLoaded = 0;
constexpr std::int32_t kRefused = 1;
constexpr std::int32_t kOtherModel = 3;
constexpr std::int32_t kGenerationNotSupported = 4;

// Without a DialogBox no box is shown, and the answer comes from mb::CautiousAnswer for the given
// buttons.
int Show(std::uint8_t kind, const char* textId, std::uint32_t buttons = mb::Ok)
{
    return DialogBox ? DialogBox->Show(kind, _LANG(QString::fromLatin1(textId)), buttons) : mb::CautiousAnswer(buttons);
}

using next_message::AddText;

// The model name of the controller a settings file was made for.
QString FileModelName(TZefo_v2& zefo, const TInfoOFirmware& record)
{
    TKontrolerMarkiZefo_v2* marki = zefo.GetMarki();
    // Empty when the definition has no brand controller.
    return marki ? marki->GetModelName(zefo.GetKontrolerZefo()->ClassifyFirmware(record)) : QString();
}

} // namespace

ApplicationServices::ApplicationServices() : previous_(current)
{
    current = this;
}

ApplicationServices::~ApplicationServices()
{
    // Restores the previous instance only when this one is the newest.
    if (current == this)
        current = previous_;
}

ApplicationServices* ApplicationServices::Current()
{
    return current;
}

void ApplicationServices::OpenSettingsFile(const QString& path)
{
    const std::shared_ptr<TZefo_v2> current = GetVirtualZefo();
    if (!current || !current->GetKontrolerZefo())
        return;
    TSerializacjaDanych stream;
    if (!stream.LoadFromFile(path)) {
        // The path goes to the next message's placeholders before that message is shown.
        AddText(path);
        Show(kError, "806");
        return;
    }
    std::shared_ptr<TZefo_v2> zefo = current;
    // With a port open the file is loaded into the connected definition; offline,
    // TakeFilesDefinition may swap zefo for a definition of the file's own controller, or return a
    // refusal code that skips LoadSettings.
    std::int32_t result = zefo->IsPortOpen() ? kLoaded : TakeFilesDefinition(stream, zefo);
    TKontrolerZefo_v2& kontroler = *zefo->GetKontrolerZefo();
    TInfoOFirmware record;
    std::int32_t formatVersion = 0;
    if (result == kLoaded)
        result = kontroler.LoadSettings(stream, formatVersion, record);
    switch (result) {
    case kLoaded:
        // Only a file definition taken offline replaces the current one, and only once its load
        // succeeded.
        if (zefo != current)
            ReplaceVirtualZefo(zefo);
        zefo->Refresh();
        AttachVirtualZefo();
        RefreshViews();
        break;
    case kRefused:
        Show(kInformation, "90_V2");
        break;
    case kGenerationNotSupported:
        Show(kInformation, "90_V4");
        break;
    case kOtherModel:
        if (openingSettingsFile) {
            // Even the converted load names another model: say so, no further reload.
            AddText(FileModelName(*zefo, record));
            Show(kInformation, "90_V3");
            break;
        }
        {
            // openingSettingsFile is held for the nested call, so a second kOtherModel stops at
            // the branch above.
            const FlagScope reloading(openingSettingsFile);
            if (zefo->IsPortOpen()) {
                AddText(FileModelName(*zefo, record));
                // No is the default button; only Yes allows the conversion and reloads.
                if (Show(kQuestion, "90_V3", mb::YesNo | mb::DefaultButton2) == mb::IdYes) {
                    kontroler.AllowSettingsConversion();
                    OpenSettingsFile(path);
                }
            } else {
                // Offline the definition takes the identity of the file's controller.
                kontroler.SetFirmwareInfo(record);
                OpenSettingsFile(path);
            }
        }
        break;
    default:
        break;
    }
}

std::int32_t ApplicationServices::TakeFilesDefinition(TSerializacjaDanych& stream, std::shared_ptr<TZefo_v2>& zefo)
{
    file::SettingsFileIdentity identity;
    // A non-zero code from reading the identity is passed back as the load's result.
    const std::int32_t result = zefo->GetKontrolerZefo()->ReadFileIdentity(stream, identity);
    if (result != kLoaded)
        return result;
    // A file of a generation without a definition goes where it went before.
    if (std::shared_ptr<TZefo_v2> files = CreateFileZefo(identity))
        zefo = std::move(files);
    return kLoaded;
}

bool ApplicationServices::SaveSettingsFile(const QString& path)
{
    const std::shared_ptr<TZefo_v2> zefo = GetVirtualZefo();
    if (!zefo || !zefo->GetKontrolerZefo())
        return false;
    TSerializacjaDanych stream;
    zefo->GetKontrolerZefo()->SaveSettings(stream);
    bool saved = false;
    try {
        saved = stream.SaveToFile(path);
    } catch (const EFCreateError&) {
        // A file that cannot be created is reported like any other failed save.
    }
    if (!saved)
        Show(kError, "804");
    return saved;
}

bool ApplicationServices::RestoreFactorySettings()
{
    if (Show(kQuestion, "92_V1", mb::YesNo | mb::DefaultButton2) != mb::IdYes)
        return false;
    const std::shared_ptr<TZefo_v2> zefo = GetVirtualZefo();
    if (!zefo)
        return false;
    // Pending events are handled before ReadAllSettingsAndWait runs.
    QCoreApplication::processEvents();
    zefo->ReadAllSettingsAndWait();
    zefo->Refresh();
    RefreshViews();
    return true;
}

QString ApplicationServices::GetFileVersion()
{
    return QStringLiteral(ZEFO_VERSION);
}

QString ApplicationServices::GetFileDescription()
{
    return QStringLiteral(ZEFO_DESCRIPTION);
}

void ApplicationServices::GetProgramVersion(int& major, int& minor) const
{
    if (!ParseProgramVersion(GetFileVersion(), major, minor)) {
        // Example: a version text of "7" has no minor, so major becomes GetMaxGeneration() and
        // minor 0.
        major = static_cast<int>(GetMaxGeneration());
        minor = 0;
    }
}

bool ApplicationServices::ParseProgramVersion(const QString& version, int& major, int& minor)
{
    // Example: "0.1.0" splits into three parts and gives 0 and 1; "1.x" fails on the minor and
    // leaves both outputs untouched.
    const QStringList parts = version.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return false;
    bool majorOk = false;
    bool minorOk = false;
    const int parsedMajor = parts[0].toInt(&majorOk);
    const int parsedMinor = parts[1].toInt(&minorOk);
    if (!majorOk || !minorOk)
        return false;
    major = parsedMajor;
    minor = parsedMinor;
    return true;
}

void ApplicationServices::SetLanguageFileName(const QString& name)
{
    // Stored first, so GetLanguageFileName returns the new name even with no definition or brand
    // controller.
    languageFileName = name;
    if (const std::shared_ptr<TZefo_v2> zefo = GetVirtualZefo())
        zefo->SetLanguageFile(name);
    if (KontrolerAplikacjiMarki)
        KontrolerAplikacjiMarki->SetLanguageFile(name);
}

} // namespace zefo
