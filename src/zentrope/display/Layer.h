#pragma once
// One layer of a movie: switches its shown symbol at key frames and places it for the current
// frame, tweening between key frames with their ease.
//
// Every display a layer can show is made once, when the layer is made (a run of key frames of
// one symbol shares one display); drawing only shows, hides and moves them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Rectangle.h"
#include "platform/tween/Animatable.h"
#include "zentrope/mold/LayerMold.h"

namespace platform::display {
class DisplayObject;
}

namespace zentrope::display {

class LibraryZentrope;
class Movie;

class Layer : public platform::tween::Animatable {
public:
    // A sample layer (of a sample movie) has no flipbook mode, tints nothing, shows `target`
    // for every key frame with a symbol when it is named "animObj", and does not advance its
    // displays. Fails with "Orrin: no keyframes at <movie> movie at layer <layer>" for a layer
    // without key frames, and with the library's errors for a symbol it lacks.
    Layer(Movie& movie, const mold::LayerMold& src, LibraryZentrope& library, bool flipbook,
          bool sample = false,
          const std::shared_ptr<platform::display::DisplayObject>& target = nullptr);
    ~Layer() override;

    void drawFrame(std::int32_t frame);
    // Restarts the key frame search (the movie wrapped or jumped back).
    void movieLooped() {
        _keyframeIdx = 0;
        _needsKeyframeUpdate = true;
    }
    // Advances the current display when it is animatable (nested movies play).
    void advanceTime(double dt) override;
    void setTouchable(bool value);
    // Adds the current display's bounds when its key frame shows a symbol.
    void expandBounds(const platform::display::DisplayObject* targetSpace,
                      platform::display::Rectangle& result, bool& any) const;
    // Removes each of the layer's displays from the movie and disposes it.
    void destroy();

    std::int32_t numFrames() const { return _numFrames; }
    const std::string& name() const { return _name; }
    platform::display::DisplayObject* currentDisplay() const { return _currentDisplay; }
    std::int32_t keyframeIndex() const { return _keyframeIdx; }

private:
    struct Shown {
        std::shared_ptr<platform::display::DisplayObject> display;
        platform::tween::Animatable* animatable = nullptr;
        Movie* movie = nullptr;
    };

    Movie* _movie;
    const std::vector<mold::KeyframeMold>* _keyframes;
    std::int32_t _numFrames;
    std::vector<Shown> _displays;  // one per key frame; empty for a layer that shows nothing
    std::shared_ptr<platform::display::DisplayObject> _emptyDisplay;
    platform::display::DisplayObject* _currentDisplay = nullptr;
    platform::tween::Animatable* _currentAnimatable = nullptr;
    std::int32_t _keyframeIdx = 0;
    bool _needsKeyframeUpdate = false;
    bool _sample;
    std::string _name;
};

}  // namespace zentrope::display
