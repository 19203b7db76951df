#pragma once

#include "TimeCounter.h"
#include "VZAdapterOBDPacket.h"
#include "VirtualZefoEvent.h"

#include <cstdint>
#include <memory>
#include <vector>

// Supplies the adapter packets that open, select and close an ordered run on
// the 1-Wire link; the definition that owns the adapter packets provides them.
class TAAdapterSetupPackets {
public:
    virtual ~TAAdapterSetupPackets() = default;
    virtual std::shared_ptr<TVZAdapterOBDPacket> GetOpeningPacket() = 0;
    virtual std::shared_ptr<TVZAdapterOBDPacket> GetSelectionPacket() = 0;
    virtual std::shared_ptr<TVZAdapterOBDPacket> GetClosingPacket() = 0;
};

// Sends an ordered list of adapter packets one at a time, each after the
// outcome of the one before: the opening packet, the selection packet twice,
// the work entries and, when asked, the closing packet. A failed set-up entry
// aborts the run and sends the closing packet; the run's end is reported by
// OnFinished, then OnSucceeded or OnFailed.
class TOrganised1WireTransmission {
public:
    explicit TOrganised1WireTransmission(TAAdapterSetupPackets* owner);
    ~TOrganised1WireTransmission();
    TOrganised1WireTransmission(const TOrganised1WireTransmission&) = delete;
    TOrganised1WireTransmission& operator=(const TOrganised1WireTransmission&) = delete;

    // An empty pointer is a pause of one second.
    void AddPacket(std::shared_ptr<TVZAdapterOBDPacket> packet);
    // Puts the set-up entries (and the closing packet) around the work
    // entries; once per list.
    void Organise();
    void Start();

    void SetAbortOnAnyFailure(bool abort) { abortOnAnyFailure = abort; }
    void SetAppendClosingPacket(bool append) { appendClosingPacket = append; }
    void SetSelectionOverride(std::shared_ptr<TVZAdapterOBDPacket> packet) { selectionOverride = std::move(packet); }

    bool IsRunning() const { return running; }
    bool HasSucceeded() const { return succeeded; }
    const std::vector<std::shared_ptr<TVZAdapterOBDPacket>>& GetPackets() const { return packets; }
    // Polls the pause countdown, for loops that pump no timer events.
    void PollPause() { pauseCounter.Poll(); }

    TVirtualZefoEvent OnFinished;
    TVirtualZefoEvent OnSucceeded;
    TVirtualZefoEvent OnFailed;

private:
    void Step();
    void Advance();
    void SendEntry(std::int32_t position);
    TVirtualZefoClosure OutcomeClosure(TVZAdapterOBDPacket* packet);
    void SubscribeEntries();
    void OnOutcomeOf(TVZAdapterOBDPacket* packet);
    void OnPauseExpired();
    bool AbortsTheRun(std::int32_t position);
    void End(bool completed);

    TAAdapterSetupPackets* owner;
    TVirtualZefoTimeCounter pauseCounter;
    bool succeeded = false;
    bool running = false;
    std::int32_t index = -1;
    std::vector<std::shared_ptr<TVZAdapterOBDPacket>> packets;
    std::int32_t setupCount = 0;
    bool abortOnAnyFailure = false;
    bool appendClosingPacket = true;
    std::shared_ptr<TVZAdapterOBDPacket> selectionOverride;
    bool sending = false;
    bool outcomeDuringSend = false;
};
