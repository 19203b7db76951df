/*
 * Gives the firmware update window access to the application controller. It forwards connect,
 * disconnect, timer suspension, settings saving and folder queries, and passes the controller's
 * connection events to the window's handlers. Every call goes through Application(), which yields
 * null once the subscription's lifetime token has expired. After the controller dies, each call
 * does nothing or returns false, an empty string or zero.
 */
#include "FirmwareUpdateConnection.h"

#include "GuiAktualizacjaSter.h"
#include "InicjalizatorWersji.h"
#include "KontrolerAplikacji.h"
#include "KontrolerAplikacjiMarkiOgolny.h"

#include <QCoreApplication>

FirmwareUpdateConnection::FirmwareUpdateConnection(TKontrolerAplikacji& application, TGuiAktualizacjaSter& gui)
    : application_(application), subscription_(application.Lifetime())
{
    // OnConnected drives two window handlers, OnConnected and OnConnectionChanged; OnDisconnected
    // drives only OnConnectionChanged.
    subscription_.Add(application.OnConnected, &gui, &TGuiAktualizacjaSter::OnConnected);
    subscription_.Add(application.OnConnected, &gui, &TGuiAktualizacjaSter::OnConnectionChanged);
    subscription_.Add(application.OnDisconnected, &gui, &TGuiAktualizacjaSter::OnConnectionChanged);
}

TKontrolerAplikacji* FirmwareUpdateConnection::Application() const
{
    return subscription_.IsActive() ? &application_ : nullptr;
}

void FirmwareUpdateConnection::Connect()
{
    if (TKontrolerAplikacji* application = Application())
        application->Connect();
}

void FirmwareUpdateConnection::Disconnect()
{
    if (TKontrolerAplikacji* application = Application())
        application->Disconnect();
}

void FirmwareUpdateConnection::SuspendTimers()
{
    if (TKontrolerAplikacji* application = Application())
        application->SuspendTimers();
}

void FirmwareUpdateConnection::ResumeTimers()
{
    if (TKontrolerAplikacji* application = Application())
        application->ResumeTimers();
}

bool FirmwareUpdateConnection::SaveSettingsFile(const QString& path)
{
    TKontrolerAplikacji* application = Application();
    // False both when the controller is gone and when its save fails.
    return application && application->SaveSettingsFile(path);
}

QString FirmwareUpdateConnection::SettingsFolder() const
{
    TKontrolerAplikacji* application = Application();
    return application ? application->GetSettingsFolder() : QString();
}

QString FirmwareUpdateConnection::FirmwareFolder() const
{
    TKontrolerAplikacjiMarkiOgolny* brand = BrandController();
    // Without a brand controller the executable's folder is used, with a trailing slash so that
    // "Firmware/" is appended as a subfolder.
    const QString programFolder =
        brand ? brand->GetProgramFolder() : QCoreApplication::applicationDirPath() + QLatin1Char('/');
    return programFolder + QStringLiteral("Firmware/");
}

int FirmwareUpdateConnection::MaxGeneration() const
{
    TKontrolerAplikacji* application = Application();
    return application ? static_cast<int>(application->GetRecogniser().GetMaxGeneration()) : 0;
}
