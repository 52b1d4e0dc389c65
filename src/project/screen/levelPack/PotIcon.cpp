/*
 * Builds the pot icon from the booster count and rebuilds it when the pot is cleared or the
 * language changes. The pig, plate and counter are made first, since the touch button takes its
 * size from them. A refresh replaces those three, keeps the button and centres the container
 * again. Touches go through the button to the pot dialog, while freezing acts on the container's
 * tween in the level map on screen.
 */
#include "project/screen/levelPack/PotIcon.h"

#include <string>

#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/buttons/TouchButton.h"
#include "project/data/AppData.h"
#include "project/localization/Language.h"
#include "project/preloader/ResourceManager.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/specialEvents/pot/PotConfig.h"
#include "project/specialEvents/pot/PotManager.h"
#include "project/util/ImageUtil.h"
#include "project/util/MovieUtils.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/StaticMovie.h"

namespace project::screen::levelPack {

using specialEvents::pot::PotConfig;
using specialEvents::pot::PotManager;

namespace {
// Red 151, green 148, blue 154.
constexpr std::uint32_t PIG_GREY = (151u << 16) | (148u << 8) | 154u;

// Null when another screen is showing or the map is already disposed, so callers must check the
// result.
std::shared_ptr<LevelPack> currentMap() {
    const auto& screens = app::Application::instance().screenManager;
    auto map = screens ? std::dynamic_pointer_cast<LevelPack>(screens->currentScreen) : nullptr;
    return map && !map->isDisposed ? map : nullptr;
}
}  // namespace

std::shared_ptr<PotIcon> PotIcon::create() {
    auto icon = std::make_shared<PotIcon>();
    icon->build();
    return icon;
}

PotIcon::~PotIcon() {
    if (PotManager::boostersInPotClearedEvent)
        PotManager::boostersInPotClearedEvent->removeListener(this, &PotIcon::refresh);
}

void PotIcon::build() {
    createContent();
    createContentParts();
    // The pot event must exist before an icon is built, whereas the language event is optional.
    PotManager::boostersInPotClearedEvent->addListener(this, &PotIcon::refresh);
    if (const auto& data = appData(); data && data->languageIsChangedEvent)
        data->languageIsChangedEvent->addListener(this, &PotIcon::refresh);
    // The button keeps the size of the icon as first made; it is always the topmost child.
    const auto bounds = content->getBounds(content.get());
    // The button's callback holds the icon weakly. A strong pointer would form a cycle, icon to
    // button to callback to icon, and neither would be freed.
    const std::weak_ptr<PotIcon> weak =
        std::static_pointer_cast<PotIcon>(abstract::Controller::shared_from_this());
    _button = buttons::TouchButton::create("blackBack", "", std::nullopt, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onTouched();
    });
    // The button sits at the container's origin, so its size has to reach the far edge of the
    // parts: x 10 and width 190 need a button 200 wide.
    _button->setWidth(bounds.x + bounds.width);
    _button->setHeight(bounds.y + bounds.height);
    _button->setAlpha(0);
    content->addChild(_button);
    centreOrigin();
}

