#pragma once
// The identity under which tweens and delayed calls are found again (removeTweens,
// removeDelayedCalls). A key made from a TweenTarget-derived pointer is the address of its
// TweenTarget part, so `this` inside a class and the shared_ptr handed to a tween name the same
// key whatever the class's base order. Any other object is keyed by its own address.
#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/tween/TweenTarget.h"

namespace platform::tween {

class TweenKey {
public:
    constexpr TweenKey() = default;
    constexpr TweenKey(std::nullptr_t) {}
    template <class T>
    TweenKey(const T* object) : _address(normalise(object)) {}
    template <class T>
    TweenKey(const std::shared_ptr<T>& object) : _address(normalise(object.get())) {}

    bool isNull() const { return _address == nullptr; }
    const void* address() const { return _address; }
    friend bool operator==(const TweenKey&, const TweenKey&) = default;

private:
    template <class T>
    static const void* normalise(const T* object) {
        if constexpr (std::is_base_of_v<TweenTarget, T>)
            return static_cast<const TweenTarget*>(object);
        else
            return object;
    }
    const void* _address = nullptr;
};

}  // namespace platform::tween
