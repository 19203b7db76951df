#pragma once

#include "Zefo_v9.h"

class TKontrolerZefo_v10;

// The definition of controller generation 10: generation 9 with five more
// gas-level sensor kinds (14 to 18) and eight more injector types (35 to
// 42). A generation-10 controller sends a settings image of 1567 bytes, or of
// 1568 with a trailing byte; it is read either way, and the settings write
// then carries that byte too.
class TZefo_v10 : public TZefo_v9 {
public:
    static constexpr int kGeneration = 10;

    TZefo_v10(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile);

    void CreateParameters() override;
    void Initialize(zefo::DefinitionFactory* recogniser) override;
    // Nothing from an image shorter than 1567 bytes; a longer one sets the
    // settings write's trailing byte.
    bool DecodeSettingsImage(const Bytes& data) override;

    TKontrolerZefo_v10* GetKontrolerV10() const;

protected:
    std::unique_ptr<TKontrolerZefo_v2> MakeKontroler() override;
    zefo::PacketRows PacketRows() const override;
    // The image reads take 1568 bytes and the settings write ends with a
    // 0x00; done for the first image of 1568 bytes.
    void ConfigureSettingsPackets() override;

private:
    bool longImage_ = false;
};
