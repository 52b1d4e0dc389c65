/*
 * Shows a tip, animates it and takes it down again. show() stops the countdown and calls the
 * virtual showTip(), whose base version makes the overlay and the banner; derived tips then add
 * rectangles, arrows or a button. Closing goes through destroyTip(), which starts the exit tweens,
 * then onDestroyTip(), which restarts the countdown, and destroy(), which frees the parts. The
 * steps share the level's clock: without one, the entry tweens are skipped and closing finishes at
 * once. A tip must be owned by a shared_ptr before show(), because the button and the slide-out
 * take references to it.
 */
#include "project/location/tips/Tip.h"

#include <algorithm>

#include "Main.h"
#include "orrinFramework/display/SmartTextField.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Transitions.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/menu/StarProgress.h"
#include "project/location/tips/TipManager.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/MovieFactory.h"
#include "zentrope/display/StaticMovie.h"

namespace project::location::tips {

using platform::display::DisplayObject;
using platform::display::Image;
using platform::display::Sprite;
using platform::tween::Transitions;
namespace snd = project::sound::assets;

namespace {
void playSound(std::string_view name) {
    if (const auto& sounds = app::Application::instance().snd)
        sounds->playSound(name);
}
void removeFromParent(const std::shared_ptr<DisplayObject>& object) {
    if (object)
        object->removeFromParent();
}
}  // namespace

Tip::~Tip() = default;

std::weak_ptr<Tip> Tip::weakSelf() {
    return std::static_pointer_cast<Tip>(shared_from_this());
}

// Null when there is no level, so callers test the result before they tween.
std::shared_ptr<platform::tween::Juggler> Tip::levelClock() const {
    auto* level = loc();
    return level ? level->levelClock : nullptr;
}

void Tip::setCountdownActive(bool active) {
    if (auto* level = loc(); level && level->starProgress)
        level->starProgress->isActive = active;
}

// 1. Life ----------------------------------------------------------------------------------------
void Tip::show() {
    // Runs ahead of everything else, so a tip that pauses the level has done so before its parts
    // are built.
    beforeShow();
    setCountdownActive(false);
    showTip();
    playSound(snd::DialogAppearingS);
    afterShow();
}

void Tip::destroy() {
    if (isDisposed)
        return;
    // A level being torn down drops its whole clock itself.
    const auto* level = loc();
    // Stays null for a level under destruction, which skips the tween removal below but still
    // detaches the parts.
    auto clock = level && !level->isDestroying ? levelClock() : nullptr;
    if (clock) {
        // The arrows' swing repeats without end, so it has to be removed here. Removing the
        // banner's tweens also drops a slide-out in progress, and its onComplete with it.
        for (const auto& o : {std::static_pointer_cast<DisplayObject>(_blackContainer),
                              std::static_pointer_cast<DisplayObject>(_descriptionPanel),
                              std::static_pointer_cast<DisplayObject>(_arrows),
                              std::static_pointer_cast<DisplayObject>(_arrow1),
                              std::static_pointer_cast<DisplayObject>(_arrow2),
                              std::static_pointer_cast<DisplayObject>(_okBtn)})
            if (o)
                clock->removeTweens(o.get());
    }
    removeFromParent(_blackContainer);
    removeFromParent(_descriptionPanel);
    // Takes both arrow pictures along, since they are its children.
    removeFromParent(_arrows);
    if (_okBtn) {
        _okBtn->removeListener();
        removeFromParent(_okBtn);
    }
    _blackContainer.reset();
    _descriptionPanel.reset();
    _arrows.reset();
    _arrow1.reset();
    _arrow2.reset();
    _okBtn.reset();
    DisposableController::destroy();
}

// 2. Building blocks -----------------------------------------------------------------------------
void Tip::showTip() {
    createBlackContainer();
    createDescription();
}

void Tip::createBlackContainer() {
    // Right above the tile layer: the dark pictures drawn among the tiles, in one batch with
    // them, would not show.
    auto l = layers();
    createBlackContainerOn(l ? l->effect : nullptr);
}

// With a null layer the sprite is still made but has no parent, so later createBlackImage calls
// can add to it.
void Tip::createBlackContainerOn(
    const std::shared_ptr<platform::display::DisplayObjectContainer>& layer) {
    _blackContainer = Sprite::create();
    // Starts transparent; the tween fades the whole container, and the pictures inside keep their
    // own alpha.
    _blackContainer->setAlpha(0);
    if (layer)
        layer->addChild(_blackContainer);
    if (auto clock = levelClock())
        clock->tween(_blackContainer, SHOWING_TIME, {{"alpha", 1}}, {.delay = SHOWING_DELAY});
}

std::shared_ptr<Image> Tip::createBlackImage(double x, double y, double width, double height,
                                             bool visible) {
    const auto atlas = commonAtlas();
    // Without an overlay or the texture there is no rectangle; the tips ignore the null result and
    // go on building.
    if (!_blackContainer || !atlas || !atlas->getTexture("blackBack"))
        return nullptr;
    auto image = util::ImageUtil::createImage(atlas, "blackBack", 0, 0, 1, 1, 0, true);
    image->setX(x);
    image->setY(y);
    // A window that reaches past the stage edge gives a negative band size, for example a box at x
    // -10 gives a left band of width -10, which becomes 0.
    image->setWidth(std::max(0.0, width));
    image->setHeight(std::max(0.0, height));
    if (!visible)
        image->setAlpha(0);
    _blackContainer->addChild(image);
    return image;
}

// With blocks of 50, the cells (5, 3, 1, 2) become a picture at 250, 150 that is 50 wide and 100
// high.
void Tip::createBoardRect(double column, double row, double width, double height, bool visible) {
    const double b = blockSize();
    createBlackImage(column * b, row * b, width * b, height * b, visible);
}

// The bands meet without overlapping. On a stage of 800 by 600 with a box at 300, 200 of size 100
// by 50, the top band is 200 high, the left one 300 wide, the right one starts at 400 and is 400
// wide, and the bottom one starts at 250 and is 350 high. A box of zeros leaves no window: the
// bottom band then covers the whole stage.
void Tip::createRectsAround(const platform::display::Rectangle& box) {
    const double width = Main::stageWidth;
    const double height = Main::stageHeight;
    const double right = box.x + box.width;
    const double bottom = box.y + box.height;
    createBlackImage(0, 0, width, box.y);
    createBlackImage(0, box.y, box.x, box.height);
    createBlackImage(right, box.y, width - right, box.height);
    createBlackImage(0, bottom, width, height - bottom);
}

platform::display::Rectangle Tip::iconBox(const std::shared_ptr<abstract::View>& icon) const {
    auto l = layers();
    if (!icon || !icon->content || !l)
        return {};
    // Measured in the game-menu layer's space, the one in which the menu tips place their overlay
    // rectangles.
    return icon->content->getBounds(l->gameMenu.get());
}

// Lays the banner out around the panel's origin, so that moving the panel to the stage's middle
// centres it. The text is measured first, because the ends and the middle piece take their sizes
// from it.
void Tip::createDescription() {
    auto l = layers();
    const auto atlas = commonAtlas();
    _descriptionPanel = Sprite::create();
    // One line when it fits between the banner's ends on the stage, else wrapped into two.
    const std::string caption = getText(_tipText1);
    std::shared_ptr<DisplayObject> text =
        util::TextUtil::createTxt(0, 0, caption, util::TextUtil::ZA_DOD_MAIN, 72, "center");
    const double room = Main::stageWidth - adaptSize(2 * (60 + 80 + 40));
    if (text && text->width() > room) {
        auto wrapped = util::TextUtil::newTextWithWordWrap(
            caption, 72, static_cast<int>(deAdaptsize(room)), 190, util::TextUtil::WHITE, "center");
        // The wrapped field is moved left by half its width to centre it on the panel's origin.
        wrapped->setX(-wrapped->width() / 2);
        text = wrapped;
    }
    const double textWidth = text ? text->width() : 0;
    const double textHeight = text ? text->height() : 0;
    // The ends: the game library's picture, else the common atlas's.
    const auto end = [&]() -> std::shared_ptr<DisplayObject> {
        if (const auto& lib = app().gameLib) {
            try {
                return zentrope::display::MovieFactory::createStaticMovie("tipPart1", lib);
            } catch (const std::exception&) {
            }
        }
        if (atlas && atlas->getTexture("tipPart1"))
            return util::ImageUtil::createImage(atlas, "tipPart1");
        return nullptr;
    };
    auto left = end();
    auto right = end();
    const double reach = adaptSize(60);
    const double endWidth = left ? left->width() : 0;
    // At least as high as the end picture, and higher when the text with its margin needs it, as a
    // wrapped caption may.
    const double height = std::max(left ? left->height() : 0.0, textHeight + adaptSize(30));
    for (const auto& piece : {left, right})
        if (piece)
            piece->setHeight(height);
    // The middle piece fills the gap between the inner edges of the ends. With a text 400 wide, a
    // reach of 60 and ends 80 wide, it runs from -180 to 180, while the ends start at -260 and
    // 260.
    const double innerLeft = -textWidth / 2 - reach + endWidth;
    const double innerRight = textWidth / 2 + reach - endWidth;
    if (atlas && atlas->getTexture("tipPart2")) {
        auto middle = util::ImageUtil::createImage(atlas, "tipPart2");
        middle->setX(innerLeft);
        middle->setY(-height / 2);
        middle->setWidth(std::max(0.0, innerRight - innerLeft));
        middle->setHeight(height);
        // Added before the ends and the text, so it is drawn beneath them.
        _descriptionPanel->addChild(middle);
    }
    if (left && right) {
        left->setX(-textWidth / 2 - reach);
        left->setY(-height / 2);
        _descriptionPanel->addChild(left);
        // The right end is the left one mirrored.
        right->setScaleX(-1);
        // The negative scale makes the picture extend leftwards from its x, so x is the banner's
        // outer right edge.
        right->setX(textWidth / 2 + reach);
        right->setY(-height / 2);
        _descriptionPanel->addChild(right);
    }
    if (text) {
        text->setY(-textHeight / 2);
        _descriptionPanel->addChild(text);
    }
    _panelHeight = std::max(height, textHeight);
    // A label only: touches pass through to the board below.
    _descriptionPanel->setTouchable(false);
    _descriptionPanel->setX(Main::stageWidth / 2.0);
    // The panel is centred on its y, so its lower edge starts at the top of the stage: a height of
    // 120 gives y -60 and an edge at 0.
    _descriptionPanel->setY(-_panelHeight / 2);
    if (l)
        l->gameMenu->addChild(_descriptionPanel);
    if (auto clock = levelClock())
        clock->tween(
            _descriptionPanel, SHOWING_TIME, {{"y", adaptSize(340)}},
            {.transition = std::string(Transitions::EASE_OUT_BACK), .delay = SHOWING_DELAY});
}

// The container carries the position, the turn and the growth, while the arrows swing along its
// local x axis. Turning the container by 90 degrees therefore makes the same swing vertical.
void Tip::createArrows(double column, double row, double rot) {
    auto l = layers();
    const auto atlas = commonAtlas();
    if (!l || !atlas || !atlas->getTexture("tipArrow"))
        return;
    const double b = blockSize();
    _arrows = Sprite::create();
    _arrows->setX(column * b);
    _arrows->setY(row * b);
    _arrows->setRotation(rot * 3.14159265358979323846 / 180.0);
    _arrows->setScale(0);
    _arrow1 = util::ImageUtil::createImage(atlas, "tipArrow");
    // Centres the pivot, so that the half turn given to the second arrow spins it in place.
    _arrow1->alignPivot();
    _arrow1->setX(adaptSize(-28));
    _arrow1->setY(adaptSize(-80));
    _arrow2 = util::ImageUtil::createImage(atlas, "tipArrow");
    _arrow2->alignPivot();
    _arrow2->setX(adaptSize(28));
    _arrow2->setY(adaptSize(80));
    _arrow2->setRotation(3.14159265358979323846);
    _arrows->addChild(_arrow1);
    _arrows->addChild(_arrow2);
    l->tile->addChild(_arrows);
    if (auto clock = levelClock())
        clock->tween(_arrows, SHOWING_TIME, {{"scale", blockScale()}},
                     {.transition = std::string(Transitions::EASE_OUT_BACK)});
    // The two arrows move apart and come back, the first towards negative x and the second towards
    // positive x.
    swing(_arrow1, adaptSize(-28), adaptSize(-56));
    swing(_arrow2, adaptSize(28), adaptSize(56));
}

void Tip::swing(const std::shared_ptr<Image>& arrow, double from, double to) {
    auto clock = levelClock();
    if (!clock || !arrow)
        return;
    arrow->setX(from);
    // Out and back, each leg one loop time, for as long as the tip shows.
    clock->tween(arrow, LOOP_TIME, {{"x", to}}, {.repeatCount = 0, .reverse = true});
}

void Tip::createOkButton() {
    auto l = layers();
    if (!l)
        return;
    // The tip owns the button and the button keeps this callback, so a strong reference here would
    // form a cycle and neither would be freed.
    const std::weak_ptr<Tip> weak = weakSelf();
    _okBtn = buttons::LargeButton::create(
        true, 400, platform::display::Point{Main::stageWidth / 2.0, 0}, getText("ok_txt"), [weak] {
            // The locked pointer keeps the tip alive through the handler, even when the manager
            // lets go of it.
            auto self = weak.lock();
            if (!self || self->isDisposed || self->_closing)
                return;
            playSound(snd::ClickS);
            self->onOkTap();
            auto* level = GameLocation::instance();
            // The current tip closes through the manager so that the manager forgets it too;
            // another tip closes itself.
            if (level && level->tipManager && level->tipManager->currentTip == self)
                level->tipManager->destroyCurrentTip();
            else
                self->destroyTip();
        });
    _okBtn->setX(Main::stageWidth / 2.0);
    _okBtn->setY(-_okBtn->height() / 2);
    l->gameMenu->addChild(_okBtn);
    if (auto clock = levelClock())
        clock->tween(
            _okBtn, SHOWING_TIME, {{"y", adaptSize(532)}},
            {.transition = std::string(Transitions::EASE_OUT_BACK), .delay = SHOWING_DELAY});
}

// The flag has to be a reference into the store itself, since write() is given nothing else to
// save.
void Tip::setFlag(bool& flag) {
    flag = true;
    if (const auto& data = appData())
        data->write();
}

// 3. Closing -------------------------------------------------------------------------------------
void Tip::destroyTip() {
    if (_closing || isDisposed)
        return;
    // Set before any tween starts, so a second call or a late tap on the button returns early.
    _closing = true;
    playSound(snd::DialogDisappearingS);
    auto clock = levelClock();
    if (_okBtn) {
        _okBtn->removeListener();
        if (clock) {
            // The entry tween may still be waiting or running and would pull the button back
            // towards its shown place.
            clock->removeTweens(_okBtn.get());
            clock->tween(_okBtn, SHOWING_TIME, {{"y", -_okBtn->height()}},
                         {.transition = std::string(Transitions::EASE_IN_BACK)});
        }
    }
    if (!clock) {
        onDestroyTip();
        return;
    }
    if (_blackContainer) {
        // An entry fade still in its delay would otherwise bring the overlay back while it fades
        // out.
        clock->removeTweens(_blackContainer.get());
        clock->tween(_blackContainer, SHOWING_TIME, {{"alpha", 0}});
    }
    if (_arrows) {
        clock->removeTweens(_arrows.get());
        clock->tween(_arrows, SHOWING_TIME, {{"scale", 0}},
                     {.transition = std::string(Transitions::EASE_IN_BACK)});
    }
    // The overlay no longer blocks the board while it fades.
    if (_blackContainer)
        _blackContainer->setTouchable(false);
    if (_descriptionPanel) {
        clock->removeTweens(_descriptionPanel.get());
        // The manager forgets a closed tip at once: the slide-out keeps it until its end (or
        // until the level's clock is dropped with the level).
        auto self = std::static_pointer_cast<Tip>(shared_from_this());
        // The exit tweens share one duration and have no delay, so the end of this one stands for
        // the end of them all. The captured pointer is released with the tween.
        clock->tween(_descriptionPanel, SHOWING_TIME, {{"y", -_panelHeight}},
                     {.onComplete = [self] {
                         if (!self->isDisposed)
                             self->onDestroyTip();
                     }});
    } else {
        onDestroyTip();
    }
}

void Tip::onDestroyTip() {
    setCountdownActive(true);
    // Nothing of a closed tip stays: its parts leave their layers and the tip ends.
    destroy();
}

}  // namespace project::location::tips
