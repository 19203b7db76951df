#pragma once

#include "AZefo_v2.h"
#include "InfoOFirmware.h"
#include "OfferedSettings.h"
#include "TimeCounter.h"
#include "VirtualZefoEvent.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

class TAVirtualZefo2DParam;
class TAVirtualZefoScalarParam;
namespace zefo {
class DefinitionFactory;
namespace file {
struct SettingsFileIdentity;
}
} // namespace zefo
class TSerializacjaDanych;
class TVZTransmissionCombinedPacket_v2;
class TVirtualZefoCommPort;
class TVirtualZefoCommPortSocket;
class TZefo_v2;

// The application-side controller of generation 2 and the root of every
// later generation's: it watches the link, raises the events the application
// and the views subscribe to, keeps the link-state flags the recogniser and
// the firmware update use, and hosts the rules between parameters, the
// controller's identity and work times, the map collection, the settings file
// and the firmware upload. Its definition creates, attaches, ticks and
// destroys it; everything runs on the GUI thread.
//
// Handlers are subscribed to the definition's packets, queues, parameters and
// registry in a fixed order when the controller attaches, after the
// definition's own reply handlers, so a reply is stored into the parameters
// before these handlers look at it.
class TKontrolerZefo_v2 : public TAKontrolerZefo_v2 {
public:
    // Link watchdog time of a new controller unless SetResponseTimeout
    // changed it, in seconds.
    static constexpr int kDefaultResponseTimeout = 3;
    // Process calls since the last success or resend before the watchdog may
    // give the controller up.
    static constexpr unsigned kWatchdogMinTicks = 40;
    // Cells of each collected map.
    static constexpr std::size_t kMapCells = 256;

    TKontrolerZefo_v2();
    ~TKontrolerZefo_v2() override;
    TKontrolerZefo_v2(const TKontrolerZefo_v2&) = delete;
    TKontrolerZefo_v2& operator=(const TKontrolerZefo_v2&) = delete;

    // --- Handlers and hooks ---
    virtual void OnFirmwareInfoChanged();
    // Runs once the boot-loader information or the settings image arrived;
    // later generations do their identity-dependent work here.
    virtual void OnControllerIdentified() {}
    virtual void ClearLinkReady() { linkReady_ = false; }
    virtual void OnLiveDataReceived() { liveDataReceived_ = true; }
    virtual void OnParametersChanged();
    virtual void OnParametersChangedRecalculate();
    virtual void RestartLinkWatchdog();
    virtual void OnTransmissionFailed();
    // Fires the disconnected event while the link is still up, then ends the
    // link in every case.
    virtual void DisconnectAndNotify();
    virtual void CaptureStartConnectionCode();
    // Called on every live-data reply (and on the one the information-area
    // write chains to): a start code differing from the captured one means
    // the controller was restarted or exchanged under the open link.
    virtual void CheckConnectionCode();
    virtual void UpdateWorkTimeCounters();
    virtual void OnBootloaderInfoReceived() { linkReady_ = true; }
    // The recogniser's working copy of a definition; never undone.
    virtual void MarkAsRecognitionInstance();
    virtual void OnSettingsWritten();
    // Lets every parameter take incoming controller data again.
    virtual void SetAllParametersUnchanged();
    virtual void ResetCollectedMaps();
    virtual void UpdateCollectedMaps();

    // --- Life with the definition ---
    // Binds the controller to its definition and subscribes its handlers.
    // Throws the text "error! TKontrolerZefo_v2" (a const char*) when the
    // definition's main queue is not a generation-2 queue; throws
    // std::logic_error naming the first of RequiredPackets and
    // RequiredParameters that the definition lacks.
    virtual void Attach(TZefo_v2* definition, zefo::DefinitionFactory* recogniser);
    // The request bytes of the packets and the numbers of the parameters a
    // definition must have for this controller.
    static std::vector<std::vector<std::uint8_t>> RequiredPackets();
    static std::vector<unsigned> RequiredParameters();
    // The periodic step; needs a definition.
    virtual void Process();
    // True when Process may give parameter `number` a value other than its
    // raw data decode to, or decode them differently from one tick to another.
    virtual bool IsChangedByProcess(unsigned) const { return false; }
    virtual bool HasDefinition() const { return definition_ != nullptr; }

