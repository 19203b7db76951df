#include "KontrolerAplikacjiMarkiQuorvantel.h"

QString TKontrolerAplikacjiMarkiQuorvantel::GetSettingsSubfolder() { return QStringLiteral("/Quorvantel/"); }
void TKontrolerAplikacjiMarkiQuorvantel::Initialize() { TKontrolerAplikacjiMarkiOgolny::Initialize(); }
void TKontrolerAplikacjiMarkiQuorvantel::SetVirtualZefo(std::shared_ptr<TAVirtualZefo> zefo)
{
    TKontrolerAplikacjiMarkiOgolny::SetVirtualZefo(std::move(zefo));
}
QString TKontrolerAplikacjiMarkiQuorvantel::GetDefaultLanguageFile()
{
    return GetProgramFolder() + QStringLiteral("Lang/Russian.lng");
}
void TKontrolerAplikacjiMarkiQuorvantel::SetLanguageFile(const QString& fileName)
{
    TKontrolerAplikacjiMarkiOgolny::SetLanguageFile(fileName);
}
QString TKontrolerAplikacjiMarkiQuorvantel::GetProductName() { return QStringLiteral("Quorvantel Nolar"); }
void TKontrolerAplikacjiMarkiQuorvantel::SetMainWindowEnabled(bool) {}
