/*
 * Shows the pot's contents with a progress bar and sells them through the purchase manager.
 * build() takes the total once and derives from it the state and the lock, which choose the
 * background, the text and the buy button's look and behaviour. A tap on the button blocks further
 * purchases until a message has appeared or the purchase has succeeded; success arrives through a
 * static event of PotManager and closes the dialog. The info button fades the panel out under a
 * tutorial, whose closing fades it in again. Listeners hold the dialog weakly, and destroy()
 * removes the two on static events.
 */
#include "project/specialEvents/pot/PotDialog.h"

#include <algorithm>
#include <any>
#include <cstdio>

#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/purchases/PurchaseService.h"
#include "platform/tween/Transitions.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/app/GameBlocker.h"
#include "project/buttons/TouchButton.h"
#include "project/buttons/TwoDisplaysButton.h"
#include "project/data/purchase/PurchaseGrant.h"
#include "project/data/purchase/PurchaseManager.h"
#include "project/dialog/InfoDialog.h"
#include "project/dialog/InfoDialogWithoutTitle.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/sound/SoundAssets.h"
#include "project/specialEvents/pot/PotConfig.h"
#include "project/specialEvents/pot/PotManager.h"
#include "project/specialEvents/pot/PotTutorial.h"
#include "project/util/ButtonUtil.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"

