#include "project/screen/levelPack/LevelPackAnimations.h"

#include "Main.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/preloader/ResourceManager.h"
#include "project/util/MovieUtils.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/StaticMovie.h"

namespace project::screen::levelPack {

namespace {
// A screen taller than any map can make the moving loops spin forever; they stop well after
// any real need.
constexpr int MAX_MOVES = 10000;
}  // namespace

std::shared_ptr<LevelPackAnimations> LevelPackAnimations::create(
    std::shared_ptr<platform::display::TextureAtlas> atlas,
    std::shared_ptr<platform::display::DisplayObject> screenSpace) {
    auto a = std::make_shared<LevelPackAnimations>();
    a->_atlas = std::move(atlas);
    a->_screenSpace = screenSpace;
    a->build();
    return a;
}

void LevelPackAnimations::build() {
    createContent();
    if (_atlas)
        if (auto texture = _atlas->getTexture("bg_gradient")) {
            for (auto* back : {&_lowerBack, &_upperBack}) {
                *back = platform::display::Image::create(texture);
                (*back)->setWidth(Main::stageWidth);
                (*back)->setHeight(adaptSize(BACK_HEIGHT));
                (*back)->setTouchable(false);
                content->addChild(*back);
            }
            _lowerBack->setY(adaptSize(BASE_Y + 10000));
            _upperBack->setY(_lowerBack->y() - _lowerBack->height());
        }
    const auto& rm = app().resourceManager;
    const auto lib = rm ? rm->levelMapAnimationLib : nullptr;
    if (lib && lib->containsStaticMovie("snow_ground")) {
        auto ground = util::MovieUtils::createStaticMovie("snow_ground", lib, 0, BASE_Y + 106);
        ground->setWidth(Main::stageWidth);
        ground->setTouchable(false);
        content->addChild(ground);
        _ground = ground;
    }
}

bool LevelPackAnimations::isOnScreen(const platform::display::DisplayObject& piece) const {
    const auto space = _screenSpace.lock();
    const auto r = piece.getBounds(space.get());
    return r.y + r.height > 0 && r.y < Main::stageHeight;
}

double LevelPackAnimations::screenMiddleOf(const platform::display::DisplayObject& piece) const {
    const auto space = _screenSpace.lock();
    const auto r = piece.getBounds(space.get());
    return r.y + r.height / 2;
}

void LevelPackAnimations::update(double scrollPosition) {
    const auto position = static_cast<std::int32_t>(scrollPosition);
    const std::int32_t direction = position - _yPosPrevious;
    updateBack(direction);
    updateEffects(direction);
    _yPosPrevious = position;
}

void LevelPackAnimations::updateBack(std::int32_t direction, bool forceUpdate) {
    if (!_lowerBack || !_upperBack || isDisposed)
        return;
    const bool both = forceUpdate && direction == 0;
    const double middle = Main::stageHeight / 2;
    const double h = _lowerBack->height();
    const auto restack = [this, h] { _upperBack->setY(_lowerBack->y() - h); };
    if (direction < 0 || both)
        for (int i = 0;
             i < MAX_MOVES && !isOnScreen(*_lowerBack) && screenMiddleOf(*_lowerBack) > middle;
             ++i) {
            _lowerBack->setY(_lowerBack->y() - h);
            restack();
        }
    if (direction > 0 || both)
        for (int i = 0;
             i < MAX_MOVES && !isOnScreen(*_upperBack) && screenMiddleOf(*_upperBack) < middle;
             ++i) {
            _lowerBack->setY(_lowerBack->y() + h);
            restack();
        }
}

void LevelPackAnimations::updateEffects(std::int32_t) {}

void LevelPackAnimations::firstUpdateBuildings() {}

void LevelPackAnimations::destroy() {
    if (isDisposed)
        return;
    for (auto* piece : {&_lowerBack, &_upperBack}) {
        if (*piece) {
            (*piece)->removeFromParent();
            (*piece)->dispose();
        }
        piece->reset();
    }
    if (_ground) {
        _ground->removeFromParent();
        _ground->dispose();
    }
    _ground.reset();
    View::destroy();
}

}  // namespace project::screen::levelPack
