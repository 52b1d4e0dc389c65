#pragma once
// Advances every movie placed under a display root, without an animation clock: movies added
// anywhere below the root join the player's list (the newest first), movies removed leave it,
// and advanceTime moves them all on. Movies inside other movies are left to their parents.
#include <memory>

namespace platform::display {
class DisplayObject;
class DisplayObjectContainer;
class Event;
}  // namespace platform::display

namespace zentrope::zip {

class MoviePlayerNode;

class MoviePlayer {
public:
    explicit MoviePlayer(std::shared_ptr<::platform::display::DisplayObjectContainer> root);
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Advances every listed movie by dt seconds, head first.
    void advanceTime(double dt);
    // Stops listening; every listed movie forgets its node. Idempotent.
    void dispose();
    // Listed movies, for tests and tools.
    std::size_t size() const;

private:
    void onAdded(::platform::display::Event& event);
    void onRemoved(::platform::display::Event& event);
    void addMovies(::platform::display::DisplayObject& object);
    void removeMovies(::platform::display::DisplayObject& object);
    void unlink(const std::shared_ptr<MoviePlayerNode>& node);

    std::weak_ptr<::platform::display::DisplayObjectContainer> _displayRoot;
    std::shared_ptr<MoviePlayerNode> _head;
    bool _disposed = false;
};

}  // namespace zentrope::zip
