#pragma once

#include "Organised1WireTransmission.h"
#include "Zefo_v3.h"

#include <QDate>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zefo {

// The local calendar date; tests install a source of their own.
using DateSource = std::function<QDate()>;
QDate LocalDate();
// An empty source gives the system's date again.
void SetLocalDateSource(DateSource source);

} // namespace zefo

// The definition of controller generation 4: generation 3 with the OBD data
// the controller gathers from an OBD adapter on its 1-Wire link, the
// enleanment and adaptation settings, the address tables of the correction
// map and the bank of each gas injector.
//
// Its tables extend generation 3's: the write packets 0x46 to 0x51 and
// 0x53 and the generation-4 parameters constructed on them, the
// generation-4 settings appended to the settings block (the settings write
// 0xF0 0x1A and the image's settings section), so that the settings image
// grows to 1346 bytes, and the live data to 81 bytes.
//
// The OBD-adapter requests are relayed by the controller (command 0x52); the
// definition builds them and the ordered run that starts the adapter's
// update, and supplies that run's set-up packets.
class TZefo_v4 : public TZefo_v3, public TAAdapterSetupPackets {
public:
    static constexpr int kGeneration = 4;
    static constexpr std::size_t kLiveDataSize = 81;

    TZefo_v4(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile);
    ~TZefo_v4() override;

    void CreateParameters() override;
    void Initialize(zefo::DefinitionFactory* recogniser) override;
    // Queues the request that clears the controller's adaptation.
    void ClearAdaptation();

    // The identification sections of the image, then the stored errors and
    // the settings. False, with nothing decoded, for an image too short for
    // the identification sections; false, with only those decoded, for one
    // shorter than the settings-image reply.
    bool DecodeSettingsImage(const Bytes& data) override;
    // The generation-2 frame, then, in a frame of the full length, the engine
    // load, the OBD link state and the OBD and controller fuel trims.
    void DecodeLiveData(const Bytes& data) override;

    // The settings section grows by the generation-4 settings.
    zefo::layout::SettingsImageLayout GetSettingsImageLayout() const override;
    virtual void DecodeStoredErrorList(const Bytes& data);
    virtual void ReservedHook() {}
    // Success of the adaptation clear request 0xF0 0x4F.
    virtual void OnAdaptationClearReply() {}
    // The OBD correction maps: six axis bytes (lowest, highest and step of
    // the RPM axis, then of the pressure axis) and the cells of bank 1 and
    // bank 2. A block with a zero step, an empty axis or too few cells
    // throws std::invalid_argument and changes nothing.
    virtual void DecodeObdCorrectionMap(const Bytes& block);

    // The combined fuel trim of two trims, each read as raw / 128, as a raw
    // trim byte; a product beyond what the byte holds is limited to 255.
    static std::uint8_t CombinedTrimRaw(std::uint8_t first, std::uint8_t second);

    // --- The OBD adapter's requests ---
    std::shared_ptr<TVZAdapterOBDPacket> GetOpeningPacket() override { return openingPacket_; }
    std::shared_ptr<TVZAdapterOBDPacket> GetSelectionPacket() override { return selectionPacket_; }
    std::shared_ptr<TVZAdapterOBDPacket> GetClosingPacket() override { return closingPacket_; }
    std::shared_ptr<TVZAdapterOBDPacket> GetAdapterInfoPacket() const { return adapterInfoPacket_; }
    std::shared_ptr<TVZAdapterOBDPacket> GetUpdateModeRequest() const { return updateModeRequest_; }
    std::shared_ptr<TVZAdapterOBDPacket> GetUpdateModeSelectionPacket() const { return updateModeSelectionPacket_; }
    // Carries the local date of the moment it is sent.
    std::shared_ptr<TVZAdapterOBDPacket> GetUpdateStartPacket() const { return updateStartPacket_; }
    std::shared_ptr<TVZAdapterOBDPacket> GetAdapterRequest4() const { return adapterRequest4_; }
    std::shared_ptr<TVZAdapterOBDPacket> GetFaultCodePacket3() const { return faultCodePacket3_; }
    std::shared_ptr<TVZAdapterOBDPacket> GetFaultCodePacket7() const { return faultCodePacket7_; }
    std::shared_ptr<TVZAdapterOBDPacket> GetAdapterRequest49() const { return adapterRequest49_; }
    // The run that starts the adapter's update: the opening packet, the
    // update-mode selection twice and the update start; no closing packet.
    TOrganised1WireTransmission* GetOrganised1WireTransmission() const { return updateTransmission_.get(); }
    // Both outcomes of the adapter information request: its three version
    // bytes into 2110 to 2112, or zeros after a failure or an error answer.
    virtual void OnObdAdapterReply();

