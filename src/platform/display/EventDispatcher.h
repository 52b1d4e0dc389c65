#pragma once
// Listener registry and dispatch, the base of every display object.
//
// A listener has an identity so that it can be removed again:
//   - the token returned by addEventListener(type, fn) (for lambdas), or
//   - an (owner, key) pair: addEventListener(type, owner, fn[, key]); adding the same pair again
//     for the same type replaces the earlier listener instead of adding a second one;
//   - addEventListener(type, object, &Class::method) uses (object, the member pointer) as the pair,
//     so the same member function of the same object is the same listener.
// Listeners added during a dispatch do not run in it; listeners removed during it do not run
// any more. Dispatch keeps the dispatcher alive while it runs when it is owned by a shared_ptr.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/display/Event.h"

namespace platform::display {

using ListenerId = std::uint64_t;

class EventDispatcher {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    ListenerId addEventListener(std::string_view type, Listener listener);
    ListenerId addEventListener(std::string_view type, const void* owner, Listener listener,
                                std::uint64_t key = 0);
    template <class T, class E>
    ListenerId addEventListener(std::string_view type, T* object, void (T::*method)(E&)) {
        static_assert(std::is_base_of_v<Event, E>, "listener must take an Event or a subclass");
        return addEventListener(
            type, object,
            [object, method](Event& e) {
                if (auto* typed = dynamic_cast<E*>(&e))
                    (object->*method)(*typed);
            },
            memberKey(method));
    }

    void removeEventListener(std::string_view type, ListenerId id);
    void removeEventListener(std::string_view type, const void* owner, std::uint64_t key = 0);
    template <class T, class E>
    void removeEventListener(std::string_view type, T* object, void (T::*method)(E&)) {
        removeEventListener(type, object, memberKey(method));
    }
    // Every listener of one owner, of every type.
    void removeEventListenersOf(const void* owner);
    // Every listener of a type; an empty type removes all listeners.
    void removeEventListeners(std::string_view type = {});

    bool hasEventListener(std::string_view type) const;
    bool hasEventListener(std::string_view type, ListenerId id) const;
    bool hasEventListener(std::string_view type, const void* owner, std::uint64_t key = 0) const;

    // Runs the listeners of the target, then (for a bubbling event) of each bubble parent.
    void dispatchEvent(Event& event);
    void dispatchEventWith(std::string_view type, bool bubbles = false, std::any data = {});

    // The key of a member pointer, as used by the (owner, key) identity.
    template <class M>
    static std::uint64_t memberKey(M method) {
        unsigned char bytes[sizeof(M)];
        std::memcpy(bytes, &method, sizeof(M));
        std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
        for (unsigned char ch : bytes)
            h = (h ^ ch) * 1099511628211ULL;
        return h | 1ULL;  // never 0, the key of plain owner listeners
    }

protected:
    // The next object a bubbling event visits; the display tree answers the parent.
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    // A strong reference that keeps this object alive during a dispatch, when it has one.
    virtual std::shared_ptr<const void> keepAlive() const { return nullptr; }
    // Runs this object's own listeners of the event (no bubbling). For broadcasts.
    void invokeListeners(Event& event);

private:
    struct Entry {
        std::string type;
        Listener listener;
        ListenerId id;
        const void* owner;
        std::uint64_t key;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
    static ListenerId nextId();
};

}  // namespace platform::display
