/*
 * Opens a data-logger recording and replays it through a controller definition chosen from the
 * identification block after the header. Open reads the header and identification and builds the
 * definition. It then checks the first frame's length against the definition's live-data reply,
 * describes the recording and switches the adaptation parameters on. ReadRecord feeds one frame to
 * the live-data packet and processes it; VisitRecordData walks many frames' data in blocks without
 * processing them. Any failed step in Open sets OpenFailed and shows one warning.
 */
#include "StrukturaPlikuRejestratora.h"

#include "KontrolerAplikacjiMarki.h"
#include "KontrolerZefo_v2.h"
#include "RecordingMessages.h"
#include "VZTransmissionCombinedPacket_v2.h"
#include "VirtualZefoInterfaces.h"
#include "Zefo_v2.h"


#include <algorithm>
#include <stdexcept>

namespace {

// Switched on for the replay, where the definition has them: the adaptation
// states the chart keepers take as the validity of their channels.
constexpr unsigned kSterownik_StanAdaptacji_Wlaczony = 720;
constexpr unsigned kMapa_Adaptacja3dWlaczona = 1232;

// Lead byte, then the frame length, high byte first.
constexpr std::size_t kFrameLengthOffset = 1;
// Lead byte, frame length and command before a reply's data; the checksum after them.
constexpr std::size_t kReplyHeaderSize = 4;
// A 40-byte frame thus holds 35 bytes of data: 40 − 4 − 1.
constexpr std::size_t kReplyFrameOverhead = kReplyHeaderSize + 1;
// Records read from the file at a time by VisitRecordData.
constexpr int kLoggerRecordsPerBlock = 4096;

} // namespace

TStrukturaPlikuRejestratora_v1_0::TStrukturaPlikuRejestratora_v1_0(
    std::shared_ptr<zefo::recordings::LoggerRecordingServices> services)
    : services_(std::move(services))
{
}

TStrukturaPlikuRejestratora_v1_0::~TStrukturaPlikuRejestratora_v1_0() = default;

void TStrukturaPlikuRejestratora_v1_0::Read(TSerializacjaDanych&)
{
    throw std::logic_error("a data-logger recording is read record by record");
}

void TStrukturaPlikuRejestratora_v1_0::RestartRecording()
{
    throw std::logic_error("a data-logger recording is never recorded into");
}

void TStrukturaPlikuRejestratora_v1_0::Refuse()
{
    // Kind 0 is a warning; the program version text fills the %s of the message text, if it has
    // one.
    OpenFailed = true;
    zefo::recordings::ShowRecordingMessage({0, QStringLiteral("581"), services_->GetProgramVersionText()});
}

void TStrukturaPlikuRejestratora_v1_0::Open(std::shared_ptr<TSerializacjaDanychNaPliku> source)
{
    Source = std::move(source);
    // Both blocks are read at fixed sizes from the source's current position, so the records begin
    // right after them.
    HeaderBytes.assign(kHeaderBytesSize, 0);
    Source->ReadBuffer(HeaderBytes.data(), static_cast<std::int32_t>(HeaderBytes.size()));
    std::vector<std::uint8_t> identification(kIdentificationSize, 0);
    Source->ReadBuffer(identification.data(), static_cast<std::int32_t>(identification.size()));

    TInfoOFirmware record;
    if (!services_->DecodeInfoOFirmware(identification, record)) {
        Refuse();
        return;
    }
    // A generation the program has no definition of (none below 2, and the
    // ones not built yet) cannot be replayed.
    Definition = services_->CreateZefo(record);
    if (!Definition) {
        Refuse();
        return;
    }
    Definition->GetKontrolerZefo()->MarkAsPlayback();
    // A file with no records opens without a record length: RecordBuffer stays empty and DataStart
    // stays 0, so it reports zero records.
    if (Source->GetRemaining() > 0 && !TakeRecordLength()) {
        // Dropped so that GetRecordCount gives 0 for a refused recording.
        Definition.reset();
        Refuse();
        return;
    }
    Describe(record);
    SwitchAdaptationsOn();
}

// Every record is read with the length of the definition's live-data frame;
// a recording whose first record says otherwise is not one of its
// controller, and stepping through it would hand the definition wrong bytes.
bool TStrukturaPlikuRejestratora_v1_0::TakeRecordLength()
{
    DataStart = static_cast<std::uint32_t>(Source->GetPosition());
    // The length is only peeked at; the position returns to DataStart so the first record is later
    // read whole.
    Source->Skip(static_cast<std::int32_t>(kFrameLengthOffset));
    const std::uint8_t high = Source->ReadByte();
    const std::uint8_t low = Source->ReadByte();
    Source->SetPosition(static_cast<std::int32_t>(DataStart));
    // High byte first: bytes 0x01 and 0x2C give 256 + 44 = 300.
    const std::size_t length = std::size_t {high} * 256 + low;
    if (length != static_cast<std::size_t>(Definition->GetLiveDataPacket()->GetReplyFrameLength()))
        return false;
    RecordBuffer.assign(length, 0);
    return true;
}

