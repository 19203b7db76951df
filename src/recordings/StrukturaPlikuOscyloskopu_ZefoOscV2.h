#pragma once

#include "MapTables.h"
#include "RecordLayout.h"
#include "StrukturaPlikuOscyloskopu.h"

#include <cstdint>
#include <utility>
#include <vector>

// The current oscilloscope file family ("ZefoOscV2"): a header, then one
// fixed-size record per sample to the end of the file. Every version derives
// from the previous one and appends its own fields to its parent's record;
// version 2 implements the recording life cycle for all of them.
class TStrukturaPlikuOscyloskopu_ZefoOscV2_v2 : public TStrukturaPlikuOscyloskopu {
public:
    static constexpr const char* kMagic = "ZefoOscV2";

    TStrukturaPlikuOscyloskopu_ZefoOscV2_v2();

    void Read(TSerializacjaDanych& stream) override;
    // Writes the header again (with the maps as they are now) over the one at
    // the start of the image and saves the image; a successful save starts
    // the recording afresh. A refused or failed save keeps every sample and
    // the recording goes on at its end.
    bool SaveToFile(const QString& fileName) override;
    void BeginRecording(const QString& tempFileName) override;
    // Records sample 0 of the vectors and empties them. A sample some vector
    // lacks is dropped whole; the samples recorded before it stay.
    void AppendRecord() override;
    void RestartRecording() override;

    virtual void ReadHeader(TSerializacjaDanych& stream);
    virtual void WriteHeader(TSerializacjaDanych& stream);
    // One whole record of this version; false, reading nothing, when fewer
    // bytes remain.
    bool ReadRecord(TSerializacjaDanych& stream);
    // Sample `index` of every vector as one record, then empties the vectors;
    // false, writing nothing, when there is no such sample. Throws
    // std::out_of_range, writing nothing, when some vector lacks it.
    bool WriteRecord(TSerializacjaDanych& stream, unsigned index);

    std::size_t RecordSize() const { return layout_.Size(); }
    // Every field of the record in order, with the channel it fills.
    const std::vector<zefo::recordings::RecordField>& RecordFields() const { return layout_.Fields(); }

    // The program major version written into the header.
    std::uint16_t ProgramVersion = ZefoProgramMajorVersion();
    double ProgramVersionRead = 0.0;

    std::vector<double> PetrolMapX = std::vector<double>(zefo::recordings::kMapSlots, 0.0);
    std::vector<double> PetrolMapY = std::vector<double>(zefo::recordings::kMapSlots, 0.0);
    std::vector<double> GasMapX = std::vector<double>(zefo::recordings::kMapSlots, 0.0);
    std::vector<double> GasMapY = std::vector<double>(zefo::recordings::kMapSlots, 0.0);

    zefo::recordings::ChannelSamples PracaNaGazie;
    zefo::recordings::ChannelSamples RPM;
    zefo::recordings::ChannelSamples CisnGazu;
    zefo::recordings::ChannelSamples CisnMAP;
    zefo::recordings::ChannelSamples Lambda1;
    zefo::recordings::ChannelSamples Zasilanie;
    zefo::recordings::ChannelSamples CzasBenz1, CzasBenz2, CzasBenz3, CzasBenz4;
    zefo::recordings::ChannelSamples CzasBenz5, CzasBenz6, CzasBenz7, CzasBenz8;
    zefo::recordings::ChannelSamples CzasGaz1, CzasGaz2, CzasGaz3, CzasGaz4, CzasGaz5, CzasGaz6, CzasGaz7, CzasGaz8;
    zefo::recordings::ChannelSamples TempGazu;
    zefo::recordings::ChannelSamples TempReduktora;
    zefo::recordings::ChannelSamples Lambda2;
    zefo::recordings::ChannelSamples PodgrzewanieWlaczone;

protected:
    // The own fields of a version, appended to its parent's record.
    // `validity`: the byte channel through which the part's channels are
    // shown, if any (see RecordLayout).
    void AddRecordPart(std::vector<zefo::recordings::RecordField> fields,
                       const zefo::recordings::ChannelSamples* validity = nullptr);
    // The 15 bytes every version's header begins with.
    void WriteHeaderStart(TSerializacjaDanych& stream);
    void ReadHeaderStart(TSerializacjaDanych& stream);
    void CheckMapSizes();
    // Called after records were read; `first` is the first new sample.
    virtual void OnSamplesRead(std::size_t first) { (void)first; }
    zefo::recordings::MapVectors PetrolMap() { return {PetrolMapX, PetrolMapY}; }
    zefo::recordings::MapVectors GasMap() { return {GasMapX, GasMapY}; }

private:
    static std::uint16_t ZefoProgramMajorVersion();
    void MoveToEnd();

