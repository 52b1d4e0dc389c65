#pragma once
// The event object of the whole game: one EventSender per kind of happening, held by its owner.
//
// Sections:
//   1. EventSender::Sender   - the (non-owned) object handed to listeners that take parameters
//   2. EventSender::Listener - a callable of one of three shapes plus an identity key
//   3. EventSender           - persistent and once lists, dispatch, destroy
//
// Listener shapes: no parameters; the sender; the sender and the dispatched argument. A callable of
// any other shape is refused at compile time (where a dynamic language would fail the dispatch at
// that listener, C++ refuses to register it at all).
//
// Identity: the same member function bound to the same object is the same listener wherever it is
// taken (key = object address + member pointer); a free or static function is itself wherever it
// is taken (key = its address); every other callable (a lambda, a function object) gets a unique
// token when it is wrapped, so keep the Listener value to remove it later.
#include <any>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace orrinFramework::util {

class EventSender {
public:
    // 1. Sender ----------------------------------------------------------------------------
    // A plain, non-owning reference to the object that raised the event, with the static type it
    // was given under. as<T>() answers only for that exact type, so a wrong guess gives null
    // rather than a bad cast.
    class Sender {
    public:
        Sender() = default;
        template <class T>
        explicit Sender(T* object)
            : _object(const_cast<void*>(static_cast<const void*>(object))),
              _type(object ? &typeid(T) : nullptr) {}

        template <class T>
        T* as() const {
            if (!_object || !_type || *_type != typeid(T))
                return nullptr;
            return static_cast<T*>(_object);
        }
        void* get() const { return _object; }
        bool isNull() const { return _object == nullptr; }
        explicit operator bool() const { return _object != nullptr; }
        bool operator==(const Sender& other) const { return _object == other._object; }

    private:
        void* _object = nullptr;
        const std::type_info* _type = nullptr;
    };

    using Argument = std::any;

    // 2. Listener --------------------------------------------------------------------------
    class Listener {
    public:
        // Wraps any callable of the three shapes. A plain function keeps its identity across
        // wraps; any other callable gets a new one with each wrap.
        template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Listener>>>
        Listener(F&& f) {  // NOLINT(google-explicit-constructor): lambdas convert implicitly
            using Fn = std::decay_t<F>;
            static_assert(shapeOf<Fn>() >= 0,
                          "an EventSender listener takes no parameters, the sender, or the sender "
                          "and the argument");
            auto entry = std::make_shared<Entry>();
            entry->shape = shapeOf<Fn>();
            if constexpr (std::is_pointer_v<Fn> && std::is_function_v<std::remove_pointer_t<Fn>>) {
                const Fn function = f;
                entry->key.memberType = &typeid(Fn);
                static_assert(sizeof(function) <= sizeof(entry->key.memberBytes),
                              "function pointer too large for the identity key");
                std::memcpy(entry->key.memberBytes.data(), &function, sizeof(function));
                entry->call = makeCall(function);
            } else {
                entry->call = makeCall(Fn(std::forward<F>(f)));
                entry->key.token = nextToken();
            }
            _entry = std::move(entry);
        }

        // The same member function of the same object is the same listener, whichever base of
        // the object it is bound through.
        template <class Obj, class C, class M>
        static Listener bind(Obj* object, M C::*member) {
            static_assert(std::is_member_function_pointer_v<M C::*>,
                          "bind takes a member function");
            static_assert(std::is_base_of_v<C, Obj>, "the member must belong to the object");
            using P = M C::*;
            C* target = object;
            constexpr int shape = std::is_invocable_v<P, C*>                                   ? 0
                                  : std::is_invocable_v<P, C*, const Sender&>                  ? 1
                                  : std::is_invocable_v<P, C*, const Sender&, const Argument&> ? 2
                                                                                               : -1;
            static_assert(shape >= 0,
                          "an EventSender listener takes no parameters, the sender, or the sender "
                          "and the argument");
            std::function<void(const Sender&, const Argument&)> call;
            if constexpr (shape == 0)
                call = [target, member](const Sender&, const Argument&) { (target->*member)(); };
            else if constexpr (shape == 1)
                call = [target, member](const Sender& s, const Argument&) { (target->*member)(s); };
            else
                call = [target, member](const Sender& s, const Argument& a) {
                    (target->*member)(s, a);
                };
            Listener l;
            auto entry = std::make_shared<Entry>();
            entry->shape = shape;
            entry->call = std::move(call);
            if constexpr (std::is_polymorphic_v<Obj>)
                entry->key.object = dynamic_cast<const void*>(object);  // the whole object
            else
                entry->key.object = static_cast<const void*>(object);
            entry->key.memberType = &typeid(P);
            static_assert(sizeof(member) <= sizeof(entry->key.memberBytes),
                          "member pointer too large for the identity key");
            std::memcpy(entry->key.memberBytes.data(), &member, sizeof(member));
            l._entry = std::move(entry);
            return l;
        }

