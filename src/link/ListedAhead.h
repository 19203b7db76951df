#pragma once

#include <chrono>
#include <future>

namespace zefo {

// Whether taking a list asked for ahead would not wait: none was asked for,
// or it has been made.
template <class Listing>
bool ListedAheadAtHand(const std::future<Listing>& listing)
{
    return !listing.valid() || listing.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace zefo
