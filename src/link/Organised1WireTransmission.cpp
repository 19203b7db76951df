#include "Organised1WireTransmission.h"

namespace {

constexpr std::int32_t kSetupEntries = 3;
constexpr double kPauseSeconds = 1.0;

// Marks the time spent inside an entry's Send, however it ends.
class TSendingScope {
public:
    explicit TSendingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~TSendingScope() { flag_ = false; }
    TSendingScope(const TSendingScope&) = delete;
    TSendingScope& operator=(const TSendingScope&) = delete;

private:
    bool& flag_;
};

} // namespace

TOrganised1WireTransmission::TOrganised1WireTransmission(TAAdapterSetupPackets* owner) : owner(owner)
{
    pauseCounter.SetInterval(kPauseSeconds);
    pauseCounter.OnExpired.Add(this, &TOrganised1WireTransmission::OnPauseExpired);
}

TOrganised1WireTransmission::~TOrganised1WireTransmission()
{
    // The packets are shared and may outlive this object.
    for (const std::shared_ptr<TVZAdapterOBDPacket>& packet : packets) {
        if (!packet)
            continue;
        packet->SuccessEvent.Remove(OutcomeClosure(packet.get()));
        packet->FailureEvent.Remove(OutcomeClosure(packet.get()));
    }
}

TVirtualZefoClosure TOrganised1WireTransmission::OutcomeClosure(TVZAdapterOBDPacket* packet)
{
    return TVirtualZefoClosure(this, reinterpret_cast<std::size_t>(packet), [this, packet] { OnOutcomeOf(packet); });
}

void TOrganised1WireTransmission::SubscribeEntries()
{
    // Subscribed for the object's life and never taken out while an event
    // fires: a subscriber that leaves an event during its firing makes it
    // skip the next one, the queue's own report among them.
    for (const std::shared_ptr<TVZAdapterOBDPacket>& packet : packets) {
        if (!packet)
            continue;
        packet->SuccessEvent.Add(OutcomeClosure(packet.get()));
        packet->FailureEvent.Add(OutcomeClosure(packet.get()));
    }
}

void TOrganised1WireTransmission::OnOutcomeOf(TVZAdapterOBDPacket* packet)
{
    // Only the outcome of the entry in flight moves the run on.
    if (running && index > 0 && packets[static_cast<std::size_t>(index - 1)].get() == packet)
        Step();
}

void TOrganised1WireTransmission::OnPauseExpired()
{
    if (running && index > 0 && !packets[static_cast<std::size_t>(index - 1)])
        Step();
}

void TOrganised1WireTransmission::AddPacket(std::shared_ptr<TVZAdapterOBDPacket> packet)
{
    packets.push_back(std::move(packet));
}

void TOrganised1WireTransmission::Organise()
{
    index = 0;
    setupCount = kSetupEntries;
    const std::shared_ptr<TVZAdapterOBDPacket> selection =
        selectionOverride ? selectionOverride : owner->GetSelectionPacket();
    packets.insert(packets.begin(), {owner->GetOpeningPacket(), selection, selection});
    if (appendClosingPacket)
        packets.push_back(owner->GetClosingPacket());
}

void TOrganised1WireTransmission::Start()
{
    if (running)
        return;
    SubscribeEntries();
    running = true;
    index = 0;
    Advance();
}

void TOrganised1WireTransmission::Step()
{
    // A queue that refuses a packet reports the outcome from inside Send;
    // the loop in Advance takes it up once Send has returned, so the entry
    // in flight is always the finished one.
    if (sending) {
        outcomeDuringSend = true;
        return;
    }
    Advance();
}

void TOrganised1WireTransmission::Advance()
{
    for (;;) {
        if (index > 0) {
            const std::int32_t finished = index - 1;
            const bool last = finished == static_cast<std::int32_t>(packets.size()) - 1;
            const bool aborts = !last && AbortsTheRun(finished);
            if (!packets[static_cast<std::size_t>(finished)])
                pauseCounter.Stop();
            if (last) {
                End(true);
                return;
            }
            if (aborts) {
                owner->GetClosingPacket()->Send();
                End(false);
                return;
            }
        }
        if (index >= static_cast<std::int32_t>(packets.size()))
            return;
        const std::int32_t position = index++;
        outcomeDuringSend = false;
        {
            TSendingScope scope(sending);
            SendEntry(position);
        }
        if (!outcomeDuringSend)
            return;
    }
}

void TOrganised1WireTransmission::SendEntry(std::int32_t position)
{
    const std::shared_ptr<TVZAdapterOBDPacket>& entry = packets[static_cast<std::size_t>(position)];
    if (!entry) {
        pauseCounter.Restart();
        return;
    }
    entry->Send();
}

bool TOrganised1WireTransmission::AbortsTheRun(std::int32_t position)
{
    const std::shared_ptr<TVZAdapterOBDPacket>& entry = packets[static_cast<std::size_t>(position)];
    if (!entry || entry->WasSuccessful())
        return false;
    return abortOnAnyFailure || position < setupCount;
}

void TOrganised1WireTransmission::End(bool completed)
{
    succeeded = completed;
    running = false;
    OnFinished.Fire();
    if (completed)
        OnSucceeded.Fire();
    else
        OnFailed.Fire();
}
