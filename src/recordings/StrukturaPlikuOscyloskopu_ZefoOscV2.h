#pragma once

#include "MapTables.h"
#include "RecordLayout.h"
#include "StrukturaPlikuOscyloskopu.h"

#include <cstdint>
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

    // The program major version written into the header.
    std::uint16_t ProgramVersion = ZefoProgramMajorVersion();
    double ProgramVersionRead = 0.0;

    std::vector<double> PetrolMapX = std::vector<double>(zefo::recordings::kMapSlots, 0.0);
    std::vector<double> PetrolMapY = std::vector<double>(zefo::recordings::kMapSlots, 0.0);
    std::vector<double> GasMapX = std::vector<double>(zefo::recordings::kMapSlots, 0.0);
    std::vector<double> GasMapY = std::vector<double>(zefo::recordings::kMapSlots, 0.0);

    std::vector<double> PracaNaGazie;
    std::vector<double> RPM;
    std::vector<double> CisnGazu;
    std::vector<double> CisnMAP;
    std::vector<double> Lambda1;
    std::vector<double> Zasilanie;
    std::vector<double> CzasBenz1, CzasBenz2, CzasBenz3, CzasBenz4, CzasBenz5, CzasBenz6, CzasBenz7, CzasBenz8;
    std::vector<double> CzasGaz1, CzasGaz2, CzasGaz3, CzasGaz4, CzasGaz5, CzasGaz6, CzasGaz7, CzasGaz8;
    std::vector<double> TempGazu;
    std::vector<double> TempReduktora;
    std::vector<double> Lambda2;
    std::vector<double> PodgrzewanieWlaczone;

protected:
    // The own fields of a version, appended to its parent's record.
    // `validity`: the byte channel through which the part's channels are
    // shown, if any (see RecordLayout).
    void AddRecordPart(std::vector<zefo::recordings::RecordField> fields,
                       const std::vector<std::uint8_t>* validity = nullptr);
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

    std::vector<double> Obciazenie;
};

class TStrukturaPlikuOscyloskopu_ZefoOscV2_v5 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v4 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v5();

    std::vector<double> OBD_IloscBledow;
    std::vector<double> OBD_STFT_B1;
    std::vector<double> OBD_LTFT_B1;
    std::vector<double> OBD_Obroty;
    std::vector<double> STFT_B1;
    std::vector<double> LTFT_B1;
};

class TStrukturaPlikuOscyloskopu_ZefoOscV2_v6 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v5 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v6();
    // Some sample read had OBD activity 1.
    bool HasObdData() const { return ObdDataPresent; }

    bool ObdDataPresent = false;
    std::vector<std::uint8_t> OBD_Aktywnosc;
    std::vector<double> OBD_STFT_B2;
    std::vector<double> OBD_LTFT_B2;
    std::vector<double> STFT_B2;
    std::vector<double> LTFT_B2;

protected:
    void OnSamplesRead(std::size_t first) override;
};

class TStrukturaPlikuOscyloskopu_ZefoOscV2_v7 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v6 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v7();

    std::vector<double> OBD_PetlaZamknieta;
};

class TStrukturaPlikuOscyloskopu_ZefoOscV2_v8 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v7 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v8();

    std::vector<double> OBD_KorekcjaWypadkowa_B1;
    std::vector<double> OBD_KorekcjaWypadkowa_B2;
};

class TStrukturaPlikuOscyloskopu_ZefoOscV2_v9 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v8 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v9();

    // The 3D-adaptation switch per sample: the validity of the VLM2 channels.
    std::vector<std::uint8_t> Adaptacja3D;
    std::vector<double> VLM2_STFT;
    std::vector<std::uint8_t> OproznianieWlaczone;
};

class TStrukturaPlikuOscyloskopu_ZefoOscV2_v10 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v9 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v10();

    std::vector<double> VLM2_Odchylka;
};

class TStrukturaPlikuOscyloskopu_ZefoOscV2_v11 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v10 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v11();

    std::vector<std::uint8_t> VLM2_WymuszonaPracaNaBenzynie;
};

class TStrukturaPlikuOscyloskopu_ZefoOscV2_v12 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v11 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v12();

    std::vector<std::uint8_t> VLM2_OdchylkaPoprawna;
};

class TStrukturaPlikuOscyloskopu_ZefoOscV2_v13 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v12 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v13();

    std::vector<std::uint8_t> VLM2_wTrybieOpenLoop;
};

// The newest version: the one the program records with.
class TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 : public TStrukturaPlikuOscyloskopu_ZefoOscV2_v13 {
public:
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v14();

    std::vector<std::uint8_t> VLM2_OczekiwanieNaRozgrzanieSilnika;
};
