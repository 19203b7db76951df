#pragma once

#include "Zefo_v6.h"

#include <cstdint>
#include <memory>

class TVZPar_template3DMap;

// The definition of controller generation 7: generation 6 with the 3D petrol
// and gas maps (whole on request, four cells of each in every live-data
// frame), the 3D adaptation switch and the VLM2 adaptation values, the lock
// map of the automatic adaptation, the adaptation pressure limits, the
// reducer pressure release, the Wankel-engine and camshaft-pulse settings,
// the OBD adaptation settings and the emergency-start counters. The map
// points of generation 2 (1200 to 1203) are switched off. The settings image
// (1429 bytes) and the settings write carry 79 bytes more; the live-data
// frame is 80 bytes.
class TZefo_v7 : public TZefo_v6 {
public:
    static constexpr int kGeneration = 7;
    static constexpr std::size_t kLiveDataSize = 80;

    TZefo_v7(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile);

    void CreateParameters() override;
    void Initialize(zefo::DefinitionFactory* recogniser) override;

    // Nothing at all from an image shorter than the image reply.
    bool DecodeSettingsImage(const Bytes& data) override;
    // The whole generation-7 frame, the working-point block of both 3D maps
    // and, while the OBD reading is active, the OBD values included.
    void DecodeLiveData(const Bytes& data) override;
    // Empties the controller's collected 3D maps first (0xF0 0x2A 0x01 and
    // 0x02), so that it collects them again on the axes the program shows.
    bool ReadAllSettingsAndWait() override;

    // Success handlers of the generation-7 reads; a reply shorter than the
    // packet's reply length is dropped.
    virtual void OnGasMap3DReply();
    virtual void OnPetrolMap3DReply();
    virtual void OnRpmCorrectionMapReply();
    virtual void OnAdaptationLocksReply();
    virtual void OnAdaptationPressureLimitsReply();
    virtual void OnEmergencyStartCountReply();
    virtual void OnLedThresholdsReply();

    TVZPar_template3DMap& GetPetrolMap3D() const { return *petrolMap3D_; }
    TVZPar_template3DMap& GetGasMap3D() const { return *gasMap3D_; }

protected:
    std::unique_ptr<TKontrolerZefo_v2> MakeKontroler() override;

    // The generation-7 tables on top of generation 6's.
    zefo::layout::Items SettingsBlock() const override;
    zefo::PacketRows PacketRows() const override;
    zefo::layout::DecodeRows LiveDataRows() const override;
    void ExtendParameterRows(zefo::ParameterGroup group, zefo::ParameterRows& rows) const override;

    // The two top bits of a live frame's map-block header: the maps'
    // approximation flags in an even block, their status flags in an odd one.
    virtual void DecodeMapBlockHeader(std::uint8_t header);
    // The reply data of a read, or nothing when it is shorter than expected.
    Bytes CompleteReplyOf(const std::vector<std::uint8_t>& request) const;
    // Every byte of the reply into the raw bytes of a parameter.
    void StoreWholeReply(const std::vector<std::uint8_t>& request, unsigned number);
    // The map block and the OBD values of a frame laid out as generation 7's.
    void DecodeMapBlock(const Bytes& data);
    void DecodeObdValues(const Bytes& data);

private:
    std::shared_ptr<TVZPar_template3DMap> MakeMap3D(unsigned number, const char* name);
    void SubscribeReplyHandlers();

    std::shared_ptr<TVZPar_template3DMap> petrolMap3D_;
    std::shared_ptr<TVZPar_template3DMap> gasMap3D_;
};