    // --- Identity ---
    // The boot loader's identity parameters as a record (compilation date 0).
    virtual TInfoOFirmware GetFirmwareInfo() const;
    // 8 in file mode, otherwise the class of GetFirmwareInfo().
    virtual std::uint8_t GetHardwareType() const;
    virtual std::uint8_t ClassifyFirmware(const TInfoOFirmware& record) const;
    // Gives the controller an identity without a link; ignored while the link
    // is up or when the brand does not serve the record's hardware type.
    virtual void SetFirmwareInfo(const TInfoOFirmware& record);
    // Working on a file without a controller; only while the link is down.
    virtual void EnterFileMode();
    // The definition replays a recording: what it shows is what was recorded,
    // so the rules that keep a controller's settings consistent leave it be.
    void MarkAsPlayback() { playback_ = true; }
    bool IsPlayback() const { return playback_; }
    QString GetModelName() override;
    // One line for the status bar: the full model name, type and board, the
    // running firmware's version and, when it is a date, its build day.
    virtual QString GetControllerDescription();
    virtual bool HasCylinderVariants() const;
    virtual bool IsLambdaEmulationAvailable() { return false; }

    // --- Live data and link ---
    virtual bool HasFreshLiveData() { return liveDataReceived_ && changesSeen_; }
    virtual void ClearFreshLiveData();
    // The watchdog time of this and every controller attached afterwards.
    virtual void SetResponseTimeout(int seconds);
    // The definition's port, not the own one.
    virtual std::shared_ptr<TVirtualZefoCommPort> GetCommPort() const;
    virtual void SetAwaitingFirstSettings(bool flag) { awaitingFirstSettings_ = flag; }
    virtual bool IsAwaitingFirstSettings() const { return awaitingFirstSettings_; }
    virtual void OnSettingsImageReceived();
    virtual void SetCommPort(std::shared_ptr<TVirtualZefoCommPort> port);
    virtual bool IsLinkReady() const { return linkReady_; }

    // --- Firmware-update state ---
    virtual bool IsFirmwareUpdateIdle() const { return !updateRunning_; }
    bool IsFirmwareUpdateRunning() override { return updateRunning_; }
    virtual void AbortFirmwareUpdate();
    // Percent: 1 before the first segment, 100 after the last.
    virtual double GetFirmwareUpdateProgress() const;
    virtual bool IsFirmwareUpdateSucceeded() const { return succeeded_; }
    virtual bool IsRecognitionInstance() const { return recognitionInstance_; }

    // --- Settings write after a load ---
    virtual std::int32_t GetSettingsFormatVersion() const { return settingsFormatVersion_; }
    virtual bool IsSettingsWritePending() const { return settingsWritePending_; }
    // Sends the settings block to the connected controller; with a write
    // pending, the settings-written event follows its success.
    virtual void AfterParametersLoaded();
    virtual void AllowSettingsConversion() { settingsConversionAllowed_ = true; }

    // --- Work times ---
    // Since the last connection, as last computed (0, 0, 0 before).
    virtual void GetPetrolWorkTime(int& hours, int& minutes, int& seconds) const;
    virtual void GetGasWorkTime(int& hours, int& minutes, int& seconds) const;

    // --- Feature questions ---
    virtual QString GetFullModelName() const;
    virtual bool HasRpmCorrection() const;
    virtual bool HasTemperatureCorrection() const;
    virtual bool HasPressureCorrection() { return false; }
    virtual bool HasInjectorHeater() const;
    virtual bool IsHardwareType6Or7() { return false; }
    virtual bool IsAdaptationEnabled() { return false; }
    virtual bool HasAdaptationStateChanged() { return false; }

    // --- Actions on the controller ---
    virtual void ClearErrors();
    virtual void ToggleGasPetrol();
    virtual void ClearRpmCorrectionMap();
    // From the serial number's BCD bytes; 1900-01-01 when they form no date.
    virtual QDate GetProductionDate() const;
    virtual int BcdToInt(std::uint8_t byte) const;
    // Every byte of the serial number as two upper-case hexadecimal digits:
    // the bytes are binary, so a zero byte ends nothing.
    QString GetSerialNumberText() const;

