/*
 * Chains the information-area write to the owner's live-data packet. Send asks that packet to go
 * out. OnChainedSuccess stamps the time of the reply and sends this packet at a raised priority.
 * Transmit drops any dispatch that comes later than kWindowMs after the stamp, and OnSocketDone
 * counts the dropped dispatch as a missed window: while sends remain it asks for another live-data
 * exchange, and otherwise it fires failure. The lifetime token taken in SetOwner guards every use
 * of the raw chained pointer.
 */
#include "VZInstrukcjaIOS.h"

#include "Clock.h"
#include "KontrolerZefo_v2.h"
#include "VirtualZefoTransmissionQueue.h"
#include "WireRequests.h"
#include "Zefo_v2.h"

namespace {


} // namespace

TVZInstrukcjaIOS::TVZInstrukcjaIOS(TVirtualZefoTransmissionQueue* queue)
    : TVZTransmissionCombinedPacket_v2(queue, kPriority)
{
}

TVZInstrukcjaIOS::~TVZInstrukcjaIOS() { Unsubscribe(); }

void TVZInstrukcjaIOS::Unsubscribe()
{
    // When the chained packet is already destroyed, its events are left alone instead of being
    // reached through a dangling pointer.
    if (!chained_ || chainedAlive_.expired())
        return;
    chained_->SuccessEvent.Remove(this, &TVZInstrukcjaIOS::OnChainedSuccess);
    chained_->FailureEvent.Remove(this, &TVZInstrukcjaIOS::OnChainedFailure);
}

void TVZInstrukcjaIOS::SetOwner(TZefo_v2* owner)
{
    Unsubscribe();
    owner_ = owner;
    chained_ = owner ? owner->FindPacket(zefo::request::LiveData) : nullptr;
    // The old token is dropped before anything else, so an owner without a live-data packet leaves
    // no token that looks alive.
    chainedAlive_.reset();
    if (!chained_)
        return;
    chainedAlive_ = chained_->LifetimeToken();
    chained_->SuccessEvent.Add(this, &TVZInstrukcjaIOS::OnChainedSuccess);
    chained_->FailureEvent.Add(this, &TVZInstrukcjaIOS::OnChainedFailure);
}

void TVZInstrukcjaIOS::Send()
{
    if (!chained_ || chainedAlive_.expired()) {
        FailureEvent.Fire();
        return;
    }
    // Each send a caller asks for starts a fresh count of missed windows.
    missedWindows_ = 0;
    WaitForNextWindow();
}

void TVZInstrukcjaIOS::WaitForNextWindow()
{
    awaitingChained_ = true;
    chained_->SendIfNotQueued();
}

// Windows used and windows missed share one limit: with 3 retries, one send plus two missed
// windows leaves nothing.
bool TVZInstrukcjaIOS::HasSendsLeft() const { return GetSendCount() + missedWindows_ < GetMaxRetries(); }

bool TVZInstrukcjaIOS::Resend()
{
    // A write sent again on its own would miss the window it needs.
    if (!chained_ || chainedAlive_.expired() || !HasSendsLeft())
        return false;
    WaitForNextWindow();
    ResendEvent.Fire();
    return true;
}

void TVZInstrukcjaIOS::OnChainedSuccess()
{
    // A live-data success that this packet did not ask for, or one that arrives after Cancel, is
    // ignored.
    if (!awaitingChained_)
        return;
    awaitingChained_ = false;
    stamp_ = zefo::TickCount();
    if (TKontrolerZefo_v2* kontroler = owner_->GetKontrolerZefo())
        kontroler->CheckConnectionCode();
    if (!owner_->IsPortOpen()) {
        FailureEvent.Fire();
        return;
    }
    // The plain send clears what a cancelled earlier exchange left behind;
    // queued again at once, the entry is raised to the higher priority.
    TVZTransmissionCombinedPacket_v2::Send();
    // The priority is raised only while the packet is still queued, so that it goes ahead of the
    // other entries.
    if (GetQueue() && GetQueue()->Contains(this))
        EnqueueAt(GetPriority() + 10);
}

void TVZInstrukcjaIOS::OnChainedFailure()
{
    if (!awaitingChained_)
        return;
    awaitingChained_ = false;
    FailureEvent.Fire();
}

void TVZInstrukcjaIOS::Transmit(TVirtualZefoCommPortSocket* socket)
{
    // With a reply stamped at 1000 ms and a dispatch at 1250 ms, 250 is more than 200, so nothing
    // touches the socket.
    skipped_ = zefo::TickCount() - stamp_ > kWindowMs;
    if (!skipped_)
        TVZTransmissionCombinedPacket_v2::Transmit(socket);
}

void TVZInstrukcjaIOS::OnSocketDone(TVirtualZefoCommPortSocket* socket)
{
    if (skipped_) {
        skipped_ = false;
        ++missedWindows_;
        // A retry needs both sends left and a live-data packet that still exists.
        if (HasSendsLeft() && !chainedAlive_.expired()) {
            WaitForNextWindow();
            return;
        }
        // Nothing was written: the information area is not stored, and
        // saying otherwise would hide it.
        missedWindows_ = 0;
        FailureEvent.Fire();
        return;
    }
    TVZTransmissionCombinedPacket_v2::OnSocketDone(socket);
}

void TVZInstrukcjaIOS::Cancel()
{
    // Clearing the waiting flag makes a late live-data reply do nothing after the cancel.
    awaitingChained_ = false;
    skipped_ = false;
    missedWindows_ = 0;
    TVZTransmissionCombinedPacket_v2::Cancel();
}
