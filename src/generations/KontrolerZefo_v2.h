#pragma once

#include "AZefo_v2.h"
#include "InfoOFirmware.h"

#include <QString>

#include <cstdint>

class TInicjalizatorWersji;
class TSerializacjaDanych;
class TZefo_v2;

// The application-side controller of generation 2: what the program does
// around the definition's parameters for a connected controller. Its
// definition creates, attaches, ticks and destroys it.
//
// This build holds only what the definition relies on: link-ready and
// recognition flags, the controller's identity record, and the settings-file
// entry points, which report that they are not available yet.
class TKontrolerZefo_v2 : public TAKontrolerZefo_v2 {
public:
    // LoadSettings result: the file could not be applied.
    static constexpr std::int32_t kLoadNotSettingsFile = 1;

    TKontrolerZefo_v2() = default;
    ~TKontrolerZefo_v2() override = default;
    TKontrolerZefo_v2(const TKontrolerZefo_v2&) = delete;
    TKontrolerZefo_v2& operator=(const TKontrolerZefo_v2&) = delete;

    // Binds the controller to its definition; the recogniser is kept for
    // building a fresh definition of the same controller.
    virtual void Attach(TZefo_v2* definition, TInicjalizatorWersji* recogniser);
    virtual void Process() {}

    virtual void ClearLinkReady() { linkReady_ = false; }
    virtual bool IsLinkReady() const { return linkReady_; }

    virtual void SetFirmwareInfo(const TInfoOFirmware& info) { firmwareInfo_ = info; }
    virtual TInfoOFirmware GetFirmwareInfo() const { return firmwareInfo_; }

    virtual bool HasFreshLiveData() { return false; }
    // Called on every main-queue live-data reply that the information-area
    // write chains to.
    virtual void CheckConnectionCode() {}
    bool IsFirmwareUpdateRunning() override { return false; }
    QString GetModelName() override;

    // The generation recogniser's working copy of a definition.
    virtual void MarkAsRecognitionInstance();
    virtual bool IsRecognitionInstance() const { return recognitionInstance_; }

    // Writes the settings just loaded into the connected controller.
    virtual void AfterParametersLoaded() {}

    // Controller settings file. Not available in this build: saving raises
    // std::runtime_error, loading answers kLoadNotSettingsFile.
    virtual void SaveSettings(TSerializacjaDanych& stream);
    virtual std::int32_t LoadSettings(TSerializacjaDanych& stream, std::int32_t& formatVersion,
                                      TInfoOFirmware& fileFirmware);

    TZefo_v2* GetDefinition() const { return definition_; }
    TInicjalizatorWersji* GetRecogniser() const { return recogniser_; }

private:
    TZefo_v2* definition_ = nullptr;
    TInicjalizatorWersji* recogniser_ = nullptr;
    TInfoOFirmware firmwareInfo_;
    bool linkReady_ = false;
    bool recognitionInstance_ = false;
};