    // --- Map collection (map 1 petrol, map 2 gas) ---
    virtual bool HasNewMapPoints1() const { return maps_[0].newPoints; }
    virtual bool HasNewMapPoints2() const { return maps_[1].newPoints; }
    virtual bool IsMap1Collected() const;
    virtual bool IsMap2Collected() const;
    virtual void TakeMapPoints1(std::vector<double>& values, std::vector<double>& cells);
    virtual void TakeMapPoints2(std::vector<double>& values, std::vector<double>& cells);

    // --- variant rules ---
    // Bodies in KontrolerZefo_v2_Variants.cpp.
    virtual void OnWorkingPressureChanged();
    virtual void OnMinimumPressureChanged();
    virtual void OnGasLevelSensorKindChanged();
    virtual void UpdateVersionDependentParameters();
    virtual void OnCylinderVariantChanged();
    virtual void UpdateGeneralPetrolInjectionTime();
    virtual void OnInjectorTypeChanged();
    // Every generation-2 setting's default, set without reaching the
    // controller.
    virtual void SetDefaults();

    // --- settings files and the demo stream ---
    // LoadSettings result: the file could not be applied.
    static constexpr std::int32_t kLoadNotSettingsFile = 1;
    // Bodies in KontrolerZefo_v2_SettingsFile.cpp.
    // Writes the ".ust" stream: header, class tag, generation, identity and
    // the setting blocks; with the link up the settings image is read first.
    virtual void SaveSettings(TSerializacjaDanych& stream);
    // Reads a ".ust" stream (current or 700-byte format) into the
    // parameters and, with the link up, writes them to the controller.
    // Answers 0 applied, kLoadNotSettingsFile, 3 another model without
    // conversion allowed, 4 a generation beyond this program's. A file that
    // is refused changes nothing; fileFirmware receives the file's identity.
    virtual std::int32_t LoadSettings(TSerializacjaDanych& stream, std::int32_t& formatVersion,
                                      TInfoOFirmware& fileFirmware);
    // What a ".ust" stream says of the controller that saved it, without
    // applying anything: 0 with `identity` filled, or the code LoadSettings
    // refuses the file with (kLoadNotSettingsFile, 4). The stream is left at
    // its start.
    std::int32_t ReadFileIdentity(TSerializacjaDanych& stream, zefo::file::SettingsFileIdentity& identity);
    // Without a link, the controller becomes the one that saved the file,
    // whatever hardware types the brand serves: the identification takes the
    // file's records byte for byte, and the boot loader names the hardware
    // the firmware names.
    void TakeFileIdentity(const zefo::file::SettingsFileIdentity& identity);
    // The definition stands for the controller that saved the file it shows
    // (TakeFileIdentity), not for a controller on the line: a load takes
    // every entry the file carries, whatever the brand offers this
    // controller, since they are that controller's own.
    bool IsFilesOwnController() const { return filesOwnController_; }
    // The setting blocks; later generations append their own behind them.
    virtual void WriteParameterBlocks(TSerializacjaDanych& stream);
    virtual void ReadParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation,
                                     const TInfoOFirmware& fileFirmware);

    // Passes over the setting blocks of a file written by `generation`, from
    // the stream's position on; false when they are not all there. Later
    // generations pass over their own blocks behind the parent's.
    virtual bool PassOverParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation);

protected:
    // True when the stream holds the PC-version record and every setting
    // block complete; the position is kept.
    bool HoldsParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation);
    // Passes over one parameter block (its two counts and its data); false
    // when the counts are negative or reach past the end of the stream.
    static bool PassOverParameterBlock(TSerializacjaDanych& stream);
    // The two branches of LoadSettings behind the header.
    std::int32_t LoadCurrentSettings(TSerializacjaDanych& stream, TInfoOFirmware& fileFirmware);
    std::int32_t LoadOldSettings(TSerializacjaDanych& stream, TInfoOFirmware& fileFirmware);
    // ReadFileIdentity behind the generation byte of the current format.
    std::int32_t ReadIdentityRecordsOfFile(TSerializacjaDanych& stream, zefo::file::SettingsFileIdentity& identity);
    // Model, type, board version and cylinder variant of `record`, in the
    // firmware's and the boot loader's identity alike; the rules follow.
    void WriteIdentity(const TInfoOFirmware& record);
    // While ReadParameterBlocks runs on a connected controller: whether the
    // file's controller and the connected one do not both offer `feature`,
    // so that the controller's own settings of it stay.
    bool KeepsControllersOwn(zefo::offer::EFeature feature) const { return keptFromController_.Keeps(feature); }

