#pragma once
// A level-map element whose animation the competition's leaderboard pauses while it shows.
namespace project::specialEvents::competition {

class IFreezable {
public:
    virtual ~IFreezable() = default;
    // True while the element may still be called.
    virtual bool isAlive() const = 0;
    virtual void freeze() = 0;
    virtual void unfreeze() = 0;
};

}  // namespace project::specialEvents::competition
