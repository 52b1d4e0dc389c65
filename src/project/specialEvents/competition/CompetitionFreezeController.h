#pragma once
// The process-wide registry of the level map's animated elements that the competition's
// leaderboard pauses while it is fully shown and resumes when it starts to close. Elements are
// held weakly, in registration order, each at most once; their owners remove them when they go
// and the level map empties the registry when it is destroyed.
#include <memory>
#include <vector>

#include "project/specialEvents/competition/IFreezable.h"

namespace project::specialEvents::competition {

class CompetitionFreezeController {
public:
    CompetitionFreezeController() = delete;

    // Ignores null and a second registration.
    static void add(const std::shared_ptr<IFreezable>& element);
    // Ignores null and an element not registered.
    static void remove(const IFreezable* element);
    // From the last registered to the first: an element no longer alive (or gone) is dropped
    // and not called; every other one is frozen / unfrozen.
    static void freezeAll();
    static void unfreezeAll();
    static void reset();

    static bool contains(const IFreezable* element);
    static std::size_t size();

private:
    template <class F>
    static void walk(F call);
    using Entry = std::pair<const IFreezable*, std::weak_ptr<IFreezable>>;
    static std::vector<Entry>& items() { return sItems; }
    static inline std::vector<Entry> sItems;
};

}  // namespace project::specialEvents::competition