public:

    // --- firmware upload ---
    // Bodies in KontrolerZefo_v2_Firmware.cpp.
public:
    // Bytes of image in one segment; an image is a whole number of them.
    static constexpr std::size_t kFirmwareSegmentSize = 272;
    // Why an image cannot be uploaded (empty, or not a whole number of
    // segments); empty when it can. StartFirmwareUpdate refuses such an
    // image before anything goes to the controller.
    static QString CheckFirmwareImage(const std::vector<std::uint8_t>& image);
    // Starts uploading `image` into the boot loader that names
    // `expectedModel` (parameter 45), or refuses silently: the
    // update-running flag then stays clear. Blocks the calling thread while
    // it takes the link over; the transfer itself runs in Process.
    virtual void StartFirmwareUpdate(double expectedModel, std::vector<std::uint8_t> image);
    // Locks both queues as successful and arms the transfer.
    virtual void PrepareFirmwareTransfer();
    // One step of the transfer; Process calls it on every tick. Throws
    // std::runtime_error("Error! WysylajSegmentyFirmware") on any error.
    virtual void WysylajSegmentyFirmware();
    // Called once a transfer has ended and the link is released.
    virtual void OnFirmwareTransferIdle() {}

protected:
    // The steps of StartFirmwareUpdate that take the link over; false
    // when the boot loader could not be reached or is another model.
    bool IdentifyBootloaderOnOwnPort();
    bool RequestBootloaderInfo();
    // The states of WysylajSegmentyFirmware.
    void SendFirmwareSegment();
    void TakeFirmwareSegmentAnswer();
    void CountAcceptedFirmwareSegment();
    void FinishFirmwareTransfer();

public:

    // --- Plain accessors ---
    TZefo_v2* GetDefinition() const { return definition_; }
    zefo::DefinitionFactory* GetRecogniser() const { return recogniser_; }

    // Fired by every decoding pass while live data have been received.
    TVirtualZefoEvent ParametersChangedEvent;
    // Fired when the controller ends the link.
    TVirtualZefoEvent DisconnectedEvent;
    // Fired when the controller's identity may have changed.
    TVirtualZefoEvent FirmwareInfoChangedEvent;
    // Fired when a loaded settings file has been written to the controller.
    TVirtualZefoEvent SettingsWrittenEvent;

