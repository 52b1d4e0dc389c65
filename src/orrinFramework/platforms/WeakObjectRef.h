#pragma once
// A weak reference to "any object" that registers with the back-key stack (a handler's owner or
// a blocker): it never keeps the object alive, knows it again by identity, and remembers how to
// ask the object whether it is disposed and whether it takes the back key.
//
// Disposal is read from IController, else from a public `isDisposed` flag or isDisposed()
// method of the registered type (the game's controllers carry a flag); an object that is gone
// counts as disposed.
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "orrinFramework/interfaces/IController.h"
#include "orrinFramework/platforms/IAndroidBackButtonCaller.h"

namespace orrinFramework::platforms {

class WeakObjectRef {
public:
    WeakObjectRef() = default;

    template <class T>
    static WeakObjectRef of(const std::shared_ptr<T>& object) {
        WeakObjectRef r;
        if (!object)
            return r;
        r._object = object;
        if constexpr (std::is_polymorphic_v<T>)
            r._key = dynamic_cast<const void*>(object.get());
        else
            r._key = static_cast<const void*>(object.get());
        std::weak_ptr<T> weak = object;
        r._disposed = [weak]() {
            auto o = weak.lock();
            return !o || disposedOf(*o);
        };
        if constexpr (std::is_polymorphic_v<T>) {
            if (dynamic_cast<const IAndroidBackButtonCaller*>(object.get())) {
                r._receiving = [weak]() -> std::optional<bool> {
                    auto o = weak.lock();
                    if (!o)
                        return std::nullopt;
                    return dynamic_cast<const IAndroidBackButtonCaller*>(o.get())
                        ->isReceivingBackButton();
                };
            }
        }
        return r;
    }

    // Never given an object.
    bool isNone() const { return _key == nullptr; }
    // Given, and the object is still alive.
    bool exists() const { return _key != nullptr && !_object.expired(); }
    // No object, a vanished one, or one that says it is disposed.
    bool isMissingOrDisposed() const { return !exists() || (_disposed && _disposed()); }
    // Whether the object takes the back key now; nullopt when it does not say.
    std::optional<bool> isReceivingBackButton() const {
        return _receiving ? _receiving() : std::nullopt;
    }
    // The same object (not merely the same address, which a newer object may reuse).
    bool refersTo(const WeakObjectRef& other) const {
        return _key != nullptr && _key == other._key && !_object.owner_before(other._object) &&
               !other._object.owner_before(_object);
    }

private:
    template <class T>
    static bool disposedOf(const T& o) {
        if constexpr (std::is_polymorphic_v<T>) {
            if (auto c = dynamic_cast<const interfaces::IController*>(&o))
                return c->isDisposed();
        }
        if constexpr (requires {
                          { o.isDisposed } -> std::convertible_to<bool>;
                      })
            return static_cast<bool>(o.isDisposed);
        else if constexpr (requires {
                               { o.isDisposed() } -> std::convertible_to<bool>;
                           })
            return static_cast<bool>(o.isDisposed());
        else
            return false;
    }

    std::weak_ptr<const void> _object;
    const void* _key = nullptr;
    std::function<bool()> _disposed;
    std::function<std::optional<bool>()> _receiving;
};

}  // namespace orrinFramework::platforms
