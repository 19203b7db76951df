#include "Zefo_v4.h"

#include "VirtualZefoHardParameter.h"

#include <array>

// The OBD-adapter requests of generation 4, which the controller relays to
// the adapter on its 1-Wire link, and the ordered run that starts the
// adapter's update.

namespace zefo {

namespace {

DateSource& InstalledDateSource()
{
    static DateSource source;
    return source;
}

} // namespace

QDate LocalDate()
{
    const DateSource& source = InstalledDateSource();
    return source ? source() : QDate::currentDate();
}

void SetLocalDateSource(DateSource source) { InstalledDateSource() = std::move(source); }

} // namespace zefo

namespace {

constexpr std::int32_t kVariableLength = -1;

// What the update start request carries: a marker byte, day, month and the
// year, high byte first; zeros when the date cannot be had.
std::array<std::uint8_t, 5> UpdateStartData(const QDate& date)
{
    constexpr std::uint8_t kMarker = 0x04;
    if (!date.isValid() || date.year() < 0 || date.year() > 0xFFFF)
        return {kMarker, 0, 0, 0, 0};
    const int year = date.year();
    return {kMarker, static_cast<std::uint8_t>(date.day()), static_cast<std::uint8_t>(date.month()),
            static_cast<std::uint8_t>(year >> 8), static_cast<std::uint8_t>(year & 0xFF)};
}

// The update start request. It takes the date again each time it is sent,
// so a link kept open past midnight does not send the day before.
class TUpdateStartPacket final : public TVZAdapterOBDPacket {
public:
    using TVZAdapterOBDPacket::TVZAdapterOBDPacket;

    void Send() override
    {
        PutDate();
        TVZAdapterOBDPacket::Send();
    }

    void PutDate()
    {
        ClearPayload();
        for (const std::uint8_t byte : UpdateStartData(zefo::LocalDate()))
            AddByte(byte);
        Finish();
    }
};

} // namespace

// One adapter request: where the definition keeps it, its class, its
// sub-command, header flag, reply data length (kVariableLength: any), send
// limit and reply time-out, and whether it may follow itself in the queue.
struct TZefo_v4::TAdapterPacketRow {
    enum class EClass { Plain, FaultCodes, UpdateStart };

    std::shared_ptr<TVZAdapterOBDPacket> TZefo_v4::*member;
    EClass kind;
    std::uint8_t subCommand;
    bool headerFlag;
    std::int32_t replyLength;
    std::int32_t sendLimit;
    std::int32_t timeoutMs;
    bool repeatAllowed;
};

const std::vector<TZefo_v4::TAdapterPacketRow>& TZefo_v4::AdapterPacketRows()
{
    using Z = TZefo_v4;
    using C = TAdapterPacketRow::EClass;
    constexpr std::int32_t kVar = kVariableLength;
    static const std::vector<TAdapterPacketRow> rows = {
        // Member                         Class           Sub   Flag   Reply Sends Time-out Repeat
        {&Z::adapterRequest4_,           C::Plain,       4,    false, 0,    4,    1000,    false},
        {&Z::faultCodePacket3_,          C::FaultCodes,  3,    false, kVar, 3,    1000,    false},
        {&Z::faultCodePacket7_,          C::FaultCodes,  7,    false, kVar, 3,    1000,    false},
        {&Z::adapterRequest49_,          C::Plain,       0x31, false, kVar, 3,    1000,    false},
        {&Z::openingPacket_,             C::FaultCodes,  0x40, true,  kVar, 4,    1000,    true},
        {&Z::closingPacket_,             C::FaultCodes,  0x40, false, kVar, 4,    1000,    true},
        {&Z::adapterInfoPacket_,         C::Plain,       0x7D, false, 3,    3,    1000,    false},
        {&Z::selectionPacket_,           C::Plain,       0x7D, false, 3,    12,   250,     false},
        {&Z::updateModeRequest_,         C::Plain,       0x7E, false, kVar, 1,    1000,    false},
        {&Z::updateModeSelectionPacket_, C::Plain,       0x7E, false, kVar, 12,   250,     false},
        {&Z::updateStartPacket_,         C::UpdateStart, 0x7F, false, 1,    1,    30000,   false},
    };
    return rows;
}

void TZefo_v4::CreateAdapterPackets()
{
    for (const TAdapterPacketRow& row : AdapterPacketRows()) {
        std::shared_ptr<TVZAdapterOBDPacket>& packet = this->*row.member;
        switch (row.kind) {
        case TAdapterPacketRow::EClass::Plain:
            packet = std::make_shared<TVZAdapterOBDPacket>(&GetQueue(), kPacketPriority);
            break;
        case TAdapterPacketRow::EClass::FaultCodes:
            packet = std::make_shared<TVZAdapterOBDPacketPobierzUsterki>(&GetQueue(), kPacketPriority);
            break;
        case TAdapterPacketRow::EClass::UpdateStart:
            packet = std::make_shared<TUpdateStartPacket>(&GetQueue(), kPacketPriority);
            break;
        }
    }
    updateTransmission_ = std::make_unique<TOrganised1WireTransmission>(this);
}

void TZefo_v4::FinishAdapterPackets()
{
    adapterInfoPacket_->SuccessEvent.Add(this, &TZefo_v4::OnObdAdapterReply);
    adapterInfoPacket_->FailureEvent.Add(this, &TZefo_v4::OnObdAdapterReply);
    for (const TAdapterPacketRow& row : AdapterPacketRows()) {
        TVZAdapterOBDPacket& packet = *(this->*row.member);
        packet.subCommand = row.subCommand;
        packet.SetHeaderFlag(row.headerFlag);
        if (row.replyLength == kVariableLength)
            packet.SetVariableLength(true);
        else
            packet.SetReplyLength(row.replyLength);
        packet.SetMaxRetries(row.sendLimit);
        packet.SetReplyTimeout(row.timeoutMs);
        packet.alwaysAppend = row.repeatAllowed ? 1 : 0;
        if (auto* const start = dynamic_cast<TUpdateStartPacket*>(&packet))
            start->PutDate();
        else
            packet.Finish();
    }
}

void TZefo_v4::SetUpUpdateTransmission()
{
    updateTransmission_->SetAppendClosingPacket(false);
    updateTransmission_->SetSelectionOverride(updateModeSelectionPacket_);
    updateTransmission_->AddPacket(updateStartPacket_);
    updateTransmission_->Organise();
}

void TZefo_v4::OnObdAdapterReply()
{
    constexpr unsigned kVersionNumbers[] = {2110, 2111, 2112};
    const Bytes data = adapterInfoPacket_->WasSuccessful() ? adapterInfoPacket_->GetReplyData() : Bytes{};
    const bool answered = data.size() >= std::size(kVersionNumbers);
    for (std::size_t i = 0; i < std::size(kVersionNumbers); ++i) {
        if (auto* const version = FindParameter<TVirtualZefoHardParameter>(kVersionNumbers[i]))
            version->SetRawByte(0, answered ? data[i] : 0);
    }
}
