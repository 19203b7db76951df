#pragma once

#include "LambdaEmulationRow.h"
#include "Zefo_v10.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class TKontrolerZefo_v11;
class TVZPar_SekwencjaWtrysku;

// The definition of controller generation 11: the injection sequence, the
// gas-only mode, the acceleration enleanment, two reserved slots, the petrol
// addition, the lambda-emulation map and settings, the half-sequence
// enleanment as a switch (703 in place of 702), and the current errors, the
// stored error list and the freeze frame read with one request (0xF0 0x82)
// instead of the live data and the image. Requests 0x7E to 0x83 and 0xB4 to
// 0xB6; the live-data frame is 78 bytes; the image has no stored error list
// and is 1534 bytes, or 1533 in the variant that lacks the petrol addition,
// whose settings write also lacks its last byte.
class TZefo_v11 : public TZefo_v10 {
public:
    static constexpr int kGeneration = 11;
    static constexpr std::size_t kLiveDataSize = 78;
    static constexpr std::int32_t kErrorsReplySize = 96;
    static constexpr std::int32_t kLambdaEmulationMapSize = 156;
    static constexpr int kLambdaEmulationSettings = static_cast<int>(zefo::lambda::kSettingsRowCells);

    TZefo_v11(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile);

    // The recogniser's variant flag; set before Setup, since it decides the
    // image length and the end of the settings write.
    void SetVariantFlag(bool variant) { variantFlag_ = variant; }
    bool GetVariantFlag() const { return variantFlag_; }

    void CreateParameters() override;
    void Initialize(zefo::DefinitionFactory* recogniser) override;
    // Then the rail words of injector types 36 and 37 in the new language.
    void SetLanguageFile(const QString& fileName) override;

    // The whole 78-byte frame; a shorter one changes nothing.
    void DecodeLiveData(const Bytes& data) override;
    // The image holds no error list: the errors reply brings it.
    void DecodeStoredErrorList(const Bytes& data) override;
    // All but the first row of the RPM correction map, which the lambda
    // emulation's settings take while it is offered.
    void OnRpmCorrectionMapReply() override;
    // Then bit 5: the gas-only mode.
    void OnOptionFlagsReply() override;

    // Success handlers of the generation-11 reads; a reply shorter than the
    // packet's reply length is dropped.
    virtual void OnReservedFlagsReply();
    virtual void OnErrorsAndFreezeFrameReply();
    virtual void OnLambdaEmulationMapReply();

    TKontrolerZefo_v11* GetKontrolerV11() const;

    // Fired by each reserved-flags reply that sets bit 0 or bit 1.
    TVirtualZefoEvent ReservedFlagsEvent;
    // The entry of the settings write (the lead byte is entry 0, each bit an
    // entry) that carries raw byte 0 of a parameter; -1 when none does.
    int SettingsWriteEntryOf(unsigned number) const;

protected:
    std::unique_ptr<TKontrolerZefo_v2> MakeKontroler() override;

    zefo::layout::SettingsImageLayout GetSettingsImageLayout() const override;
    zefo::layout::Items SettingsBlock() const override;
    zefo::PacketRows PacketRows() const override;
    zefo::layout::DecodeRows LiveDataRows() const override;
    zefo::layout::DecodeRows SettingsImageRows() const override;
    void ExtendParameterRows(zefo::ParameterGroup group, zefo::ParameterRows& rows) const override;

private:
    void CopyFreezeFrameConversions();
    void AddGasLevelSensorKind();
    void ConfigureStoredErrorList();

    bool variantFlag_ = false;
};
