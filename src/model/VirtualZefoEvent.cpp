#include "VirtualZefoEvent.h"
#include "NotifyEventList.h"

#include <algorithm>

namespace {

template <typename List, typename Item>
void AddOnce(List& list, const Item& item)
{
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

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

// Calls the first `count` entries as they stand at the moment of each call:
// subscribers may add (called from the next firing on) or remove entries, and
// the walk never goes past the list's current end.
template <typename List, typename... Args>
void CallEntries(const List& list, std::size_t count, Args... args)
{
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        const auto entry = list[i]; // a copy: the call may reallocate the list
        entry(args...);
    }
}

} // namespace

void TVirtualZefoEvent::Add(const TVirtualZefoClosure& closure) { AddOnce(closures_, closure); }

void TVirtualZefoEvent::Remove(const TVirtualZefoClosure& closure) { std::erase(closures_, closure); }

void TVirtualZefoEvent::Fire()
{
    if (firing_)
        return;
    FiringGuard guard(firing_);
    if (enabled_ == 1)
        CallEntries(closures_, closures_.size());
}

void TNotifyEventList::AddNotifyEvent(const TNotifyEvent& handler) { AddOnce(senderHandlers_, handler); }

void TNotifyEventList::Add(const TPlainClosure& closure) { AddOnce(plainHandlers_, closure); }

void TNotifyEventList::Remove(const TPlainClosure& closure) { std::erase(plainHandlers_, closure); }

void TNotifyEventList::Fire(TObject* sender)
{
    if (firing_)
        return;
    FiringGuard guard(firing_);
    CallEntries(senderHandlers_, senderHandlers_.size(), sender);
    CallEntries(plainHandlers_, plainHandlers_.size());
}
