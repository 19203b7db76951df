#pragma once

#include "MapTables.h"
#include "RecordLayout.h"
#include "StrukturaPlikuOscyloskopu.h"

#include <algorithm>
#include <vector>

// The older oscilloscope file family ("Z417Osc"), read only: a header, then
// one fixed-size record per sample. Each version derives from the previous
// one (there is no version 12).
class TStrukturaPlikuOscyloskopu_v1_10 : public TStrukturaPlikuOscyloskopu {
public:
    static constexpr const char* kMagic = "Z417Osc";

    TStrukturaPlikuOscyloskopu_v1_10();

    void Read(TSerializacjaDanych& stream) override;
    // These files are never written.
    bool SaveToFile(const QString&) override { return false; }
    void RestartRecording() override {}

    virtual void ReadHeader(TSerializacjaDanych& stream);
    // One whole record; false, reading nothing, when fewer bytes remain.
    bool ReadRecord(TSerializacjaDanych& stream) { return layout_.ReadOne(stream); }

    std::size_t RecordSize() const { return layout_.Size(); }
    // Every field of the record in order, with the channel it fills.
    const std::vector<zefo::recordings::RecordField>& RecordFields() const { return layout_.Fields(); }

    zefo::recordings::ChannelSamples PracaNaGazie;
    zefo::recordings::ChannelSamples RPM;
    zefo::recordings::ChannelSamples CisnGazu;
    zefo::recordings::ChannelSamples CisnMAP;
    zefo::recordings::ChannelSamples Lambda1;
    zefo::recordings::ChannelSamples Zasilanie;
    zefo::recordings::ChannelSamples CzasBenz1;
    zefo::recordings::ChannelSamples CzasGaz1;
    zefo::recordings::ChannelSamples TempGazu;
    zefo::recordings::ChannelSamples TempReduktora;

protected:
    zefo::recordings::RecordLayout& Layout() { return layout_; }
    std::size_t Reserve() const { return static_cast<std::size_t>(std::max(ReserveCount, 0)); }

private:
    zefo::recordings::RecordLayout layout_;
};

class TStrukturaPlikuOscyloskopu_v1_11 : public TStrukturaPlikuOscyloskopu_v1_10 {
public:
    TStrukturaPlikuOscyloskopu_v1_11();
    void ReadHeader(TSerializacjaDanych& stream) override;

    double ProgramVersionRead = 0.0;
    zefo::recordings::ChannelSamples Lambda2;
};

// The collected maps in the header, as tables of 256 doubles.
class TStrukturaPlikuOscyloskopu_v1_13 : public TStrukturaPlikuOscyloskopu_v1_11 {
public:
    void ReadHeader(TSerializacjaDanych& stream) override;

    std::vector<double> PetrolMapX = std::vector<double>(zefo::recordings::kMapSlots, 0.0);
    std::vector<double> PetrolMapY = std::vector<double>(zefo::recordings::kMapSlots, 0.0);
    std::vector<double> GasMapX = std::vector<double>(zefo::recordings::kMapSlots, 0.0);
    std::vector<double> GasMapY = std::vector<double>(zefo::recordings::kMapSlots, 0.0);
};

class TStrukturaPlikuOscyloskopu_v1_14 : public TStrukturaPlikuOscyloskopu_v1_13 {
};

// Engine speed stored in rpm instead of hundreds; heating.
class TStrukturaPlikuOscyloskopu_v1_15 : public TStrukturaPlikuOscyloskopu_v1_14 {
public:
    TStrukturaPlikuOscyloskopu_v1_15();

    zefo::recordings::ChannelSamples PodgrzewanieWlaczone;
};
