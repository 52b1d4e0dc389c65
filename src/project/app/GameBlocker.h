#pragma once
// Covers the whole stage with a dark, touch-swallowing panel and a looping "loading" movie while
// the game waits for a native service (a full-screen or rewarded ad, a store purchase), and
// removes itself after 7 seconds at the latest, so a service that never answers cannot leave the
// game blocked. Reached as app.gameBlocker.
//
// The time-out and the movie run on the main animation clock, not on a level's own clock, so a
// paused level does not hold them.
#include <memory>

#include "project/abstract/View.h"

namespace platform::display {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace platform::display
namespace zentrope::display {
class Movie;
}

namespace project::app {

class GameBlocker : public abstract::View {
public:
    static constexpr double TIMEOUT_SECONDS = 7.0;
    static constexpr const char* BACK_IMAGE = "blackBack";
    static constexpr const char* ICON_MOVIE = "adsLoading";

    // Draws on `layer`; without one, on the application's gameBlocker layer at each block.
    explicit GameBlocker(
        std::shared_ptr<platform::display::DisplayObjectContainer> layer = nullptr);

    // Restarts the block (and its 7 s) when one is shown already: at most one block exists.
    void createBlock();
    // Safe without a block.
    void destroyBlock();
    bool isBlocking() const { return _backImage != nullptr; }

    const std::shared_ptr<platform::display::DisplayObject>& backImage() const {
        return _backImage;
    }
    const std::shared_ptr<zentrope::display::Movie>& iconMovie() const { return _iconMovie; }

    void destroy() override;

private:
    std::shared_ptr<platform::display::DisplayObjectContainer> layer() const;
    std::shared_ptr<platform::display::DisplayObject> makeBackImage() const;
    std::shared_ptr<zentrope::display::Movie> makeIconMovie() const;

    std::shared_ptr<platform::display::DisplayObjectContainer> _layer;
    std::shared_ptr<platform::display::DisplayObject> _backImage;
    std::shared_ptr<zentrope::display::Movie> _iconMovie;
    std::shared_ptr<abstract::DCObject> _timeOut;
};

}  // namespace project::app
