/*
 * Covers the stage with a grid of tiles, has the old screen destroyed behind it, and uncovers the
 * stage again. create() builds the grid and starts the closing wave, whose last tile leads to
 * onClosed() and changeEvent. The gate then stays shut until resume() is called from outside,
 * which runs a second wave that shrinks the tiles and ends in onOpened(). The running tweens are
 * held by MainJuggler, so destroy() takes them off there before it lets the tiles go.
 */
#include "project/screen/Gate.h"

#include <cmath>
#include <numbers>

#include "Main.h"
#include "orrinFramework/display/Free.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/AppLayers.h"
#include "project/app/AppLooper.h"
#include "project/app/Application.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::screen {

using orrinFramework::motion::MainJuggler;
namespace snd = project::sound::assets;

namespace {
void play(std::string_view asset) {
    if (const auto& sounds = project::app::Application::instance().snd)
        sounds->playSound(asset);
}
}  // namespace

// build() runs after make_shared because runWave() calls shared_from_this(), which throws while no
// shared_ptr owns the gate yet, as in a constructor.
std::shared_ptr<Gate> Gate::create() {
    auto gate = std::make_shared<Gate>();
    gate->build();
    return gate;
}

Gate::Gate() = default;
Gate::~Gate() = default;

// The last tile starts (r - 1) + (c - 1) steps after the first, then runs its own time: 4 rows by
// 7 columns give (3 + 6) * 0.02 + 0.3 = 0.48. Without tiles both counts are raised to 1, leaving
// 0.3, the delay runWave() uses in that case.
double Gate::waveDuration() const {
    const int r = std::max(rows(), 1), c = std::max(columns(), 1);
    return ((r - 1) + (c - 1)) * WAVE_STEP + TILE_TIME * TIME;
}

void Gate::build() {
    auto layers = appLayers();
    createContent(layers ? layers->gate : nullptr);

    const double stageW = Main::stageWidth, stageH = Main::stageHeight;
    if (const auto& atlas = app().commonAtlas)
        if (auto texture = atlas->getTexture("gateBack")) {
            _back = platform::display::Image::create(std::move(texture));
            _back->setWidth(stageW);
            _back->setHeight(stageH);
            _back->setAlpha(0);  // touchable: it swallows every touch while the gate shows
            content->addChild(_back);
            MainJuggler::get().tween(_back, 0.5 * TIME, {{"alpha", 1}});
        }

    _hexContainer = platform::display::Sprite::create();
    _hexContainer->setTouchable(false);
    content->addChild(_hexContainer);

    play(snd::GateBeginS);
    const double step = adaptSize(COLUMN_STEP);
    const int columns = static_cast<int>(std::ceil(stageW / step)) + 1;
    const int rows = static_cast<int>(std::ceil(stageH / adaptSize(ROW_GUIDE))) + 1;
    const auto& library = app().gameLib;
    auto make = [&]() -> std::shared_ptr<platform::display::DisplayObject> {
        if (!library || !library->containsStaticMovie("gateElement1"))
            return nullptr;
        return library->createDisplayObject("gateElement1");
    };
    // One throwaway element gives the tile size. If there is none, _elements stays empty and the
    // gate closes and opens on a timer alone.
    if (auto probe = make()) {
        const double w = std::trunc(probe->width());
        const double h = std::trunc(probe->height());
        probe->dispose();
        _elements.assign(rows, {});
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                auto tile = make();
                tile->setTouchable(false);
                tile->alignPivot();
                tile->setScale(TILE_START_SCALE);
                tile->setX(c * step);
                // Even columns sit half a tile higher, so neighbouring columns are staggered: in
                // row 0, column 0 lies at -h / 2 and column 1 at 0.
                tile->setY(r * h - (c % 2 == 0 ? h / 2 : 0));
                _hexContainer->addChild(tile);
                _elements[r].push_back(std::move(tile));
            }
        // The container is measured while the tiles still have their start scale. The loop below
        // shrinks them to 0 only afterwards, since zero-scaled tiles would give no useful size to
        // centre by.
        _hexContainer->setX((stageW - _hexContainer->width() + 2 * w) / 2);
        _hexContainer->setY((stageH - _hexContainer->height() + 1.5 * h) / 2);
        for (const auto& row : _elements)
            for (const auto& tile : row)
                tile->setScale(0);
    }
    runWave(true);
}

