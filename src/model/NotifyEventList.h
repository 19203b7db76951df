#pragma once

#include "Closure.h"
#include "SubscriberList.h"

#include <cstdint>

// The sender handed to sender handlers; any object of the program.
using TObject = void;
using TNotifyEvent = TClosure<TObject*>;
using TPlainClosure = TClosure<>;

// Event list of the GUI side: sender handlers (which receive the sender) are
// all called before the plain handlers. Sender handlers cannot be removed.
class TNotifyEventList {
public:
    TNotifyEventList() = default;
    TNotifyEventList(const TNotifyEventList&) = delete;
    TNotifyEventList& operator=(const TNotifyEventList&) = delete;

    void AddNotifyEvent(const TNotifyEvent& handler);
    template <typename C>
    void AddNotifyEvent(C* object, void (C::*method)(TObject*)) { AddNotifyEvent(TNotifyEvent(object, method)); }

    void Add(const TPlainClosure& closure);
    template <typename C>
    void Add(C* object, void (C::*method)()) { Add(TPlainClosure(object, method)); }

    void Remove(const TPlainClosure& closure);
    template <typename C>
    void Remove(C* object, void (C::*method)()) { Remove(TPlainClosure(object, method)); }

    void Fire(TObject* sender);
    void Notify(TObject* sender) { Fire(sender); }

private:
    TSubscriberList<TNotifyEvent> senderHandlers_;
    TSubscriberList<TPlainClosure> plainHandlers_;
    std::uint8_t firing_ = 0;
};