namespace project::specialEvents::pot {

using orrinFramework::motion::MainJuggler;
using platform::tween::Transitions;
using util::TextUtil;

namespace {
// Layout of the panel (design units, from its top-left corner).
constexpr double CENTRE_X = PotDialog::WIDTH / 2;
constexpr int TITLE_Y = 52;
constexpr int TITLE_MAX_WIDTH = 520;
constexpr double STATE_TEXT_Y = 165;
constexpr int STATE_TEXT_MAX_WIDTH = 940;  // inside the frame
constexpr double POT_Y = 430;  // the pig stands on this line
constexpr double POT_SCALE = 1.1;
constexpr double COUNT_Y = 490;
constexpr double BAR_X = 140;
constexpr double BAR_Y = 570;
constexpr double BAR_WIDTH = 730;
constexpr double BAR_FILL_X = 16;
constexpr double BAR_FILL_WIDTH = 698;
constexpr double LABELS_Y = 630;
constexpr double BUY_Y = 830;
constexpr double BUY_WIDTH = 440;
constexpr int BUY_MAX_WIDTH = 410;
constexpr double INFO_X = 120;
constexpr double INFO_Y = 300;
constexpr std::uint32_t DARK = 0x3A3A3A;
constexpr std::uint32_t GOLD = 0xFFD54A;

// A static movie drawn from its top-left corner, in a holder that centres it on the holder's
// origin (the buttons put their caption and their press squash there).
std::shared_ptr<platform::display::DisplayObject> centred(
    const std::shared_ptr<platform::display::DisplayObject>& movie) {
    // A null movie is passed through, so a missing piece of art gives a button without a back
    // instead of an empty holder.
    if (!movie)
        return nullptr;
    auto holder = platform::display::Sprite::create();
    // The bounds are taken in the movie's own space, so its position has no part in them. A movie
    // from (0, 0) sized 440 by 120 is moved to (-220, -60), which puts its middle on the holder's
    // origin.
    const auto b = movie->getBounds(movie.get());
    movie->setPosition(-(b.x + b.width / 2), -(b.y + b.height / 2));
    holder->addChild(movie);
    return holder;
}

void openOnCurrentScreen(const std::shared_ptr<dialog::Dialog>& d) {
    const auto& screens = app::Application::instance().screenManager;
    if (screens && screens->currentScreen)
        screens->currentScreen->addDialog(d);
}
}  // namespace

// 1. Building -----------------------------------------------------------------------------------

std::int32_t PotDialog::state() {
    // The limits belong to the higher state: 24 gives 1, 25 and 34 give 2, 35 gives 3.
    const auto total = PotManager::totalBoostersWonCount();
    if (total < PotConfig::MIDDLE_BOOSTERS_IN_POT)
        return 1;
    if (total < PotConfig::MAX_BOOSTERS_IN_POT)
        return 2;
    return 3;
}

std::int32_t PotDialog::progressFrame(std::int32_t total) {
    // Multiplying first keeps the integer division from losing the fraction: 25 of 35 gives 2500 /
    // 35 = 71, hence frame 70. A total of 0 stays at frame 0, 35 gives 100 and so frame 99, and
    // the limits on both sides keep odd totals within 0 to 99.
    std::int32_t f = std::max(0, 100 * total / PotConfig::MAX_BOOSTERS_IN_POT);
    if (f > 0)
        --f;
    return std::min(f, 99);
}

std::string PotDialog::buyCaption() {
    const std::string prefix = getText("pot_btn_buy") + " ";
    // The store's own formatted price comes first. No service, no price list, no entry for the
    // product or an empty price all lead to the fallback below.
    if (const auto store = platform::purchases::PurchaseService::shared()) {
        if (const auto formatted = store->formattedPrices()) {
            const auto it = formatted->find(PotConfig::STORE_ID);
            if (it != formatted->end() && !it->second.empty())
                return prefix + it->second;
        }
    }
    char price[32];
    // Two decimals are always printed, so 9.99 becomes "$9.99" after the prefix; the size argument
    // keeps the text within the buffer.
    std::snprintf(price, sizeof price, "%.2f", PotConfig::STORE_PRICE);
    return prefix + "$" + price;
}

PotDialog::PotDialog() {
    // In place of the base's enlargement on phones.
    iphoneScale = orrinFramework::device::DeviceInfo::isPhone ? PHONE_SCALE : 1;
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
}

PotDialog::~PotDialog() = default;

void PotDialog::build() {
    // A window its screen forgot to destroy must not be reached through the static event.
    const std::weak_ptr<PotDialog> weak = weakSelf<PotDialog>();
    _purchaseListener = PotManager::goldenPotPurchaseSuccessEvent->addListener([weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onPurchaseSuccess();
    });
    // Total, state and lock are read together and kept, so the art, the texts and the button agree
    // with each other for as long as the dialog is open.
    _total = PotManager::totalBoostersWonCount();
    _state = state();
    _locked = _total < PotConfig::MIDDLE_BOOSTERS_IN_POT;

    createBlackBack();
    // The state, 1 to 3, is the last character of the background's name, so a new state needs
    // matching art and a matching "pot_state_" text.
    createZentropeDialog("bg_dialog_golden_piggy" + std::to_string(_state));
    tweenDialog();
    createTitle(getText("pot_title"), TITLE_Y, TITLE_MAX_WIDTH);
    createPot();
    createTexts();
    createProgress();
    createBuyButton();
    createInfoButton();
    createCloseButton();
}

void PotDialog::createPot() {
    const auto& library = app().gameLib;
    // Without the animation _potMovie stays null, which destroy() allows for.
    if (!library || !library->containsAnimation("pig_pot"))
        return;
    _potMovie = util::ImageUtil::createLoopPlayMovie("pig_pot", library);
    _potMovie->setTouchable(false);
    _potMovie->setPosition(adapt(CENTRE_X), adapt(POT_Y));
    _potMovie->setScale(POT_SCALE);
    _panel->addChild(_potMovie);
    // The loop runs on the shared juggler, so destroy() has to take the movie out again.
    MainJuggler::get().add(_potMovie);
}

void PotDialog::createTexts() {
    const std::string id = "pot_state_" + std::to_string(_state);
    // State 1 is the one whose text takes a value, the 25 boosters from which the pot can be
    // bought.
    const std::string text =
        _state == 1 ? getText(id, std::to_string(PotConfig::MIDDLE_BOOSTERS_IN_POT)) : getText(id);
    _stateTxt = TextUtil::createTxt(static_cast<int>(CENTRE_X), 0, text, TextUtil::ZA_DOD_MAIN, 48,
                                    "center", TextUtil::WHITE, STATE_TEXT_MAX_WIDTH);
    if (_stateTxt) {
        // Half the height is taken off so that the text is centred on its line: one 60 high on a
        // line at 165 starts at 135. A text that wraps to more lines grows evenly up and down.
        _stateTxt->setY(adapt(STATE_TEXT_Y) - _stateTxt->height() / 2);
        _panel->addChild(_stateTxt);
    }
    _countTxt = TextUtil::createTxt(static_cast<int>(CENTRE_X), 0, std::to_string(_total),
                                    TextUtil::ZA_DOD_MAIN, 76, "center", GOLD);
    if (_countTxt) {
        _countTxt->setY(adapt(COUNT_Y) - _countTxt->height() / 2);
        _panel->addChild(_countTxt);
    }
    // The labels under the bar: at its start, where it becomes buyable, and at its end.
    const std::pair<std::int32_t, double> labels[] = {
        {0, 0},
        {PotConfig::MIDDLE_BOOSTERS_IN_POT,
         static_cast<double>(PotConfig::MIDDLE_BOOSTERS_IN_POT) / PotConfig::MAX_BOOSTERS_IN_POT},
        {PotConfig::MAX_BOOSTERS_IN_POT, 1}};
    for (const auto& [value, at] : labels) {
        // Labels follow the bar's fill, not its frame. The start is 140 + 16 = 156, the end 156 +
        // 698 = 854, and 25 of 35 falls at 156 + 498.57, cut to 654.
        const int x = static_cast<int>(BAR_X + BAR_FILL_X + BAR_FILL_WIDTH * at);
        if (auto label = TextUtil::createTxt(x, static_cast<int>(LABELS_Y), std::to_string(value),
                                             TextUtil::ZA_DOD_MAIN, 68, "center")) {
            label->setTouchable(false);
            _panel->addChild(label);
        }
    }
}

void PotDialog::createProgress() {
    const auto& library = app().gameLib;
    if (!library || !library->containsAnimation("progress_line_mc3"))
        return;
    _progressMovie = library->createMovie("progress_line_mc3");
    // The movie serves as a gauge: it is set to the frame for the total and stopped there, and it
    // is not put on the juggler.
    _progressMovie->goTo(progressFrame(_total)).stop();
    _progressMovie->setTouchable(false);
    _progressMovie->setPosition(adapt(BAR_X), adapt(BAR_Y));
    _panel->addChild(_progressMovie);
}

void PotDialog::createBuyButton() {
    const auto& library = app().gameLib;
    // A locked button keeps its listener and stays touchable, since a tap on it explains why the
    // pot cannot be bought yet.
    const std::string backName = _locked ? "btn_gray_buy_piggy" : "btn_green_buy_piggy";
    if (library && library->containsStaticMovie(backName))
        _buyBack = centred(library->createDisplayObject(backName));
    const std::weak_ptr<PotDialog> weak = weakSelf<PotDialog>();
    _buyBtn = util::ButtonUtil::createDisplayTextButton(
        _buyBack, buyCaption(), std::nullopt,
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onBuyTouched();
        },
        80, BUY_MAX_WIDTH, _locked ? DARK : TextUtil::WHITE);
    _buyBtn->setPosition(adapt(CENTRE_X), adapt(BUY_Y));
    // The caption's box is taller than its letters: centre the letters on the back.
    if (const auto caption = std::dynamic_pointer_cast<platform::display::TextField>(
            std::static_pointer_cast<buttons::TwoDisplaysButton>(_buyBtn)->frontDisplay())) {
        // The middle of the letters is moved to the caption's old position. With y 0, pivot 40 and
        // letters from 10 to 60, their middle is 35, so y becomes 0 + 40 - 35 = 5 and the letters
        // centre on 5 - 40 + 35 = 0.
        const auto letters = caption->textBounds();
        caption->setY(caption->y() + caption->pivotY() - (letters.y + letters.height / 2));
        caption->setX(caption->x() + caption->pivotX() - (letters.x + letters.width / 2));
    }
    _panel->addChild(_buyBtn);
    // The button is animated to draw the eye just when a purchase is possible.
    if (!_locked)
        tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_buyBtn));
}

