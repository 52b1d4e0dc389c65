/*
 * Keeps one static list of weak references, each paired with the raw address it was registered
 * under, and sends freeze or unfreeze through a shared walk over it. Entries of dead elements stay
 * listed, and counted by size(), until a walk or remove() drops them.
 */
#include "project/specialEvents/competition/CompetitionFreezeController.h"

#include <algorithm>

namespace project::specialEvents::competition {

bool CompetitionFreezeController::contains(const IFreezable* element) {
    const auto& list = items();
    return element && std::any_of(list.begin(), list.end(),
                                  [element](const auto& e) { return e.first == element; });
}

std::size_t CompetitionFreezeController::size() {
    return items().size();
}

void CompetitionFreezeController::add(const std::shared_ptr<IFreezable>& element) {
    if (!element || contains(element.get()))
        return;
    // The raw address is the entry's key: it can still be matched when the weak reference no
    // longer locks, since it is compared and not dereferenced.
    items().emplace_back(element.get(), element);
}

void CompetitionFreezeController::remove(const IFreezable* element) {
    auto& list = items();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [element](const auto& e) { return e.first == element; }),
               list.end());
}

template <class F>
void CompetitionFreezeController::walk(F call) {
    // A copy: an element's freeze may register or remove elements.
    const auto snapshot = items();
    // Elements added during the walk wait for the next one, while one removed meanwhile is still
    // called if it is alive.
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        auto element = it->second.lock();
        if (!element || !element->isAlive()) {
            remove(it->first);
            continue;
        }
        call(*element);
    }
}

void CompetitionFreezeController::freezeAll() {
    walk([](IFreezable& e) { e.freeze(); });
}

void CompetitionFreezeController::unfreezeAll() {
    walk([](IFreezable& e) { e.unfreeze(); });
}

void CompetitionFreezeController::reset() {
    items().clear();
}

}  // namespace project::specialEvents::competition