void Gate::runWave(bool closing) {
    // The callback holds the gate weakly, so a pending tween does not keep it alive. The locked
    // pointer then does, until onClosed() or onOpened() returns, even if a listener lets go of the
    // gate.
    const std::weak_ptr<Gate> weak = std::static_pointer_cast<Gate>(shared_from_this());
    auto finish = [weak, closing] {
        auto self = weak.lock();
        if (!self || self->isDisposed)
            return;
        closing ? self->onClosed() : self->onOpened();
    };
    const double time = TILE_TIME * TIME;
    const double rotation = closing ? TILE_TURN_DEGREES * std::numbers::pi / 180 : 0;
    const double scale = closing ? 1 : 0;
    if (_elements.empty()) {
        MainJuggler::get().delayCall(finish, time, 1, this);
        return;
    }
    const std::size_t lastRow = _elements.size() - 1;
    for (std::size_t r = 0; r < _elements.size(); ++r)
        for (std::size_t c = 0; c < _elements[r].size(); ++c) {
            // The bottom-right tile has the largest r + c and so the longest delay. As each tile
            // takes the same time, its end is the end of the wave.
            const bool last = r == lastRow && c + 1 == _elements[r].size();
            platform::tween::TweenOptions options{.delay = static_cast<double>(r + c) * WAVE_STEP};
            if (last)
                options.onComplete = finish;
            MainJuggler::get().tween(_elements[r][c], time,
                                     {{"rotation", rotation}, {"scaleX", scale}, {"scaleY", scale}},
                                     options);
        }
}

void Gate::onClosed() {
    if (_closed)
        return;
    _closed = true;
    _loadingWordContainer = platform::display::Sprite::create();
    _loadingWordContainer->setTouchable(false);
    _loadingWordContainer->setPosition(Main::stageWidth / 2, Main::stageHeight / 2);
    const std::string word = getText("loading");
    using util::TextUtil;
    if (auto shadow =
            TextUtil::createTxt(0, 10, word, TextUtil::ZA_DOD_MAIN, 120, "center", 0x0064B3))
        _loadingWordContainer->addChild(shadow);
    if (auto text =
            TextUtil::createTxt(0, 0, word, TextUtil::ZA_DOD_MAIN, 120, "center", TextUtil::WHITE))
        _loadingWordContainer->addChild(text);
    _loadingWordContainer->setAlpha(0);
    content->addChild(_loadingWordContainer);
    MainJuggler::get().tween(_loadingWordContainer, 0.1 * TIME, {{"alpha", 1}});

    // The old screen goes before changeEvent is raised, so listeners run with it already torn
    // down. The caption exists by then too, ready for a listener that calls resume() straight
    // away.
    if (const auto& looper = app().looper)
        looper->destroyCurrentScreen();
    changeEvent->dispatch();
}

void Gate::resume() {
    if (isDisposed || _opening)
        return;
    _opening = true;
    play(snd::GateEndS);
    if (_back) {
        // The fade-in takes 0.5 seconds and a small grid closes sooner (0.3 without tiles), so it
        // may still be running and would pull alpha the other way.
        MainJuggler::get().removeTweens(_back);
        MainJuggler::get().tween(_back, 0.2, {{"alpha", 0}});
    }
    if (_loadingWordContainer) {
        MainJuggler::get().removeTweens(_loadingWordContainer);
        MainJuggler::get().tween(_loadingWordContainer, 0.1 * TIME, {{"alpha", 0}});
    }
    runWave(false);
}

void Gate::onOpened() {
    // isDestroyStarted() turns true only after the listeners have run, unless one of them calls
    // destroy().
    destroyEvent->dispatch();
    _startDestroy = true;
}

void Gate::destroy() {
    if (isDisposed)
        return;
    _startDestroy = true;
    auto& juggler = MainJuggler::get();
    juggler.removeDelayedCalls(this);
    if (_back) {
        juggler.removeTweens(_back);
        _back->removeFromParent();
    }
    if (_loadingWordContainer)
        juggler.removeTweens(_loadingWordContainer);
    for (auto& row : _elements)
        for (auto& tile : row) {
            juggler.removeTweens(tile);
            tile = orrinFramework::display::free(tile);
        }
    _elements.clear();
    changeEvent->destroy();
    destroyEvent->destroy();
    View::destroy();
}

}  // namespace project::screen
