#pragma once

#include <memory>

namespace testsupport {

// An object the test owns, handed over without giving it away. The pointer
// shares ownership as the program's do, so that a view keeping a weak
// pointer to it reaches it while the view's copy lives.
template <typename T>
std::shared_ptr<T> Borrowed(T& object)
{
    return std::shared_ptr<T>(&object, [](T*) {});
}

} // namespace testsupport