protected:
    struct TCollectedMap {
        TAVirtualZefo2DParam* source = nullptr;
        TAVirtualZefoScalarParam* collectedSource = nullptr;
        bool newPoints = false;
        bool taken = false;
        std::vector<double> values;
        std::vector<double> cells;
    };
    struct TWorkTime {
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
    };

    // True when the definition's port is open.
    bool IsLinkUp() const;

    // --- State a derived controller reads or steers ---
    bool IsFileMode() const { return fileMode_; }
    bool IsLiveDataReceived() const { return liveDataReceived_; }
    void SetSettingsWritePending(bool pending) { settingsWritePending_ = pending; }
    // The two maps collected from the live data (petrol, gas).
    std::array<TCollectedMap, 2>& GetCollectedMaps() { return maps_; }
    const std::shared_ptr<TVirtualZefoCommPort>& GetOwnCommPort() const { return ownCommPort_; }
    TVZTransmissionCombinedPacket_v2* GetOwnPacket() const { return ownPacket_.get(); }
    // Once marked, this connection's work times are not written again.
    bool AreWorkTimesMarked() const { return workTimesMarked_; }
    void SetWorkTimesMarked(bool marked) { workTimesMarked_ = marked; }
    bool IsReferenceCodeKept() const { return referenceCodeKept_; }
    // The upload's state, for a generation that runs an upload of its own.
    std::uint8_t GetTransferState() const { return transferState_; }
    bool IsTransferArmed() const { return transferArmed_; }
    void SetFirmwareUpdateState(bool running, bool succeeded)
    {
        updateRunning_ = running;
        succeeded_ = succeeded;
    }
    void SetSegmentProgress(std::uint32_t sent, std::uint32_t count)
    {
        sentSegments_ = sent;
        segmentCount_ = count;
    }
    static bool IsCollected(const TCollectedMap& map);
    static void Take(TCollectedMap& map, std::vector<double>& values, std::vector<double>& cells);
    static void CollectPoints(TCollectedMap& map);
    void MarkWorkTimes();
    static TWorkTime SplitSeconds(int seconds);

    using THandler = void (TKontrolerZefo_v2::*)();
    // Adds the handler and remembers it for the destructor; a derived
    // controller passes its own handlers through static_cast<THandler>.
    void Hook(TVirtualZefoEvent& event, THandler handler);
    void Unhook(TVirtualZefoEvent& event, THandler handler);
    // A packet or parameter the generation-2 rules need is a fault of the
    // definition's tables: these throw std::logic_error naming it.
    TVZTransmissionCombinedPacket_v2& RequirePacket(const std::vector<std::uint8_t>& request) const;

    // What Attach subscribes the generation-2 rules to.
    struct PacketHook {
        const std::vector<std::uint8_t>* request;
        THandler handler;
    };
    struct ParameterHook {
        unsigned number;
        bool valueSet;
        THandler handler;
    };
    static std::span<const PacketHook> PacketHooks();
    static std::span<const ParameterHook> ParameterHooks();
    void HookPacket(const std::vector<std::uint8_t>& request, THandler handler);
    void HookParameter(unsigned number, bool valueSet, THandler handler);

private:

    // One value shared by every controller.
    static int responseTimeout_;
    // Everything this object subscribed to on the definition's side.
    std::vector<std::pair<TVirtualZefoEvent*, TVirtualZefoClosure>> subscriptions_;

    // Applies a settings file of `generation` (`load`) over the connected
    // controller's own settings of every feature the file's controller and
    // the connected one do not both offer: those stay as the controller
    // holds them. Without a controller the file is applied whole.
    void LoadOverController(std::uint8_t generation, const TInfoOFirmware& fileFirmware,
                            const std::function<void()>& load);

    TZefo_v2* definition_ = nullptr;
    zefo::DefinitionFactory* recogniser_ = nullptr;
    bool settingsConversionAllowed_ = false;
    zefo::offer::KeptFeatures keptFromController_;
    bool fileMode_ = false;
    bool filesOwnController_ = false;
    bool liveDataReceived_ = false;
    bool changesSeen_ = false;
    unsigned tickCount_ = 0;
    TVirtualZefoTimeCounter linkWatchdog_;
    bool referenceCodeKept_ = false;
    std::uint8_t referenceConnectionCode_ = 0;

    bool workTimesMarked_ = false;
    int workTimeTicks_ = 0;
    TVirtualZefoTimeCounter workTimeDelay_;
    TWorkTime petrolWorkTime_;
    TWorkTime gasWorkTime_;

    std::shared_ptr<TVirtualZefoCommPort> ownCommPort_;
    std::shared_ptr<TVirtualZefoCommPortSocket> ownSocket_;
    bool linkReady_ = false;
    bool awaitingFirstSettings_ = false;
    bool recognitionInstance_ = false;
    bool playback_ = false;

    // Firmware upload state.
    bool updateRunning_ = false;
    bool transferArmed_ = false;
    bool succeeded_ = false;
    std::vector<std::uint8_t> image_;
    std::uint8_t transferState_ = 0;
    TVirtualZefoTimeCounter startDelayCounter_;
    TVirtualZefoTimeCounter finishCounter_;
    std::uint32_t sentSegments_ = 0;
    std::uint32_t sendAttempts_ = 0;
    std::uint32_t segmentCount_ = 0;

    std::int32_t settingsFormatVersion_ = 0;
    bool settingsWritePending_ = false;

    std::array<TCollectedMap, 2> maps_;
    std::shared_ptr<TVZTransmissionCombinedPacket_v2> ownPacket_;
};
