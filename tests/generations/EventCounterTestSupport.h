#pragma once

namespace gentest {

// Counts the firings of the events it is added to (event.Add(&counter,
// &EventCounter::Count)).
struct EventCounter {
    int count = 0;
    void Count() { ++count; }
};

} // namespace gentest