        bool sameAs(const Listener& other) const {
            if (!_entry || !other._entry)
                return _entry == other._entry;
            return _entry->key == other._entry->key;
        }
        bool operator==(const Listener& other) const { return sameAs(other); }
        // 0, 1 or 2: how many parameters the listener declares.
        int parameterCount() const { return _entry ? _entry->shape : 0; }

        void invoke(const Sender& sender, const Argument& argument) const {
            if (_entry)
                _entry->call(sender, argument);
        }

        // How a callable will be called: 0, 1, 2 parameters, or -1 when it has no allowed shape.
        template <class Fn>
        static constexpr int shapeOf() {
            if constexpr (std::is_invocable_v<Fn&>)
                return 0;
            else if constexpr (std::is_invocable_v<Fn&, const Sender&>)
                return 1;
            else if constexpr (std::is_invocable_v<Fn&, const Sender&, const Argument&>)
                return 2;
            else
                return -1;
        }

    private:
        Listener() = default;

        struct Key {
            std::uint64_t token = 0;
            const void* object = nullptr;
            const std::type_info* memberType = nullptr;
            std::array<unsigned char, 32> memberBytes{};
            bool operator==(const Key& o) const {
                if (token != 0 || o.token != 0)
                    return token == o.token;
                return object == o.object && memberType && o.memberType &&
                       *memberType == *o.memberType && memberBytes == o.memberBytes;
            }
        };
        struct Entry {
            int shape = 0;
            std::function<void(const Sender&, const Argument&)> call;
            Key key;
        };

        template <class Fn>
        static std::function<void(const Sender&, const Argument&)> makeCall(Fn fn) {
            constexpr int shape = shapeOf<Fn>();
            if constexpr (shape == 0)
                return [fn = std::move(fn)](const Sender&, const Argument&) mutable { fn(); };
            else if constexpr (shape == 1)
                return [fn = std::move(fn)](const Sender& s, const Argument&) mutable { fn(s); };
            else
                return
                    [fn = std::move(fn)](const Sender& s, const Argument& a) mutable { fn(s, a); };
        }
        static std::uint64_t nextToken();

        std::shared_ptr<const Entry> _entry;
    };

    // 3. EventSender -----------------------------------------------------------------------
    EventSender() : EventSender(Sender{}) {}
    explicit EventSender(Sender sender);
    template <class T>
    explicit EventSender(T* sender) : EventSender(Sender(sender)) {}
    EventSender(const EventSender&) = delete;
    EventSender& operator=(const EventSender&) = delete;
    ~EventSender();

    template <class T>
    static std::shared_ptr<EventSender> create(T* sender) {
        return std::make_shared<EventSender>(Sender(sender));
    }
    static std::shared_ptr<EventSender> create() { return std::make_shared<EventSender>(); }

    // Appends a persistent listener unless it is already there. Returns the listener, so that a
    // wrapped lambda can be kept for removeListener.
    Listener addListener(Listener listener);
    template <class Obj, class C, class M>
    Listener addListener(Obj* object, M C::*member) {
        return addListener(Listener::bind(object, member));
    }
    // Appends a listener for the next dispatch only; duplicates are kept.
    void listenOnce(Listener listener);
    template <class Obj, class C, class M>
    void listenOnce(Obj* object, M C::*member) {
        listenOnce(Listener::bind(object, member));
    }
    // Persistent list only; once-listeners cannot be removed on their own.
    void removeListener(const Listener& listener);
    template <class Obj, class C, class M>
    void removeListener(Obj* object, M C::*member) {
        removeListener(Listener::bind(object, member));
    }
    bool hasListener(const Listener& listener) const;
    template <class Obj, class C, class M>
    bool hasListener(Obj* object, M C::*member) const {
        return hasListener(Listener::bind(object, member));
    }
    bool isListened() const;

    void dispatch(const Argument& argument = {});
    void freeListeners();
    void removeAllListeners();
    void destroy();
    bool isDestroyed() const { return _state->destroyed; }
    Sender sender() const { return _state->sender; }

private:
    // Kept in shared state so that a listener that lets the owner (and this object) go cannot
    // pull the lists out from under a running dispatch.
    struct State {
        Sender sender;
        std::vector<Listener> listeners;
        std::vector<Listener> once;
        bool destroyed = false;
    };
    std::shared_ptr<State> _state;
};

}  // namespace orrinFramework::util
