/*
 * Plays a set of textures once as a flip-book. start builds the effect and hands it to the engine;
 * build shows the first frame and sets up a repeating call, and nextFrame swaps textures until
 * they run out, then flags the effect for destruction.
 */
#include "project/location/effects/RayExplosion.h"

#include "platform/display/Image.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/effects/BoardArt.h"

namespace project::location::effects {

RayExplosion::RayExplosion(platform::display::Point pos)
    : RayExplosion(pos, "rayEffect/rayEffect") {}

RayExplosion::RayExplosion(platform::display::Point pos, std::string prefix)
    : _pos(pos), _prefix(std::move(prefix)) {}

std::shared_ptr<RayExplosion> RayExplosion::start(platform::display::Point pos) {
    auto effect = std::make_shared<RayExplosion>(pos);
    effect->build();
    if (auto e = effect->engine()) e->addElement(effect);
    return effect;
}

void RayExplosion::build() {
    auto* location = loc();
    if (!location) return;
    createContent(location->layers ? location->layers->effect : nullptr, _pos);
    _frames = BoardArt::frames(_prefix);
    if (!_frames.empty()) {
        _image = std::make_shared<platform::display::Image>(_frames.front());
        _image->alignPivot();
        content->addChild(_image);
        content->setScale(2 * blockScale());
    }
    // One tick per frame; with no frames the burst ends at its first tick.
    const int ticks = _frames.empty() ? 1 : static_cast<int>(_frames.size());
    // Frame 0 is already on show, so with 8 frames ticks 1 to 7 bring up frames 1 to 7 and tick 8
    // ends the burst, 0.2 s after the start.
    addDelayedCall(location->levelClock, 1.0 / FPS, [this] { nextFrame(); }, ticks);
}

void RayExplosion::nextFrame() {
    if (isDisposed) return;
    ++_frame;
    if (_frame >= static_cast<int>(_frames.size())) {
        setShouldDestroy(true);
        return;
    }
    _image->setTexture(_frames[static_cast<std::size_t>(_frame)]);
    // Frames may differ in size, so size and pivot are taken anew to keep the burst centred.
    _image->readjustSize();
    _image->alignPivot();
}

void RayExplosion::destroy() {
    if (isDisposed) return;
    _image.reset();
    _frames.clear();
    View::destroy();
}

}  // namespace project::location::effects
