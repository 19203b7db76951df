#pragma once

#include "AdapterSegmentTransfer.h"
#include "KontrolerZefo_v3.h"
#include "TimeCounter.h"

#include <vector>

class TZefo_v4;

// The application-side controller of generation 4: generation 3's rules and
// the controller's OBD functions: the OBD and adaptation parameters offered
// by the brand's features, the address tables of the correction map behind
// the axes the views edit, the generation-4 defaults and presets, the rules
// run on every tick, the generation-4 blocks of the settings file, and the
// OBD adapter's update mode and firmware upload.
class TKontrolerZefo_v4 : public TKontrolerZefo_v3 {
public:
    TKontrolerZefo_v4();
    ~TKontrolerZefo_v4() override;

    void Attach(TZefo_v2* definition, zefo::DefinitionFactory* recogniser) override;
    void Process() override;

    void OnGasLevelSensorKindChanged() override;
    void UpdateVersionDependentParameters() override;
    // A failed OBD-adapter request never ends the link.
    void OnTransmissionFailed() override;
    void OnInjectorTypeChanged() override;
    void SetDefaults() override;
    bool IsHardwareType6Or7() override;
    bool IsAdaptationEnabled() override;
    bool HasAdaptationStateChanged() override;

    void WriteParameterBlocks(TSerializacjaDanych& stream) override;
    void ReadParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation,
                             const TInfoOFirmware& fileFirmware) override;
    bool PassOverParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation) override;

    virtual void UpdateHalfSequenceEnleanment();
    // The correction map's axes: 26 injection times in ms, 13 engine speeds
    // in rpm. Setting an axis of fewer points throws std::out_of_range
    // ("vector") and leaves the table as it was.
    virtual void SetInjectionTimeAxisTable(std::vector<double> axis);
    virtual std::vector<double> GetInjectionTimeAxis();
    virtual void SetRpmAxisTable(std::vector<double> axis);
    virtual std::vector<double> GetRpmAxis();

    // --- The OBD adapter's update mode ---
    // Asks for the update mode (true) or leaves it (false). With the
    // ignition off the mode is left at once.
    virtual void SetAdapterUpdateMode(bool on);
    // True while a request, the information read after an acceptance, or the
    // tick after it is under way; a caller waits for false.
    virtual bool IsAdapterUpdateModeActive();
    // True once the adapter accepted the update mode.
    virtual bool IsAdapterUpdateModeRequested();
    virtual void LeaveAdapterUpdateMode();

    // --- The OBD adapter's firmware upload ---
    // Starts an upload of `image` through the controller; refused, before
    // anything is switched or sent, for an image that is no whole number of
    // segments (see CheckFirmwareImage), without an own port or an open
    // link, or while an upload runs.
    virtual void StartAdapterFirmwareUpdate(std::vector<std::uint8_t> image);
    virtual bool IsAdapterUpdateIdle();
    virtual bool IsAdapterUpdateRunning();
    // The caller's abort: ends a preparing or sending upload as failed.
    virtual void FinishAdapterUpdateIfSending();
    // Percent: 1 before the first segment is answered, 100 after the last.
    virtual double GetAdapterUpdateProgress();
    virtual bool IsAdapterUpdateSucceeded();

protected:
    // The number of the half-sequence enleanment, which a later generation
    // gives a new parameter (the settings file keeps its place).
    virtual unsigned HalfSequenceEnleanmentNumber() const { return 702; }
    // Generation 4's parameter `number` under the number this generation
    // gives it.
    unsigned NumberInThisGeneration(unsigned number) const;
    TZefo_v4* GetDefinitionV4() const { return definitionV4_; }

    // The steps of the upload and of the update mode.
    virtual void HandleAdapterUpdateReply();
    virtual void BuildAdapterSegmentPackets();
    virtual void ResetAdapterUpdate();
    virtual void ArmAdapterTransfer(const TOpisSposobuTransmisji1Wire& description);
    // One step of the segment transfer; Process runs it on every tick.
    // Throws std::runtime_error("Error! WysylajSegmentyFirmwareNa1Wire") on
    // any error, after ending the transfer as failed.
    virtual void WysylajSegmentyFirmwareNa1Wire();
    virtual void FinishAdapterUpdate();
    virtual void OnAdapterUpdateModeAccepted();
    virtual void OnAdapterUpdateModeRejected();

private:
    // The rules Process runs on every tick, in order.
    void KeepFirstInjectionTimeEntryZero();
    void KeepAdaptationOffUncalibrated();
    // Run when a trim is written locally.
    void CombineLocallySetTrims();
    // The update-mode step of Process.
    void AdapterUpdateModeTick();
    void OnAdapterInfoRequestDone();
    bool IsIgnitionOn();

    TZefo_v4* definitionV4_ = nullptr;

    bool adapterUploadPreparing_ = false;
    bool adapterUploadRunning_ = false;
    bool adapterSegmentsSending_ = false;
    bool adapterUploadSucceeded_ = false;
    std::deque<std::vector<std::uint8_t>> adapterSegments_;
    TAdapterSegmentTransfer adapterTransfer_;

    bool adapterInfoSettled_ = false;
    bool adapterInfoPending_ = false;
    TVirtualZefoTimeCounter adapterModeRetryCounter_;
    TVirtualZefoTimeCounter adapterModeTimeoutCounter_;
    bool adapterModeRequested_ = false;
    bool adapterModeAccepted_ = false;
};