void PotDialog::createInfoButton() {
    const auto& library = app().gameLib;
    if (library && library->containsStaticMovie("btn_blue_information_mc_el1"))
        _infoBack = centred(library->createDisplayObject("btn_blue_information_mc_el1"));
    const std::weak_ptr<PotDialog> weak = weakSelf<PotDialog>();
    _infoBtn = util::ButtonUtil::createDisplayObjectsButton(_infoBack, nullptr, std::nullopt, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onInfoTouched();
    });
    _infoBtn->setPosition(adapt(INFO_X), adapt(INFO_Y));
    _panel->addChild(_infoBtn);
    // The final scale must be read before the small one is set; otherwise the tween would end at
    // the small scale and the button would never grow.
    const double own = _infoBtn->scaleX();
    _infoBtn->setScale(INFO_SMALL_SCALE);
    MainJuggler::get().tween(_infoBtn, INFO_GROW_TIME, {{"scaleX", own}, {"scaleY", own}},
                             {.transition = std::string(Transitions::EASE_IN)});
}

// 2. Info overlay -------------------------------------------------------------------------------

void PotDialog::onInfoTouched() {
    // One tutorial at a time: a tap while one is still open is ignored, and a disposed one may be
    // replaced by a new one.
    if (isDisposed || (_tutorial && !_tutorial->isDisposed))
        return;
    playSound(sound::assets::ClickS);
    MainJuggler::get().tween(_panel, PANEL_FADE_TIME, {{"alpha", 0}});
    _tutorial = PotTutorial::create();
    // The tutorial goes on the application's dialog layer, not on the panel, so the panel's fade
    // does not affect it.
    if (const auto layers = appLayers())
        layers->dialog->addChild(_tutorial->content);
    const std::weak_ptr<PotDialog> weak = weakSelf<PotDialog>();
    _tutorial->onClosingStart->addListener([weak] {
        if (auto self = weak.lock(); self && !self->isDisposed && self->_panel) {
            // A tap during the panel's fade-out turns it round from where it is.
            MainJuggler::get().removeTweens(self->_panel);
            MainJuggler::get().tween(self->_panel, PANEL_FADE_TIME, {{"alpha", 1}});
        }
    });
}

