#pragma once

#include "DefinitionFactory.h"
#include "GenerationRegistry.h"
#include "InfoOFirmware.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class TVirtualZefoCommPort;
class TVirtualZefoCommPortSocket;
class TZefo_v2;
namespace zefo::file {
struct SettingsFileIdentity;
}

// The generation recogniser and the factory of controller definitions.
//
// Recognise finds out what answers on a port: it probes at 9600 Bd for this
// family's identification (the settings-image reply), the boot loader's
// information frame and a reply of another controller family, and at 57600 Bd
// for a high-speed device. It runs synchronously on the GUI thread and keeps
// the event loop turning while it waits, so it can be aborted from a handler;
// the outcome is left in flags the caller evaluates afterwards, and a
// definition object is always left behind.
//
// The definitions come from a generation registry (the program's own by
// default). A controller of a supported generation that the registry has no
// entry for is recognised as such but not served; it is reported by
// IsGenerationNotServed and its generation by GetRecognisedGeneration. The
// placeholder and the playback definition are of the newest generation in
// the registry.
class TInicjalizatorWersji : public zefo::DefinitionFactory {
public:
    using Bytes = std::vector<std::uint8_t>;

    // The longest a turn of the event loop inside a recognition's wait
    // sleeps for want of events.
    static constexpr int kPumpMs = 5;

    explicit TInicjalizatorWersji(zefo::GenerationRegistry generations = zefo::GenerationRegistry::BuiltIn());
    ~TInicjalizatorWersji() override;
    TInicjalizatorWersji(const TInicjalizatorWersji&) = delete;
    TInicjalizatorWersji& operator=(const TInicjalizatorWersji&) = delete;

    // --- Recognition ---
    // Throws std::runtime_error("Abort last recognise first.") while a
    // recognition runs. Returns the definition left behind (as GetZefo).
    // An exception passing through (the decoding error) still ends the
    // recognition: the busy flag never outlives the call.
    std::shared_ptr<TZefo_v2> Recognise(std::shared_ptr<TVirtualZefoCommPort> port);
    void AbortRecognise() { abort_ = true; }

    bool IsRecognising() const { return busy_; }
    bool IsRecogniseAborted() const { return abort_; }
    bool IsPortOpenFailed() const { return portOpenFailed_; }
    bool IsRecognised() const { return recognised_; }
    bool IsBootloaderDetected() const { return bootloader_; }
    bool IsGenerationUnsupported() const { return unsupportedGeneration_; }
    bool IsOtherFamilyDetected() const { return otherFamily_; }
    bool IsHighSpeedDeviceDetected() const { return highSpeedDevice_; }
    bool IsExcludedVersionDetected() const { return excludedVersion_; }
    // A supported generation answered that this program has no definition
    // of yet; the port is closed and the placeholder left behind.
    bool IsGenerationNotServed() const { return generationNotServed_; }
    std::uint32_t GetRecognisedGeneration() const;
    const TInfoOFirmware& GetInfoOFirmware() const { return record_; }
    bool GetVariantFlag() const { return variantFlag_; }

    // --- Factory ---
    void SetLanguageFileName(const QString& fileName) { languageFile_ = fileName; }
    std::shared_ptr<TZefo_v2> GetZefo() const { return zefo_; }
    std::uint32_t GetMaxGeneration() const { return maxGeneration_; }
    bool IsGenerationSupported(std::uint32_t generation) const override { return generation <= maxGeneration_; }

    // True when `reply` (a settings-image reply: F0, length, 0C, data)
    // identifies a controller of a supported generation; fills `record`.
    // Throws std::runtime_error("error! TInicjalizatorWersji") when the data
    // cannot be decoded.
    bool DecodeInfoOFirmware(const Bytes& reply, TInfoOFirmware& record);
    std::unique_ptr<TZefo_v2> CreateZefo(TInfoOFirmware record, std::shared_ptr<TVirtualZefoCommPort> port,
                                         bool setUp) override;
    // Port-less, set up, with the defaults and showing firmware version
    // <newest>.0, in the language set. The one made ahead for that language,
    // if any, is handed over instead of a new one.
    std::unique_ptr<TZefo_v2> CreatePlaceholderZefo();
    // Makes the placeholder for `languageFile` ahead of its use, so that the
    // start can do it while it waits for something else.
    void PreparePlaceholderZefo(const QString& languageFile);
    // Port-less, set up, with the fixed identity recordings are replayed as.
    std::unique_ptr<TZefo_v2> CreatePlaybackZefo();
    // Port-less, set up, the controller that saved a settings file: of its
    // generation and with its identity, whatever hardware types the brand
    // serves. None for a generation the registry has no definition of.
    std::unique_ptr<TZefo_v2> CreateFileZefo(const zefo::file::SettingsFileIdentity& identity);
    const zefo::GenerationRegistry& GetGenerations() const { return generations_; }
    // Serves from now on the generations of this table (which must not be empty).
    void SetGenerations(zefo::GenerationRegistry generations);

private:
    enum class EIdentification { Taken, EndedWithPlaceholder, NotTaken };

    // The steps of Recognise, in the order it takes them.
    bool OpenAtProbeSpeed(TVirtualZefoCommPort& port);
    // False when the wait was aborted. Once a listener has an answer, what
    // else the device sends in answer to the repeated probe is dropped.
    bool AwaitAnswers(TVirtualZefoCommPort& port, std::initializer_list<TVirtualZefoCommPortSocket*> listeners);
    bool TakeBootloader(const std::shared_ptr<TVirtualZefoCommPort>& port, TVirtualZefoCommPortSocket& listener);
    EIdentification TakeIdentification(const std::shared_ptr<TVirtualZefoCommPort>& port,
                                       TVirtualZefoCommPortSocket& listener);
    static bool IsOtherFamilyReply(const TVirtualZefoCommPortSocket& listener);
    std::shared_ptr<TZefo_v2> ProbeHighSpeed(TVirtualZefoCommPort& port);

    bool IsUpdateRequired(const TInfoOFirmware& record) const;
    // A port-less definition of the newest generation, set up.
    std::unique_ptr<TZefo_v2> CreatePortlessNewest(const QString& languageFile);
    std::unique_ptr<TZefo_v2> MakePlaceholderZefo(const QString& languageFile);
    // The placeholder becomes the current definition and is returned.
    std::shared_ptr<TZefo_v2> EndWithPlaceholder();

    bool busy_ = false;
    bool abort_ = false;
    bool portOpenFailed_ = false;
    bool recognised_ = false;
    bool bootloader_ = false;
    bool unsupportedGeneration_ = false;
    bool otherFamily_ = false;
    bool highSpeedDevice_ = false;
    bool excludedVersion_ = false;
    bool generationNotServed_ = false;
    bool variantFlag_ = false;
    std::vector<TInfoOFirmware> updateRequired_;
    QString languageFile_;
    TInfoOFirmware record_;
    std::uint32_t maxGeneration_ = kHighestGeneration;
    zefo::GenerationRegistry generations_;
    std::shared_ptr<TZefo_v2> zefo_;
    // Set up by this object: they go before it.
    QString preparedLanguageFile_;
    std::unique_ptr<TZefo_v2> preparedPlaceholder_;
};
