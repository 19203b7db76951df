#pragma once

#include <memory>

namespace zefo {

// Held by an object whose events others subscribe to. Its token expires when
// the object is destroyed, so a subscriber that outlives or predeceases the
// object can tell whether unsubscribing is still safe, whatever the order in
// which their owner destroys them.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    std::weak_ptr<const void> Token() const { return alive_; }

private:
    std::shared_ptr<const void> alive_ = std::make_shared<char>(0);
};

} // namespace zefo