// 3. Buying -------------------------------------------------------------------------------------

void PotDialog::onBuyTouched() {
    if (isDisposed)
        return;
    playSound(sound::assets::ClickS);
    // While a purchase or a message is under way a tap still clicks but goes no further.
    if (_inFlight)
        return;
    // A transaction begun elsewhere is met before the button is switched off, so the player can
    // simply tap again later.
    if (data::purchase::PurchaseManager::isPurchaseInProgress()) {
        const std::string title = getText("warning");
        const std::string message = getText("transaction_incomplete_message");
        dialog::InfoDialog::create(title, message, false);
        return;
    }
    // The button is now switched off in two ways, by its listener and by _inFlight.
    // buyAgainAllowed() undoes both, so the paths below must lead to it or to the end of the
    // dialog.
    _buyBtn->removeListener();
    _inFlight = true;
    const std::weak_ptr<PotDialog> weak = weakSelf<PotDialog>();
    if (_locked) {
        auto message =
            dialog::Dialog::create<dialog::InfoDialogWithoutTitle>("pot_boost_not_enough_pop_up");
        // The button comes back when the message is ready, not when it is created, so quick taps
        // cannot stack several messages.
        message->onDialogReady->addListener([weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->buyAgainAllowed();
        });
        openOnCurrentScreen(message);
        return;
    }
    // A failure or a cancellation brings its message; once that has slid in, the button works
    // again. The listener goes with the dialog, so a late failure changes nothing.
    _failureListener = data::purchase::PurchaseGrant::onPurchaseFailed->addListener(
        [weak](const orrinFramework::util::EventSender::Sender&,
               const orrinFramework::util::EventSender::Argument& argument) {
            auto self = weak.lock();
            if (!self || self->isDisposed)
                return;
            // The listener serves one attempt; the next tap registers a new one, and without this
            // step old ones would pile up on the static event.
            self->stopListeningForFailure();
            // The pointer form of any_cast gives null for an argument of another type instead of
            // throwing. With no live message there is no onDialogReady to wait for, so the button
            // is released at once.
            const auto* message = std::any_cast<std::shared_ptr<dialog::Dialog>>(&argument);
            if (!message || !*message || (*message)->isDisposed) {
                self->buyAgainAllowed();
                return;
            }
            (*message)->onDialogReady->listenOnce([weak] {
                if (auto again = weak.lock(); again && !again->isDisposed)
                    again->buyAgainAllowed();
            });
        });
    if (const auto& blocker = app().gameBlocker)
        blocker->createBlock();
    // The purchase starts last, with the failure listener already in place, so that a failure
    // reported during the call itself is caught too.
    data::purchase::PurchaseManager::purchase(PotConfig::STORE_ID);
}