    zefo::recordings::RecordLayout layout_;
    TSerializacjaDanych recordScratch_;
};

// Byte map tables in place of the double ones; engine load.
class TStrukturaPlikuOscyloskopu_ZefoOscV2_v4 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v2 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v4();
    void ReadHeader(TSerializacjaDanych& stream) override;
    void WriteHeader(TSerializacjaDanych& stream) override;

    zefo::recordings::ChannelSamples Obciazenie;
};

class TStrukturaPlikuOscyloskopu_ZefoOscV2_v5 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v4 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v5();

    zefo::recordings::ChannelSamples OBD_IloscBledow;
    zefo::recordings::ChannelSamples OBD_STFT_B1;
    zefo::recordings::ChannelSamples OBD_LTFT_B1;
    zefo::recordings::ChannelSamples OBD_Obroty;
    zefo::recordings::ChannelSamples STFT_B1;
    zefo::recordings::ChannelSamples LTFT_B1;
};

class TStrukturaPlikuOscyloskopu_ZefoOscV2_v6 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v5 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v6();
    // Some sample read had OBD activity 1.
    bool HasObdData() const;

    zefo::recordings::ChannelSamples OBD_Aktywnosc;
    zefo::recordings::ChannelSamples OBD_STFT_B2;
    zefo::recordings::ChannelSamples OBD_LTFT_B2;
    zefo::recordings::ChannelSamples STFT_B2;
    zefo::recordings::ChannelSamples LTFT_B2;

protected:
    void OnSamplesRead(std::size_t first) override;

private:
    // The samples read are looked through only when asked: an open does not
    // walk the whole recording.
    mutable bool obdDataPresent_ = false;
    mutable std::vector<std::pair<std::size_t, std::size_t>> samplesReadUnchecked_;
};

class TStrukturaPlikuOscyloskopu_ZefoOscV2_v7 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v6 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v7();

    zefo::recordings::ChannelSamples OBD_PetlaZamknieta;
};

class TStrukturaPlikuOscyloskopu_ZefoOscV2_v8 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v7 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v8();

    zefo::recordings::ChannelSamples OBD_KorekcjaWypadkowa_B1;
    zefo::recordings::ChannelSamples OBD_KorekcjaWypadkowa_B2;
};

class TStrukturaPlikuOscyloskopu_ZefoOscV2_v9 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v8 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v9();

    // The 3D-adaptation switch per sample: the validity of the VLM2 channels.
    zefo::recordings::ChannelSamples Adaptacja3D;
    zefo::recordings::ChannelSamples VLM2_STFT;
    zefo::recordings::ChannelSamples OproznianieWlaczone;
};

class TStrukturaPlikuOscyloskopu_ZefoOscV2_v10 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v9 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v10();

    zefo::recordings::ChannelSamples VLM2_Odchylka;
};

class TStrukturaPlikuOscyloskopu_ZefoOscV2_v11 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v10 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v11();

    zefo::recordings::ChannelSamples VLM2_WymuszonaPracaNaBenzynie;
};

class TStrukturaPlikuOscyloskopu_ZefoOscV2_v12 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v11 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v12();

    zefo::recordings::ChannelSamples VLM2_OdchylkaPoprawna;
};

class TStrukturaPlikuOscyloskopu_ZefoOscV2_v13 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v12 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v13();

    zefo::recordings::ChannelSamples VLM2_wTrybieOpenLoop;
};

// The newest version: the one the program records with.
class TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v13 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v14();

    zefo::recordings::ChannelSamples VLM2_OczekiwanieNaRozgrzanieSilnika;
};
