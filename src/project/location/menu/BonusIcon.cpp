/*
 * Builds a booster's button and count, and runs the arm, pay and refund cycle that subclasses
 * complete through stock(), setStock(), usedCounter() and setArmed(). A tap passes onBtnClick and
 * useBonus and, for boosters that arm, reaches armOrDisarm, which shares the menu's
 * selectedBonusIcon with the other icons. Payment is taken on arming and given back by onUnSelect,
 * while clearArming ends an arming without a refund. The count follows the store's change event
 * from build() until stopListening().
 */
#include "project/location/menu/BonusIcon.h"

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/buttons/BonusButton.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/menu/GameMenu.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/util/ButtonUtil.h"
#include "project/util/TextUtil.h"

namespace project::location::menu {

namespace {
// Gives null when the atlas or the picture is missing, and the callers then leave the picture out.
std::shared_ptr<platform::display::Image> picture(const char* name) {
    const auto& atlas = app::Application::instance().commonAtlas;
    auto texture = atlas ? atlas->getTexture(name) : nullptr;
    return texture ? platform::display::Image::create(std::move(texture)) : nullptr;
}
}  // namespace

BonusIcon::BonusIcon(std::string iconStr, double y, int firstLevel, bool touchable)
    : _iconStr(std::move(iconStr)), _y(y), _touchable(touchable) {
    const auto& data = app::Application::instance().data;
    // Strictly above: with firstLevel 5 the booster opens at level 6. Without a store it stays
    // locked.
    _isAvailable = data && data->levelNum > firstLevel;
}

BonusIcon::~BonusIcon() { stopListening(); }

// Reached from destroy() and again from the destructor; the second call finds both members empty
// and does nothing.
void BonusIcon::stopListening() {
    if (const auto event = _countEvent.lock(); event && _countListener)
        event->removeListener(*_countListener);
    _countEvent.reset();
    _countListener.reset();
}

// Runs from create() and not from the constructor: weak_from_this() needs an owning shared_ptr,
// and changeEvent() must reach the subclass.
void BonusIcon::build() {
    createContent();
    content->setPosition(adaptSize(X), adaptSize(_y));
    std::weak_ptr<abstract::Controller> self = weak_from_this();
    const auto& atlas = app::Application::instance().commonAtlas;
    if (atlas && atlas->hasRegion("bonusBack") && atlas->hasRegion(_iconStr) &&
        atlas->hasRegion("lockedBonus") && atlas->hasRegion("bonusBack2")) {
        // The icon owns the button, so a strong pointer in the callback would keep both alive in a
        // cycle.
        _button = util::ButtonUtil::createBonusButton(
            _iconStr, platform::display::Point{0, 0}, _isAvailable, [self] {
                auto me = std::dynamic_pointer_cast<BonusIcon>(self.lock());
                if (me && !me->isDisposed)
                    me->onBtnClick();
            });
        content->addChild(_button);
    }
    if (_isAvailable) {
        _txt = util::TextUtil::createTxt(136, 32, "+",
                                         util::TextUtil::ZA_DOD_MAIN, 50, "center");
        if (_txt) {
            _txt->setTouchable(false);
            content->addChild(_txt);
        }
    }
    content->setScale(SCALE);
    // The store outlives the icon: the listener holds the icon weakly.
    if (const auto event = changeEvent()) {
        _countEvent = event;
        _countListener = event->addListener([self] {
            if (auto me = std::dynamic_pointer_cast<BonusIcon>(self.lock()))
                me->updateTextField();
        });
    }
    // The text starts as "+", so the present stock is written here without waiting for a change.
    updateTextField();
}

void BonusIcon::updateTextField() {
    if (!_isAvailable || !_txt || isDisposed)
        return;
    const auto count = stock();
    // The top edge is kept across the pivot change: y 40 with pivot 8 means top 32, and a new
    // pivot of 0 puts y at 32.
    const double top = _txt->y() - _txt->pivotY();
    _txt->setText(count > 0 ? std::to_string(count) : "+");
    // Back to full width before aligning, so that a scale left by an earlier, longer text is not
    // carried over.
    _txt->setScaleX(1);
    _txt->alignPivot(platform::display::HAlign::Center, platform::display::VAlign::Top);
    _txt->setPosition(adaptSize(136), top + _txt->pivotY());
    util::TextUtil::updateMaxSize(*_txt, static_cast<int>(COUNT_MAX_WIDTH));
}

std::string BonusIcon::countText() const { return _txt ? _txt->text() : ""; }

void BonusIcon::showShadow() {
    // A shade already shown is kept, so repeated calls do not stack pictures.
    if (_shadow || !content)
        return;
    _shadow = picture("boosterShadow");
    if (!_shadow)
        return;
    _shadow->setTouchable(false);
    content->addChild(_shadow);
}

void BonusIcon::hideShadow() {
    if (!_shadow)
        return;
    _shadow->removeFromParent(true);
    _shadow.reset();
}

void BonusIcon::showSelectedSign() {
    if (_selectedSign || !content)
        return;
    _selectedSign = picture("closeSign2");
    if (_selectedSign) {
        _selectedSign->setTouchable(false);
        _selectedSign->setPosition(adaptSize(104), adaptSize(0));
        content->addChild(_selectedSign);
    }
    // The count gives way even when the sign's picture is missing; hideSelectedSign brings it back
    // in both cases.
    if (_txt)
        _txt->setVisible(false);
}

void BonusIcon::hideSelectedSign() {
    if (_selectedSign) {
        _selectedSign->removeFromParent(true);
        _selectedSign.reset();
    }
    if (_txt)
        _txt->setVisible(true);
}

bool BonusIcon::touchable() const {
    // Asked at each tap, as the pot can start showing after the icon is built. Without a level
    // `_touchable` alone decides.
    const auto* level = GameLocation::instance();
    return _touchable && !(level && level->potStartedShowing);
}

void BonusIcon::playClick() const {
    if (const auto& snd = app::Application::instance().snd)
        snd->playSound(sound::assets::ClickS);
}

void BonusIcon::onBtnClick() {
    if (!touchable())
        return;
    // The click sounds for every honoured tap, even when useBonus arms nothing.
    useBonus();
    playClick();
}

// Arming -----------------------------------------------------------------------------------------
void BonusIcon::setStock(std::int32_t) {}

// Null means the booster keeps no counter; arming and refunding both test for it.
int* BonusIcon::usedCounter() const { return nullptr; }

void BonusIcon::setArmed(bool) {}

std::shared_ptr<BonusIcon> BonusIcon::self() {
    return std::static_pointer_cast<BonusIcon>(shared_from_this());
}

void BonusIcon::closeOwnTip() const {
    auto* level = loc();
    if (level && level->gameMenu && level->gameMenu->closeTip && tipNum() > 0)
        level->gameMenu->closeTip(tipNum());
}

void BonusIcon::clearArming() const {
    auto* level = loc();
    const auto menu = level ? level->gameMenu : nullptr;
    if (!menu)
        return;
    // The sign is hidden before the selection is reset, while the menu still knows which icon
    // carries it.
    if (menu->selectedBonusIcon)
        menu->selectedBonusIcon->hideSelectedSign();
    menu->showBoosterIcons();
    menu->selectedBonusIcon.reset();
}

void BonusIcon::armOrDisarm() {
    auto* level = loc();
    const auto& data = appData();
    const auto menu = level ? level->gameMenu : nullptr;
    if (!level || !data || !menu)
        return;
    const auto me = self();
    // This test comes before the armed check below: an armed icon has its own flag set and could
    // otherwise never be put back. The refund runs first, then hideBoosterIcons sees the selected
    // icon again and clears sign, shades and selection.
    if (menu->selectedBonusIcon == me) {
        onUnSelect();
        menu->hideBoosterIcons(me);
        return;
    }
    if (level->isTakenHammer || level->takenBombNum > 0 || !_isAvailable)
        return;
    closeOwnTip();
    // With a stock of 3 and a counter of 0, arming leaves 2 and 1, and a second tap returns them
    // to 3 and 0.
    if (stock() > 0) {
        menu->hideBoosterIcons(me);
        setArmed(true);
        setStock(stock() - 1);
        if (auto* used = usedCounter())
            ++*used;
        updateTextField();
        // Written at once, before a target is chosen, so the store already holds the payment while
        // the booster is armed.
        data->write();
        return;
    }
    // Reached only with nothing armed and no stock left; the shop opens at this booster's own tab.
    if (level->shopEvent)
        level->shopEvent->dispatch(shopTab());
}

void BonusIcon::onUnSelect() {
    const auto& data = appData();
    if (!data)
        return;
    // Undoes each step of arming; the sign and shades are left to the caller.
    setStock(stock() + 1);
    if (auto* used = usedCounter())
        --*used;
    setArmed(false);
    updateTextField();
    data->write();
}

void BonusIcon::destroy() {
    if (isDisposed)
        return;
    // Listening ends first, so a stock change during the teardown no longer reaches the icon.
    stopListening();
    if (_button) {
        _button->removeFromParent();
        _button->destroy();
        _button.reset();
    }
    View::destroy();
}

}  // namespace project::location::menu
