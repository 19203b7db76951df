/*
 * Records each handler it adds to an event list, so the destructor can remove them all, but only
 * while the controller's lifetime token has not expired.
 */
#include "ApplicationSubscription.h"

namespace zefo {

ApplicationSubscription::ApplicationSubscription(std::weak_ptr<const void> controllerAlive)
    : controllerAlive_(std::move(controllerAlive))
{
}

ApplicationSubscription::~ApplicationSubscription()
{
    if (!IsActive())
        return;
    for (auto& [event, handler] : handlers_)
        event->Remove(handler);
}

void ApplicationSubscription::Add(TNotifyEventList& event, const TPlainClosure& handler)
{
    event.Add(handler);
    handlers_.emplace_back(&event, handler);
}

} // namespace zefo
