#pragma once

#include <memory>

namespace adaptationtest {

// An object the test owns, handed over without giving it away.
template <typename T>
std::shared_ptr<T> Borrowed(T& object)
{
    return std::shared_ptr<T>(std::shared_ptr<void>(), &object);
}

} // namespace adaptationtest