    // Where a section of the settings image begins.
    std::int32_t GetSectionOffset(zefo::layout::ESection section) const
    {
        return GetSettingsImageLayout().Offset(section);
    }

protected:
    // The OBD values while the OBD reading is off: no faults, trims of 0 %
    // (the combined ones included) and no engine speed.
    void ClearObdValues();
    // The raw data of a parameter the definition must have; throws
    // std::logic_error when it has none.
    TVirtualZefoHardParameter& RawParameter(unsigned number) const;

    // The application-side controller Initialize gives a definition that has
    // none yet.
    virtual std::unique_ptr<TKontrolerZefo_v2> MakeKontroler();

    // The generation-4 tables on top of generation 3's.
    zefo::layout::Items SettingsBlock() const override;
    zefo::PacketRows PacketRows() const override;
    zefo::layout::DecodeRows SettingsImageRows() const override;
    zefo::layout::DecodeRows LiveDataRows() const override;
    void ExtendParameterRows(zefo::ParameterGroup group, zefo::ParameterRows& rows) const override;

private:
    // The steps of CreateParameters after generation 3's, in order.
    void AddGeneration4Codes();
    // The generation-4 parameters, behind all earlier ones.
    static const std::vector<zefo::ParameterRow>& Generation4Rows();
    void CreateAdaptationClearRequest();
    void CreateAdapterPackets();
    void FinishAdapterPackets();
    void SetUpUpdateTransmission();

    // The settings-image rows split as DecodeSettingsImage stores them:
    // the identification sections, the stored errors and the settings.
    struct TImageRows {
        zefo::layout::DecodeRows identification;
        zefo::layout::DecodeRows storedErrors;
        zefo::layout::DecodeRows settings;
    };
    const TImageRows& GetImageRows() const;
    mutable std::optional<TImageRows> imageRows_;

    struct TAdapterPacketRow;
    static const std::vector<TAdapterPacketRow>& AdapterPacketRows();

    std::shared_ptr<TVZAdapterOBDPacket> adapterRequest4_;
    std::shared_ptr<TVZAdapterOBDPacket> faultCodePacket3_;
    std::shared_ptr<TVZAdapterOBDPacket> faultCodePacket7_;
    std::shared_ptr<TVZAdapterOBDPacket> adapterRequest49_;
    std::shared_ptr<TVZAdapterOBDPacket> openingPacket_;
    std::shared_ptr<TVZAdapterOBDPacket> closingPacket_;
    std::shared_ptr<TVZAdapterOBDPacket> adapterInfoPacket_;
    std::shared_ptr<TVZAdapterOBDPacket> selectionPacket_;
    std::shared_ptr<TVZAdapterOBDPacket> updateModeRequest_;
    std::shared_ptr<TVZAdapterOBDPacket> updateModeSelectionPacket_;
    std::shared_ptr<TVZAdapterOBDPacket> updateStartPacket_;
    // After the packets: the run leaves their events while they exist.
    std::unique_ptr<TOrganised1WireTransmission> updateTransmission_;
};
