#include "KontrolerAplikacjiMarkiOgolny.h"

#include "IniFile.h"
#include "MyHintWindow.h"
#include "QMZefoLangTranslator.h"

#include <QLocale>

#include <stdexcept>

TKontrolerAplikacjiMarkiOgolny::TKontrolerAplikacjiMarkiOgolny()
    : translator_(std::make_unique<TQMZefoLangTranslator>())
{
}

TKontrolerAplikacjiMarkiOgolny::~TKontrolerAplikacjiMarkiOgolny() = default;

void TKontrolerAplikacjiMarkiOgolny::Initialize() {}
void TKontrolerAplikacjiMarkiOgolny::OnStarted() {}
void TKontrolerAplikacjiMarkiOgolny::OnShutdown() {}
void TKontrolerAplikacjiMarkiOgolny::AttachFirmwareUpdate(std::shared_ptr<TAVirtualZefo>) {}
void TKontrolerAplikacjiMarkiOgolny::OnServiceIntervalReached() {}
void TKontrolerAplikacjiMarkiOgolny::ProcessOscilloscope() {}
void TKontrolerAplikacjiMarkiOgolny::SetVirtualZefo(std::shared_ptr<TAVirtualZefo>) {}
void TKontrolerAplikacjiMarkiOgolny::ProcessViews() {}
QString TKontrolerAplikacjiMarkiOgolny::GetDefaultLanguageFile() { throw std::logic_error("no body"); }
QString TKontrolerAplikacjiMarkiOgolny::GetSettingsFolder() { return {}; }
int TKontrolerAplikacjiMarkiOgolny::GetCharset() { return 1; }
void TKontrolerAplikacjiMarkiOgolny::SetLanguageFile(const QString&) {}
QString TKontrolerAplikacjiMarkiOgolny::Translate(const QString& key) { return translator_->Translate(key); }
void TKontrolerAplikacjiMarkiOgolny::SaveSettings() {}
void TKontrolerAplikacjiMarkiOgolny::LoadSettings() {}
QString TKontrolerAplikacjiMarkiOgolny::GetProductName() { throw std::logic_error("no body"); }
QString TKontrolerAplikacjiMarkiOgolny::GetWebAddressText() { return {}; }
QString TKontrolerAplikacjiMarkiOgolny::GetExtraMessageText() { return {}; }
void TKontrolerAplikacjiMarkiOgolny::EnableMainMenus() {}
void TKontrolerAplikacjiMarkiOgolny::DisableMainMenus() {}
void TKontrolerAplikacjiMarkiOgolny::OpenSettingsFile() {}
void TKontrolerAplikacjiMarkiOgolny::SaveSettingsFile() {}
void TKontrolerAplikacjiMarkiOgolny::OnSuspend() {}
void TKontrolerAplikacjiMarkiOgolny::OnResume() {}
void TKontrolerAplikacjiMarkiOgolny::CancelNextClose() { cancelNextClose_ = true; }
double TKontrolerAplikacjiMarkiOgolny::GetScreenScale() { return screenScale_; }
void TKontrolerAplikacjiMarkiOgolny::SetGasPetrolSwitchKey(std::uint16_t key) { gasPetrolSwitchKey_ = key; }
std::uint16_t TKontrolerAplikacjiMarkiOgolny::GetGasPetrolSwitchKey() { return gasPetrolSwitchKey_; }
bool TKontrolerAplikacjiMarkiOgolny::IsMainWindowVisible() { return false; }
QString TKontrolerAplikacjiMarkiOgolny::GetProgramFolder() { return {}; }
void TKontrolerAplikacjiMarkiOgolny::SetSettingsFileChooser(std::unique_ptr<zefo::SettingsFileChooser> chooser)
{
    chooser_ = std::move(chooser);
}
bool TKontrolerAplikacjiMarkiOgolny::IsTypingTarget(const QWidget*) { return false; }
double TKontrolerAplikacjiMarkiOgolny::ComputeScreenScale(int, int) { return 1.0; }
int TKontrolerAplikacjiMarkiOgolny::CharsetOfLanguageFile(const QString&) { return 1; }
QLocale TKontrolerAplikacjiMarkiOgolny::LocaleOfLanguageFile(const QString&) { return QLocale::c(); }
bool TKontrolerAplikacjiMarkiOgolny::eventFilter(QObject* watched, QEvent* event)
{
    return QObject::eventFilter(watched, event);
}
bool TKontrolerAplikacjiMarkiOgolny::OnMainWindowCloseQuery() { return true; }
void TKontrolerAplikacjiMarkiOgolny::OnMainWindowKey(std::uint16_t) {}

TKontrolerAplikacjiMarkiOgolny* BrandController()
{
    return dynamic_cast<TKontrolerAplikacjiMarkiOgolny*>(KontrolerAplikacjiMarki.get());
}
