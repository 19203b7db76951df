#include "ApplicationServices.h"

namespace zefo {

namespace {
ApplicationServices* current = nullptr;
}

ApplicationServices::ApplicationServices() : previous_(current) { current = this; }
ApplicationServices::~ApplicationServices()
{
    if (current == this)
        current = previous_;
}
ApplicationServices* ApplicationServices::Current() { return current; }
void ApplicationServices::OpenSettingsFile(const QString&) {}
void ApplicationServices::SaveSettingsFile(const QString&) {}
void ApplicationServices::RestoreFactorySettings() {}
QString ApplicationServices::GetFileVersion() { return {}; }
QString ApplicationServices::GetFileDescription() { return {}; }
void ApplicationServices::GetProgramVersion(int& major, int& minor) const
{
    major = static_cast<int>(GetMaxGeneration());
    minor = 0;
}
void ApplicationServices::SetLanguageFileName(const QString& name) { languageFileName = name; }
bool ApplicationServices::ParseProgramVersion(const QString&, int&, int&) { return false; }

} // namespace zefo
