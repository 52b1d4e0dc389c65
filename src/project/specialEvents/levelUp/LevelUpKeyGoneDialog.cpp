/*
 * Tells the player that the key has vanished, with a looping key and an OK button. The dialog is
 * built in one pass whose order matters: the size first, since positions are taken from it, then
 * the background that carries the parts, and last the fit to the screen and the entrance. The
 * controller hears of it before the entrance starts, which puts the event into its wait for the
 * key's return.
 */
#include "project/specialEvents/levelUp/LevelUpKeyGoneDialog.h"

#include "orrinFramework/display/Free.h"
#include "orrinFramework/display/SmartTextField.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "project/buttons/LargeButton.h"
#include "project/specialEvents/levelUp/LevelUpEventController.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/Movie.h"

namespace project::specialEvents::levelUp {

namespace {
// Places in the panel (design units).
constexpr int TITLE_Y = 48;
constexpr int TEXT_Y = 170;
constexpr int TEXT_WIDTH = 950;
constexpr int TEXT_HEIGHT = 160;
constexpr double TEXT_SIZE = 56;
constexpr double KEY_Y = 560;
constexpr double OK_Y = 870;
constexpr int OK_WIDTH = 470;
}  // namespace

void LevelUpKeyGoneDialog::onResourcesLoaded() {
    LevelUpBaseDialog::onResourcesLoaded();
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createBlackBack();
    createZentropeDialog("bg_dialog_key_found_c1");
    createTitle(getText("level_up_info_disapear_key_title"), TITLE_Y);

    _text = util::TextUtil::newTextWithWordWrap(getText("level_up_pop_up_key_is_not"), TEXT_SIZE,
                                                TEXT_WIDTH, TEXT_HEIGHT, util::TextUtil::WHITE,
                                                "center");
    if (_text) {
        // Placed by its left edge, so half of the spare width goes on each side: (1036 - 950) / 2
        // = 43 design units.
        _text->setPosition((_dWidth - adapt(TEXT_WIDTH)) / 2, adapt(TEXT_Y));
        _panel->addChild(_text);
    }

    _key = util::ImageUtil::createLoopPlayMovie("key_animation", libraryDefault());
    if (_key) {
        _key->setPosition(_dWidth / 2.0, adapt(KEY_Y));
        _panel->addChild(_key);
        orrinFramework::motion::MainJuggler::get().add(_key);
    }

    // Shared by the OK button and the close button. The dialog holds its button, so a strong
    // pointer in the callback would keep both alive.
    const std::weak_ptr<LevelUpKeyGoneDialog> weak = weakSelf<LevelUpKeyGoneDialog>();
    const auto close = [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onClose();
    };
    _okBtn = buttons::LargeButton::create(true, OK_WIDTH,
                                          platform::display::Point{_dWidth / 2.0, adapt(OK_Y)},
                                          getText("ok_txt"), close, true);
    centreButton(*_okBtn, _dWidth / 2.0);
    _panel->addChild(_okBtn);
    createCloseButton(close);

    adaptDialogSize();
    // Told as soon as it shows, whether or not the player closes it.
    if (const auto c = controller())
        c->keyLostInfoShowed();
    // The state is KEY_LOST by now if there is a controller. The manager's ordinary restore step
    // starts from that state alone, so the report above is what lets the key come back.
    tweenDialog();
}

void LevelUpKeyGoneDialog::destroy() {
    if (isDisposed)
        return;
    // The button is destroyed while the panel it sits on still exists; the base class clears up
    // last.
    if (_okBtn) {
        _okBtn->destroy();
        _okBtn.reset();
    }
    _text = orrinFramework::display::free(_text);
    _key = orrinFramework::display::free(_key);
    LevelUpBaseDialog::destroy();
}

}  // namespace project::specialEvents::levelUp