void TStrukturaPlikuRejestratora_v1_0::Describe(const TInfoOFirmware& record)
{
    Description += QStringLiteral("  %1 %2 %3.%4")
                       .arg(Definition->GetKontrolerZefo()->GetModelName(), _LANG(QStringLiteral("1010_4")))
                       .arg(record.generation)
                       .arg(record.subVersion);
}

void TStrukturaPlikuRejestratora_v1_0::SwitchAdaptationsOn()
{
    // Only parameters the definition has are set; a number it lacks is passed over.
    for (const unsigned number : {kSterownik_StanAdaptacji_Wlaczony, kMapa_Adaptacja3dWlaczona}) {
        TAVirtualZefoScalarParam* parameter = nullptr;
        if (Definition->GetScalarParam(number, parameter) && parameter)
            parameter->SetValue(1.0);
    }
}

int TStrukturaPlikuRejestratora_v1_0::GetRecordCount()
{
    if (!Definition || DataStart == 0 || RecordBuffer.empty())
        return 0;
    // Integer division drops a trailing partial frame: 1000 data bytes with 300-byte frames give 3
    // records.
    return static_cast<int>((Source->GetSize() - DataStart)
                            / Definition->GetLiveDataPacket()->GetReplyFrameLength());
}

bool TStrukturaPlikuRejestratora_v1_0::ReadRecord(std::uint32_t n)
{
    if (n >= static_cast<std::uint32_t>(GetRecordCount()))
        return false;
    const std::int64_t length = static_cast<std::int64_t>(RecordBuffer.size());
    const std::int64_t position = DataStart + std::int64_t {n} * length;
    if (position + length > Source->GetSize())
        return false;
    // Sequential reads skip the seek, since the previous read left the position at this record.
    if (Source->GetPosition() != position)
        Source->SetPosition(static_cast<std::int32_t>(position));
    Source->ReadBuffer(RecordBuffer.data(), static_cast<std::int32_t>(length));

    TVZTransmissionCombinedPacket_v2& packet = *Definition->GetLiveDataPacket();
    // An invalid frame still counts as read. It is flagged and kept from the definition, so
    // stepping goes on.
    if (!packet.IsReplyValid(RecordBuffer)) {
        InvalidFrameSeen = true;
        return true;
    }
    packet.CompleteWithReply(RecordBuffer);
    Definition->Process();
    return true;
}

std::size_t TStrukturaPlikuRejestratora_v1_0::GetRecordDataSize() const
{
    // The data lies between the 4-byte head and the checksum; a frame no longer than those 5 bytes
    // has no data.
    return RecordBuffer.size() > kReplyFrameOverhead ? RecordBuffer.size() - kReplyFrameOverhead : 0;
}

void TStrukturaPlikuRejestratora_v1_0::VisitRecordData(int records, const RecordDataVisitor& visit)
{
    records = std::min(records, GetRecordCount());
    if (records <= 0 || GetRecordDataSize() == 0)
        return;
    TVZTransmissionCombinedPacket_v2& packet = *Definition->GetLiveDataPacket();
    const std::size_t length = RecordBuffer.size();
    std::vector<std::uint8_t> block;
    std::vector<const std::uint8_t*> data;
    // Always starts at the first record. Afterwards the position stays after the last block, and
    // ReadRecord's seek check handles that.
    Source->SetPosition(static_cast<std::int32_t>(DataStart));
    for (int first = 0; first < records; first += kLoggerRecordsPerBlock) {
        const int count = std::min(kLoggerRecordsPerBlock, records - first);
        // One buffer is reused for every block, so the pointers handed to visit are valid only
        // during that call.
        block.resize(static_cast<std::size_t>(count) * length);
        Source->ReadBuffer(block.data(), static_cast<std::int32_t>(block.size()));
        data.clear();
        for (int k = 0; k < count; ++k) {
            const std::uint8_t* const frame = block.data() + static_cast<std::size_t>(k) * length;
            // The fixed-length check in place; a packet of variable length checks its own copy.
            const bool valid = packet.IsVariableLength()
                                   ? packet.IsReplyValid(std::vector<std::uint8_t>(frame, frame + length))
                                   : packet.IsFixedLengthReplyValid(frame, length);
            if (!valid)
                InvalidFrameSeen = true;
            // Each entry points past the frame's 4-byte head, or is null for an invalid frame;
            // entry k belongs to record first + k.
            data.push_back(valid ? frame + kReplyHeaderSize : nullptr);
        }
        visit(first, data);
    }
}

bool TStrukturaPlikuRejestratora_v1_0::SaveCopyAs(const QString& fileName) { return Source->SaveToFile(fileName); }
