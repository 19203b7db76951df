#pragma once

#include "LoggerRecordColumns.h"
#include "LoggerRecordingServices.h"
#include "StrukturaPlikuOscyloskopu.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TZefo_v2;

// A data-logger recording of version 1.0: the identification of the
// controller it was made on, then one live-data reply frame per sample. It is
// not converted into channel vectors: record n is read from the open file on
// request and fed to a definition of the recorded generation, which decodes
// it as if it had just arrived on the link.
class TStrukturaPlikuRejestratora_v1_0 : public TStrukturaPlikuOscyloskopu {
public:
    static constexpr std::size_t kIdentificationSize = 16;
    static constexpr std::size_t kHeaderBytesSize = 6;

    explicit TStrukturaPlikuRejestratora_v1_0(std::shared_ptr<zefo::recordings::LoggerRecordingServices> services);
    ~TStrukturaPlikuRejestratora_v1_0() override;

    // Records are read one at a time: reading the whole file or restarting
    // is not supported and throws std::logic_error.
    void Read(TSerializacjaDanych& stream) override;
    bool SaveToFile(const QString&) override { return false; }
    void RestartRecording() override;

    // Reads the rest of the header from `source`, positioned just after the
    // version bytes, and builds the definition. A recording that cannot be
    // replayed is told to the user and marked by HasOpenFailed.
    virtual void Open(std::shared_ptr<TSerializacjaDanychNaPliku> source);
    virtual int GetRecordCount();
    virtual std::shared_ptr<TZefo_v2> GetDefinition() const { return Definition; }
    // Feeds record n to the definition and runs its periodic step; false when
    // there is no such record. A record that fails the frame check is not
    // decoded: the definition keeps the values of the record before it.
    virtual bool ReadRecord(std::uint32_t n);
    // Bytes of data in a record: its live-data reply without the four
    // header bytes and the checksum; 0 when there are no records.
    std::size_t GetRecordDataSize() const;
    // Gives `visit` records 0 .. records - 1 in order, a block at a time,
    // each record as its data bytes, or null for one that fails the frame
    // check, without decoding them; `first` is the block's first record.
    // ReadRecord finds its place in the file again afterwards.
    using RecordDataVisitor = std::function<void(int first, const std::vector<const std::uint8_t*>& data)>;
    void VisitRecordData(int records, const RecordDataVisitor& visit);
    // The whole file, unchanged, under another name; false without writing
    // onto an existing read-only file.
    virtual bool SaveCopyAs(const QString& fileName);
    bool HasOpenFailed() const { return OpenFailed; }
    bool HasInvalidFrame() const { return InvalidFrameSeen; }

    std::shared_ptr<TSerializacjaDanychNaPliku> Source;
    std::shared_ptr<TZefo_v2> Definition;
    std::vector<std::uint8_t> HeaderBytes;
    std::vector<std::uint8_t> RecordBuffer;
    // File position of the first record; 0 when there is none.
    std::uint32_t DataStart = 0;
    bool InvalidFrameSeen = false;
    bool OpenFailed = false;
    QString FileName;
    // The values the recording search compares, record by record.
    zefo::recordings::LoggerRecordColumns SearchColumns;

private:
    // Refuses the recording with the message of an identification this
    // program cannot use.
    void Refuse();
    bool TakeRecordLength();
    void Describe(const TInfoOFirmware& record);
    void SwitchAdaptationsOn();

    std::shared_ptr<zefo::recordings::LoggerRecordingServices> services_;
};
