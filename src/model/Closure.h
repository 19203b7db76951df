#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <typeindex>
#include <utility>

// A subscriber of a multicast event: a method bound to an object. Two closures
// are equal when both the method and the object are equal, so the same method
// bound to two objects gives two subscribers.
template <typename... Args>
class TClosure {
public:
    template <typename C>
    TClosure(C* object, void (C::*method)(Args...))
        : object_(object), methodType_(typeid(method)),
          call_([object, method](Args... args) { (object->*method)(args...); })
    {
        static_assert(sizeof(method) <= sizeof(methodBytes_));
        std::memcpy(methodBytes_.data(), &method, sizeof(method));
    }

    // A callable that stands for a method: `tag` tells the methods of one
    // owner apart, so equality stays (owner, tag).
    TClosure(const void* owner, std::size_t tag, std::function<void(Args...)> call)
        : object_(owner), methodType_(typeid(void)), call_(std::move(call))
    {
        std::memcpy(methodBytes_.data(), &tag, sizeof(tag));
    }

    void operator()(Args... args) const { call_(args...); }

    bool operator==(const TClosure& other) const
    {
        return object_ == other.object_ && methodType_ == other.methodType_ &&
               methodBytes_ == other.methodBytes_;
    }

    const void* Object() const { return object_; }

private:
    const void* object_;
    std::type_index methodType_;
    std::array<unsigned char, 2 * sizeof(void*)> methodBytes_{};
    std::function<void(Args...)> call_;
};
