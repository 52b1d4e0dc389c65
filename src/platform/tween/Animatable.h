#pragma once
// Anything an animation clock can advance. An animatable may ask the clocks that hold it to
// drop it (a movie does so when it leaves the stage); clocks register as owners to hear that.
#include <algorithm>
#include <vector>

namespace platform::tween {

class Animatable {
public:
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual void onRemovalRequested(Animatable* object) = 0;
    };

    virtual ~Animatable() {
        auto owners = _owners;
        for (auto* o : owners)
            o->onRemovalRequested(this);
    }
    virtual void advanceTime(double passedSeconds) = 0;

    // Asks every clock holding this object to drop it.
    void requestRemovalFromClock() {
        auto owners = _owners;
        for (auto* o : owners)
            o->onRemovalRequested(this);
    }

    // For clocks only.
    void attachOwner(Owner* owner) {
        if (std::find(_owners.begin(), _owners.end(), owner) == _owners.end())
            _owners.push_back(owner);
    }
    void detachOwner(Owner* owner) { std::erase(_owners, owner); }
    bool hasOwner() const { return !_owners.empty(); }
    bool isOwnedBy(const Owner* owner) const {
        return std::find(_owners.begin(), _owners.end(), owner) != _owners.end();
    }

private:
    std::vector<Owner*> _owners;
};

}  // namespace platform::tween
