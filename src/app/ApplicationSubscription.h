#pragma once

#include "NotifyEventList.h"

#include <memory>
#include <utility>
#include <vector>

namespace zefo {

// A view's handlers on the application controller's event lists. When the
// view goes, its handlers are removed, unless the controller went first: the
// controller ends the handle as it dies, and an ended handle touches nothing.
class ApplicationSubscription {
public:
    // `controllerAlive` expires as the controller dies.
    explicit ApplicationSubscription(std::weak_ptr<const void> controllerAlive);
    ~ApplicationSubscription();
    ApplicationSubscription(const ApplicationSubscription&) = delete;
    ApplicationSubscription& operator=(const ApplicationSubscription&) = delete;

    void Add(TNotifyEventList& event, const TPlainClosure& handler);
    template <typename C>
    void Add(TNotifyEventList& event, C* object, void (C::*method)())
    {
        Add(event, TPlainClosure(object, method));
    }

    // False once the controller has died.
    bool IsActive() const { return !controllerAlive_.expired(); }

private:
    std::weak_ptr<const void> controllerAlive_;
    std::vector<std::pair<TNotifyEventList*, TPlainClosure>> handlers_;
};

} // namespace zefo
