/*
 * Keeps process-wide objects in slots, one per type, and takes them down in the reverse of the
 * order they were made. _slots is indexed by slot id, while _order holds the ids of live slots in
 * making order. dropAll() works from the back of _order through dropSlot(), both at exit and in
 * resetForTests(). Field resets are copied out under the mutex and run after this code has
 * released it.
 */
#include "platform/core/ServiceContext.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "platform/core/Log.h"

namespace platform::core {

namespace {
// A destructor that keeps making services would make the drop endless.
constexpr int MAX_DROP_ROUNDS = 10'000;
}  // namespace

ServiceContext& ServiceContext::current() {
    static ServiceContext context;
    return context;
}

ServiceContext::ServiceContext() {
    // The log is made before the context, so it outlives the services that write to it as
    // they go at exit.
    Log::debug("services", "context made");
}

ServiceContext::~ServiceContext() {
    dropAll();
}

// slotOf<T>() stores the result per type, so ids follow the order in which types are first asked
// for: 0, 1, 2. A dropped slot's type keeps its id.
std::size_t ServiceContext::nextSlotId() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

std::size_t ServiceContext::size() const {
    std::lock_guard lock(_mutex);
    return _order.size();
}

void ServiceContext::dropSlot(std::size_t id) {
    std::shared_ptr<void> gone;
    {
        std::lock_guard lock(_mutex);
        // get() grows _slots only when it makes something, so an id past the end means that type
        // was never made. Dropping it, or dropping a slot twice, does nothing.
        if (id >= _slots.size() || !_slots[id])
            return;
        gone = std::move(_slots[id]);
        _slots[id].reset();
        // The id leaves _order before the object dies, so a destructor that asks for its own type
        // gets a fresh slot, queued at the back.
        _order.erase(std::remove(_order.begin(), _order.end(), id), _order.end());
    }
    // Destroyed outside the lock's bookkeeping: its destructor may reach other services.
    gone.reset();
}

void ServiceContext::dropAll() {
    for (int round = 0; round < MAX_DROP_ROUNDS; ++round) {
        std::size_t last;
        {
            std::lock_guard lock(_mutex);
            if (_order.empty())
                return;
            // Read afresh each round, as a destructor may add slots: with order 0, 1, 2, dropping
            // 2 may make 3, which then goes before 1.
            last = _order.back();
        }
        dropSlot(last);
    }
    Log::error("services", "services kept being made while the others were dropped");
}

bool ServiceContext::atReset(std::function<void()> resetFields) {
    return addReset(NO_SERVICE, std::move(resetFields));
}

bool ServiceContext::addReset(std::size_t service, std::function<void()> resetFields) {
    auto& c = current();
    std::lock_guard lock(c._mutex);
    c._fieldResets.emplace_back(service, std::move(resetFields));
    return true;
}

void ServiceContext::runResets(std::size_t service) {
    auto& c = current();
    // Copies, so a reset that registers another one cannot disturb the loop that runs them.
    std::vector<std::function<void()>> resets;
    {
        std::lock_guard lock(c._mutex);
        for (const auto& [owner, reset] : c._fieldResets)
            if (owner == service && reset)
                resets.push_back(reset);
    }
    if (resets.empty())
        throw std::logic_error("no reset is registered for this service");
    for (const auto& reset : resets)
        reset();
}

void ServiceContext::resetForTests() {
    auto& c = current();
    c.dropAll();
    std::vector<std::function<void()>> resets;
    {
        std::lock_guard lock(c._mutex);
        for (const auto& entry : c._fieldResets)
            resets.push_back(entry.second);
    }
    for (const auto& reset : resets)
        if (reset)
            reset();
}

}  // namespace platform::core
