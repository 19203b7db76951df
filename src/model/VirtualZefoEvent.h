#pragma once

#include "Closure.h"
#include "SubscriberList.h"

#include <cstdint>

using TVirtualZefoClosure = TClosure<>;

// Multicast event of the controller model. Subscribers are called in the order
// they were added; a subscriber that fires the same event again from inside
// its call causes no nested call at all.
class TVirtualZefoEvent {
public:
    TVirtualZefoEvent() = default;
    TVirtualZefoEvent(const TVirtualZefoEvent&) = delete;
    TVirtualZefoEvent& operator=(const TVirtualZefoEvent&) = delete;

    void Add(const TVirtualZefoClosure& closure);
    template <typename C>
    void Add(C* object, void (C::*method)()) { Add(TVirtualZefoClosure(object, method)); }

    void Remove(const TVirtualZefoClosure& closure);
    template <typename C>
    void Remove(C* object, void (C::*method)()) { Remove(TVirtualZefoClosure(object, method)); }

    void Fire();
    void Notify() { Fire(); }

    void Enable() { enabled_ = 1; }
    void Disable() { enabled_ = 0; }
    int GetCount() const { return closures_.Count(); }

private:
    TSubscriberList<TVirtualZefoClosure> closures_;
    std::uint8_t enabled_ = 1;
    std::uint8_t firing_ = 0;
};
