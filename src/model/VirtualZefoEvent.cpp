#include "VirtualZefoEvent.h"
#include "NotifyEventList.h"

namespace {

// Clears a firing flag however the firing ends: a subscriber that throws must
// not leave the event silent for the rest of the program's life.
class FiringGuard {
public:
    explicit FiringGuard(std::uint8_t& flag) : flag_(flag) { flag_ = 1; }
    ~FiringGuard() { flag_ = 0; }
    FiringGuard(const FiringGuard&) = delete;
    FiringGuard& operator=(const FiringGuard&) = delete;

private:
    std::uint8_t& flag_;
};

} // namespace

void TVirtualZefoEvent::Add(const TVirtualZefoClosure& closure) { closures_.Add(closure); }

void TVirtualZefoEvent::Remove(const TVirtualZefoClosure& closure) { closures_.Remove(closure); }

void TVirtualZefoEvent::Fire()
{
    if (firing_)
        return;
    FiringGuard guard(firing_);
    if (enabled_ == 1)
        closures_.CallAll();
}

void TNotifyEventList::AddNotifyEvent(const TNotifyEvent& handler) { senderHandlers_.Add(handler); }

void TNotifyEventList::Add(const TPlainClosure& closure) { plainHandlers_.Add(closure); }

void TNotifyEventList::Remove(const TPlainClosure& closure) { plainHandlers_.Remove(closure); }

void TNotifyEventList::Fire(TObject* sender)
{
    if (firing_)
        return;
    FiringGuard guard(firing_);
    senderHandlers_.CallAll(sender);
    plainHandlers_.CallAll();
}