void PotIcon::createContentParts() {
    // The count alone picks the look: below the middle mark the pig is grey, from there on
    // coloured, and from the maximum on the plate and text change too.
    const std::int32_t count = PotManager::totalBoostersWonCount();
    _greyed = count < PotConfig::MIDDLE_BOOSTERS_IN_POT;
    const bool full = count >= PotConfig::MAX_BOOSTERS_IN_POT;
    // Each picture is skipped when its atlas, library or texture is not there; the counter is made
    // in any case.
    const auto atlas = buttons::TouchButton::levelMapAtlas();
    if (atlas && atlas->getTexture("icon_piggy_event_color")) {
        _pig = util::ImageUtil::createImage(atlas, "icon_piggy_event_color");
        _pig->setTouchable(false);
        if (_greyed) {
            auto filter = platform::display::ColorMatrixFilter::create();
            filter->adjustBrightness(0.3);
            filter->tint(PIG_GREY, 1.0);
            filter->adjustContrast(1.2);
            _pig->setFilter(filter);
        }
        content->addChildAt(_pig, 0);
    }
    _plateName = full ? "icon_counter4" : "icon_counter3";
    const auto& rm = app().resourceManager;
    const auto lib = rm ? rm->levelMapAnimationLib : nullptr;
    if (lib && lib->containsStaticMovie(_plateName)) {
        _plate = util::MovieUtils::createStaticMovie(_plateName, lib, 34, 208);
        // The parts stack as pig, plate, counter. The index is clamped because a skipped part
        // leaves fewer children than the fixed place expects.
        content->addChildAt(_plate, std::min(1, content->numChildren()));
    }
    const std::string text =
        full ? localization::Language::getText("full_word") : std::to_string(count);
    _counter = util::TextUtil::createTxt(full ? 150 : 180, 226, text, util::TextUtil::ZA_DOD_MAIN,
                                         56, "center", util::TextUtil::WHITE, full ? 188 : 100);
    _counter->setTouchable(false);
    content->addChildAt(_counter, std::min(2, content->numChildren()));
}

// Each pointer is reset once its part is disposed, so a second call finds nothing to do. Both
// refresh and destroy rely on this.
void PotIcon::freeContentParts() {
    if (_pig) {
        _pig->setFilter(nullptr);
        _pig->removeFromParent();
        _pig->dispose();
        _pig.reset();
    }
    if (_plate) {
        _plate->removeFromParent();
        _plate->dispose();
        _plate.reset();
    }
    if (_counter) {
        _counter->removeFromParent();
        _counter->dispose();
        _counter.reset();
    }
}

void PotIcon::refresh() {
    if (isDisposed || !content)
        return;
    freeContentParts();
    createContentParts();
    // The new parts go in at fixed low indexes beside the surviving button. If the pig was
    // skipped, the plate lands above the button, so the button is moved back to the top to cover
    // everything.
    if (_button)
        content->setChildIndex(_button.get(), content->numChildren() - 1);
    centreOrigin();
}

void PotIcon::centreOrigin() {
    // The pivot is read in the container's own space, so a second centring keeps the place.
    const double x = content->x() - content->pivotX();
    const double y = content->y() - content->pivotY();
    const auto b = content->getBounds(content.get());
    // Moving the pivot alone would shift the picture, so the position moves by the same amount. At
    // x 300 with contents 0 to 200 wide, the pivot becomes 100 and x 400; a second call works back
    // to 300 and ends at 400 again.
    content->setPivotX(b.x + b.width / 2);
    content->setPivotY(b.y + b.height / 2);
    content->setPosition(x + content->pivotX(), y + content->pivotY());
}

void PotIcon::setY(std::int32_t y) {
    if (content)
        content->setY(y);
}

void PotIcon::onTouched() {
    if (const auto& sounds = app().snd)
        sounds->playSound(sound::assets::ClickS);
    PotManager::openPotDialog();
}

// Does nothing unless a live level map is the current screen, because the map owns the tween.
void PotIcon::freeze() {
    if (auto map = currentMap(); map && content)
        map->untweenLive(content.get());
}

void PotIcon::unfreeze() {
    if (auto map = currentMap(); map && content)
        map->tweenLive(content);
}

// Later calls return at once. The parts, the button and the listeners go before the base class
// tears down the view.
void PotIcon::destroy() {
    if (isDisposed)
        return;
    freeContentParts();
    if (_button) {
        _button->destroy();
        _button.reset();
    }
    PotManager::boostersInPotClearedEvent->removeListener(this, &PotIcon::refresh);
    if (const auto& data = appData(); data && data->languageIsChangedEvent)
        data->languageIsChangedEvent->removeListener(this, &PotIcon::refresh);
    View::destroy();
}

}  // namespace project::screen::levelPack
