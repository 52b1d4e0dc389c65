#pragma once
// The one home of the process's services: the device clock, the HTTP client, the save store,
// the application, the cloud database, the level-screen dialogs and the other objects the code
// reaches through static accessors. Each accessor keeps its state in a slot of this context
// (made on first use with its default) instead of a function-local static, so that one reset
// puts the whole process back to its start for tests.
//
// Services whose state is a set of static fields register a reset of those fields instead
// (atReset); the reset runs them after every slot has gone. A reset registered under a
// service's class can also run alone (reset<S>()), for a test that starts one service again
// between its cases: the services keep no public reset of their own.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::core {

class ServiceContext {
public:
    // The process's context; it drops its services, the last made first, at exit.
    static ServiceContext& current();

    // The slot of type T, default-made on first use. The reference holds until the slot is
    // dropped (by drop<T>() or a reset): take it again rather than keeping it.
    template <typename T>
    T& get() {
        const std::size_t id = slotOf<T>();
        std::lock_guard lock(_mutex);
        if (id < _slots.size() && _slots[id])
            return *static_cast<T*>(_slots[id].get());
        // Made under the lock (it is recursive): making one service may reach another.
        std::shared_ptr<void> made = std::make_shared<T>();
        if (id >= _slots.size())
            _slots.resize(id + 1);
        _slots[id] = std::move(made);
        _order.push_back(id);
        return *static_cast<T*>(_slots[id].get());
    }

    // Forgets the slot of type T (its next use makes it afresh).
    template <typename T>
    void drop() {
        dropSlot(slotOf<T>());
    }

    // How many slots are made now.
    std::size_t size() const;

    // Adds a reset of static fields, run by every resetForTests() after the slots have gone.
    // Returns true, so that a source file can register at start-up:
    //   const bool registered = ServiceContext::atReset(&resetFields);
    static bool atReset(std::function<void()> resetFields);
    // The same, registered under the service S (its class), so that reset<S>() finds it.
    template <typename S>
    static bool atReset(std::function<void()> resetFields) {
        return addReset(slotOf<S>(), std::move(resetFields));
    }

    // Puts the service S alone back at its start: runs the resets registered under S, in the
    // order they were added; every other service keeps its state. Fails with "no reset is
    // registered for this service" when S registered none.
    template <typename S>
    static void reset() {
        runResets(slotOf<S>());
    }

    // Back to the start of a process (tests): every slot is dropped, the last made first (a
    // slot made while another is destroyed is dropped too), then the registered field resets
    // run in the order they were added. Call it while no other thread uses a service.
    static void resetForTests();

    ServiceContext();
    ~ServiceContext();
    ServiceContext(const ServiceContext&) = delete;
    ServiceContext& operator=(const ServiceContext&) = delete;

private:
    static std::size_t nextSlotId();
    static bool addReset(std::size_t service, std::function<void()> resetFields);
    static void runResets(std::size_t service);
    template <typename T>
    static std::size_t slotOf() {
        static const std::size_t id = nextSlotId();
        return id;
    }
    void dropSlot(std::size_t id);
    void dropAll();

    mutable std::recursive_mutex _mutex;
    std::vector<std::shared_ptr<void>> _slots;  // by slot id
    std::vector<std::size_t> _order;            // slot ids in the order they were made
    // Field resets with the service they were registered under (NO_SERVICE for none).
    static constexpr std::size_t NO_SERVICE = static_cast<std::size_t>(-1);
    std::vector<std::pair<std::size_t, std::function<void()>>> _fieldResets;
};

}  // namespace platform::core
