/*
 * Shows one star picture and, for a won star, a glow behind the sound and the fade. The factory
 * constructs the object, gives it content on the parent and only then starts it, because starting
 * adds pictures to that content and takes a weak pointer from shared_from_this. The end of the
 * glow's first tween leads to the sound and the fade, and destroying takes both pictures out of
 * the juggler.
 */
#include "project/dialog/levelEnd/CompleteStar.h"

#include <numbers>

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"

namespace project::dialog::levelEnd {

using orrinFramework::motion::MainJuggler;
namespace snd = sound::assets;

namespace {
// Returns null when the atlas or the texture is missing, so callers test the result.
std::shared_ptr<platform::display::DisplayObject> picture(const std::string& name) {
    const auto& atlas = app::Application::instance().commonAtlas;
    auto texture = atlas ? atlas->getTexture(name) : nullptr;
    if (!texture)
        return nullptr;
    auto image = platform::display::Image::create(std::move(texture));
    // The pivot moves to the middle so that scaling and turning happen around the picture's
    // centre.
    image->setPivotX(image->width() / 2);
    image->setPivotY(image->height() / 2);
    image->setTouchable(false);
    return image;
}
}  // namespace

std::shared_ptr<CompleteStar> CompleteStar::create(
    int num, platform::display::Point pos, double delay, bool isAchieve,
    const std::shared_ptr<platform::display::DisplayObjectContainer>& parent) {
    auto star = std::make_shared<CompleteStar>(num, delay, isAchieve);
    star->createContent(parent, platform::display::Point{adaptSize(pos.x), adaptSize(pos.y)});
    star->start();
    return star;
}

CompleteStar::CompleteStar(int num, double delay, bool isAchieve)
    : _num(num), _delay(delay), _isAchieve(isAchieve) {}

void CompleteStar::start() {
    constexpr double turn = 2 * std::numbers::pi;
    _star = picture(_isAchieve ? "st_on" : "st_off");
    if (_star)
        content->addChild(_star);
    if (!_isAchieve) {
        if (_star) {
            _star->setAlpha(0);
            MainJuggler::get().tween(_star, GROW_TIME, {{"alpha", 1}});
        }
        return;
    }
    if (_star) {
        _star->setScale(0);
        MainJuggler::get().tween(_star, GROW_TIME,
                                 {{"scaleX", 1}, {"scaleY", 1}, {"rotation", turn}},
                                 {.delay = _delay});
    }
    _glow = picture("st_el2");
    if (!_glow)
        return;
    _glow->setScale(GLOW_SCALE);
    _glow->setAlpha(0);
    content->addChild(_glow);
    // A weak pointer keeps the pending tween from holding the star alive, and the isDisposed test
    // covers a star destroyed while someone still owns it.
    const std::weak_ptr<CompleteStar> weak =
        std::static_pointer_cast<CompleteStar>(shared_from_this());
    // With a delay of 0.5 the glow is full at 1.05 s, shortly before the star stops growing at
    // about 1.17 s.
    MainJuggler::get().tween(_glow, GLOW_TIME, {{"alpha", 1}, {"rotation", -turn}},
                             {.delay = _delay, .onComplete = [weak] {
                                  if (auto self = weak.lock(); self && !self->isDisposed)
                                      self->onGlowShown();
                              }});
}

void CompleteStar::onGlowShown() {
    static constexpr std::string_view sounds[] = {snd::Star1S, snd::Star2S, snd::Star3S};
    // A number outside 0 to 2 has no sound, but the glow still fades.
    if (const auto& s = app().snd; s && _num >= 0 && _num < 3)
        s->playSound(sounds[_num]);
    if (_glow)
        MainJuggler::get().tween(_glow, GLOW_FADE_TIME, {{"alpha", 0}});
}

void CompleteStar::destroy() {
    if (isDisposed)
        return;
    for (const auto& p : {_star, _glow})
        if (p)
            MainJuggler::get().removeTweens(p);
    _star.reset();
    _glow.reset();
    View::destroy();
}

}  // namespace project::dialog::levelEnd