void PotDialog::stopListeningForFailure() {
    // Called after a failure and again from destroy(); the empty check and the reset make a
    // repeated call harmless.
    if (_failureListener)
        data::purchase::PurchaseGrant::onPurchaseFailed->removeListener(*_failureListener);
    _failureListener.reset();
}

void PotDialog::buyAgainAllowed() {
    _inFlight = false;
    // The button may be gone already when this runs, as destroy() clears it.
    if (_buyBtn)
        _buyBtn->addListener();
}

void PotDialog::onPurchaseSuccess() {
    if (isDisposed)
        return;
    // Listeners of this event may destroy the dialog while it is being dispatched, hence the
    // second look at isDisposed before closing.
    PotManager::boostersInPotClearedEvent->dispatch();
    if (!isDisposed)
        startDestroy();
}

// 4. Closing and teardown -----------------------------------------------------------------------

void PotDialog::onClose() {
    if (!isResponsive() || isDisposed)
        return;
    Dialog::onClose();
    if (_infoBtn) {
        // The growing tween from the opening may still run; left in place it would work on the
        // same scale values as the shrinking one.
        MainJuggler::get().removeTweens(_infoBtn);
        MainJuggler::get().tween(_infoBtn, INFO_SHRINK_TIME,
                                 {{"scaleX", INFO_SMALL_SCALE}, {"scaleY", INFO_SMALL_SCALE}},
                                 {.transition = std::string(Transitions::EASE_IN)});
    }
}

void PotDialog::destroy() {
    if (isDisposed)
        return;
    // The tutorial sits on another layer than the panel, so it would stay on screen if it were not
    // ended here.
    if (_tutorial)
        _tutorial->destroy();
    _tutorial.reset();
    if (_infoBtn) {
        // Tweens go before the button is destroyed, and the back is released after the button that
        // shows it.
        MainJuggler::get().removeTweens(_infoBtn);
        _infoBtn->destroy();
    }
    _infoBtn.reset();
    _infoBack.reset();
    // The event is static and outlives the dialog, so each opening would otherwise leave one more
    // listener behind.
    if (_purchaseListener)
        PotManager::goldenPotPurchaseSuccessEvent->removeListener(*_purchaseListener);
    _purchaseListener.reset();
    stopListeningForFailure();
    if (_buyBtn)
        _buyBtn->destroy();
    _buyBtn.reset();
    _buyBack.reset();
    _progressMovie.reset();
    // The juggler is told first, while the pointer to the movie is still there to name it.
    if (_potMovie)
        MainJuggler::get().remove(_potMovie.get());
    _potMovie.reset();
    // The base teardown comes last, after the parts this class added have been released.
    ZentropeDialog::destroy();
}

}  // namespace project::specialEvents::pot
