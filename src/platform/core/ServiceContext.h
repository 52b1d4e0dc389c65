#pragma once
// The one home of the process's services: the device clock, the HTTP client, the save store,
// the application, the cloud database, the level-screen dialogs and the other objects the code
// reaches through static accessors. Each accessor keeps its state in a slot of this context
// (made on first use with its default) instead of a function-local static, so that one reset
// puts the whole process back to its start for tests.
//
// Services whose state is a set of static fields register a reset of those fields instead
// (atReset); the reset runs them after every slot has gone.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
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
    std::vector<std::function<void()>> _fieldResets;
};

}  // namespace platform::core
