/*
 * Builds the cover anew for each block and tears it down in one place, destroyBlock(), which the
 * time-out, a repeated createBlock() and destroy() share. The panel goes in first with the movie
 * above it, and the main clock drives both the movie and the time-out. A set _backImage is the
 * mark that a block is up.
 */
#include "project/app/GameBlocker.h"

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"

namespace project::app {

using orrinFramework::motion::MainJuggler;

GameBlocker::GameBlocker(std::shared_ptr<platform::display::DisplayObjectContainer> layer)
    : _layer(std::move(layer)) {}

// A layer given at construction wins; otherwise the application's layer is looked up at each
// block, and null means there is nowhere to draw.
std::shared_ptr<platform::display::DisplayObjectContainer> GameBlocker::layer() const {
    if (_layer)
        return _layer;
    const auto& layers = app().layers;
    return layers ? layers->gameBlocker : nullptr;
}

std::shared_ptr<platform::display::DisplayObject> GameBlocker::makeBackImage() const {
    std::shared_ptr<platform::display::Quad> back;
    if (const auto& atlas = app().commonAtlas)
        if (auto texture = atlas->getTexture(BACK_IMAGE))
            back = platform::display::Image::create(std::move(texture));
    if (!back)  // before the common atlas has loaded: the same dark panel, untextured
        back = platform::display::Quad::create(1, 1, 0x000000);
    back->setPosition(0, 0);
    // Stretches the texture, or the 1 by 1 fallback, over the whole stage.
    back->setWidth(Main::stageWidth);
    back->setHeight(Main::stageHeight);
    back->setTouchable(true);
    return back;
}

std::shared_ptr<zentrope::display::Movie> GameBlocker::makeIconMovie() const {
    const auto& lib = app().gameLib;
    // Without the library or the animation, the block is the panel alone.
    if (!lib || !lib->containsAnimation(ICON_MOVIE))
        return nullptr;
    auto movie = lib->createMovie(ICON_MOVIE);
    movie->setPosition(Main::stageWidth / 2, Main::stageHeight / 2);
    movie->setTouchable(false);
    return movie;
}

void GameBlocker::createBlock() {
    if (isDisposed)
        return;
    _timeOut = destroyOneDCObject(_timeOut);
    if (_backImage)
        destroyBlock();
    auto target = layer();
    // With no layer no timer starts either, and isBlocking() stays false.
    if (!target)
        return;

    _backImage = makeBackImage();
    target->addChild(_backImage);

    _iconMovie = makeIconMovie();
    if (_iconMovie) {
        target->addChild(_iconMovie);
        _iconMovie->play();
        MainJuggler::get().add(_iconMovie);
    }

    // The callback holds a bare this, so the call must not outlive the blocker; destroy() drops it
    // through destroyBlock().
    _timeOut = addDelayedCall(MainJuggler::shared(), TIMEOUT_SECONDS, [this] { destroyBlock(); });
}

void GameBlocker::destroyBlock() {
    _timeOut = destroyOneDCObject(_timeOut);
    if (_backImage) {
        _backImage->removeFromParent();
        _backImage.reset();
    }
    if (_iconMovie) {
        _iconMovie->removeFromParent();
        // Off the clock before dispose(), so the clock never advances a disposed movie.
        MainJuggler::get().remove(_iconMovie.get());
        _iconMovie->dispose();
        _iconMovie.reset();
    }
}

void GameBlocker::destroy() {
    if (isDisposed)
        return;
    destroyBlock();
    View::destroy();
}

}  // namespace project::app
