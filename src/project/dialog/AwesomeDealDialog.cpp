/*
 * Offers one product: build() lays out the offer's text, the two buttons and the promoted picture,
 * and a touch on yes hands the product to PurchaseManager. Yes does not close the dialog; the
 * awesomeDealPurchased event does, through closeNow(), which the no button uses too. _closing is
 * set when closing starts and makes later touches and events do nothing. The event listener and
 * the turning tween both reach outside the dialog, so destroy() has to undo them.
 */
#include "project/dialog/AwesomeDealDialog.h"

#include <numbers>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/managers/AdManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/tween/Transitions.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"
#include "project/data/purchase/PurchaseManager.h"
#include "project/sound/SoundAssets.h"
#include "project/util/TextUtil.h"

namespace project::dialog {

using orrinFramework::motion::MainJuggler;
using platform::tween::Transitions;
using util::TextUtil;

namespace {
constexpr int TITLE_X = 468;
constexpr int TITLE_MAX_WIDTH = 650;
constexpr double TEXT_SIZE = 54;
constexpr double TEXT_X = 30;
constexpr double TEXT_Y = 390;
constexpr double TEXT_WIDTH = 876;
constexpr double TEXT_HEIGHT = 225;
constexpr double BUTTON_SCALE = 0.79;
constexpr int BUTTON_WIDTH = 490;
constexpr double YES_X = -4;
constexpr double NO_X = 452;
constexpr double BUTTONS_Y = 600;
constexpr double PICTURE_X = 468;
constexpr double PICTURE_Y = 274;
// The turning back's height: our art is drawn smaller than the scales of the promoted pictures
// assume, so back and pictures grow together until the back fills the room above the text.
constexpr double BACK_HEIGHT = 220;
}  // namespace

// The tests are separate ifs, so their order is the priority: an id with "super_bomb" gets 1 first
// and ends as 5. "_crossbomb" matches only the second test, since no underscore stands right
// before "bomb". The result stays within 0 to 5, which createPicture() relies on when it indexes
// its tables.
std::int32_t AwesomeDealDialog::getPromotedBonusNum(const std::string& productId) {
    std::int32_t num = 0;
    const auto has = [&](const char* part) { return productId.find(part) != std::string::npos; };
    if (has("_bomb"))
        num = 1;
    if (has("crossbomb"))
        num = 2;
    if (has("colorbomb"))
        num = 3;
    if (has("time"))
        num = 4;
    if (has("super"))
        num = 5;
    return num;
}

AwesomeDealDialog::AwesomeDealDialog(nlohmann::json offer) : _offer(std::move(offer)) {
    iphoneScale = PHONE_SCALE;
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
}

AwesomeDealDialog::~AwesomeDealDialog() = default;

void AwesomeDealDialog::build() {
    // Registered with a plain this, so destroy() must remove the same object and method pair, or
    // the event would call a dialog that is gone.
    if (const auto& data = appData())
        data->awesomeDealPurchased->addListener(this, &AwesomeDealDialog::closeNow);
    createBlackBack();
    createPanel();
    createDialogNew();
    createTitle(getText("awesome_deal"), TITLE_X, TITLE_MAX_WIDTH);

    // The checks run left to right, so the key is read only from an object that has it as a
    // string. Without them nlohmann's operator[] would throw on an array or add a null entry for a
    // missing key. An offer without a text gives an empty one.
    const std::string text =
        _offer.is_object() && _offer.contains("text") && _offer["text"].is_string()
            ? _offer["text"].get<std::string>()
            : std::string();
    _text = TextUtil::createTxt(static_cast<int>(TEXT_X + TEXT_WIDTH / 2), 0, text,
                                TextUtil::ZA_DOD_MAIN, TEXT_SIZE, "center", TextUtil::WHITE,
                                static_cast<int>(TEXT_WIDTH), static_cast<int>(TEXT_HEIGHT));
    if (_text) {
        // The height is known only once the text is wrapped, so the field is centred afterwards,
        // about 390 + 225 / 2 = 502.5.
        _text->setY(adapt(TEXT_Y + TEXT_HEIGHT / 2) - _text->height() / 2);
        _panel->addChild(_text);
    }

    const std::weak_ptr<AwesomeDealDialog> weak = weakSelf<AwesomeDealDialog>();
    // Builds either button; the two differ in place, label, handler and the flags passed to
    // create(). The callback holds the dialog weakly because the dialog owns the button.
    const auto button = [&](bool yes) {
        auto b = buttons::LargeButton::create(
            yes, BUTTON_WIDTH,
            platform::display::Point{adapt(yes ? YES_X : NO_X), adapt(BUTTONS_Y)},
            getText(yes ? "i_want_it" : "no_txt"),
            [weak, yes] {
                auto self = weak.lock();
                if (!self || self->isDisposed)
                    return;
                if (yes)
                    self->onYesTouched();
                else
                    self->onNoTouched();
            },
            yes);
        b->setScale(BUTTON_SCALE);
        _panel->addChild(b);
        tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(b));
        return b;
    };
    _yesBtn = button(true);
    _noBtn = button(false);
    createPicture();
}

void AwesomeDealDialog::createPicture() {
    const auto& atlas = app().commonAtlas;
    const double cx = adapt(PICTURE_X), cy = adapt(PICTURE_Y);
    _back = createGraphics("preDefeatPart", false, atlas);
    double grow = 1;
    if (_back) {
        // A back without height keeps grow at 1 instead of dividing by zero. If the adapted height
        // is 220 and the art is 110 high, grow is 2, and the hammer's 0.51 becomes 1.02.
        if (_back->height() > 0)
            grow = adapt(BACK_HEIGHT) / _back->height();
        _back->setScale(grow);
        // Turn about its own centre.
        const auto bounds = _back->getBounds(_back.get());
        _back->setPivotX(bounds.x + bounds.width / 2);
        _back->setPivotY(bounds.y + bounds.height / 2);
        _back->setPosition(cx, cy);
        _panel->addChild(_back);
        // The back turns until stopTurning() takes the tween off the juggler.
        MainJuggler::get().tween(_back, TURN_TIME, {{"rotation", 2 * std::numbers::pi}},
                                 {.repeatCount = 0});
    }
    // Puts one picture at dx from the centre line. A name without graphics is skipped before it is
    // recorded, so pictures() lists just what is on the panel.
    const auto centred = [&](const char* name, double scale, double dx, bool pulse) {
        auto picture = createGraphics(name, false, atlas);
        if (!picture)
            return;
        picture->setScale(scale * grow);
        picture->alignPivot();
        picture->setPosition(cx + dx, cy);
        _panel->addChild(picture);
        _pictureNames.emplace_back(name);
        if (pulse)
            tweenLive(picture);
    };
    // 0 to 4 index the two five-entry tables directly; 5 has no entry and must not get past the
    // return below.
    const std::int32_t num = getPromotedBonusNum(DIZeroroRezor::offerProduct(_offer));
    if (num <= 4) {
        centred(BONUS_STRINGS[static_cast<std::size_t>(num)],
                BONUS_SCALE[static_cast<std::size_t>(num)], 0, true);
        return;
    }
    // The super pack: its three bombs side by side, each side one half-width off the centre.
    const auto halfWidth = [&](const char* name, double scale) {
        // The probe is made only to be measured and never joins the panel; a missing graphic
        // counts as no width. A bomb 200 wide at scale 0.9 with grow 1 is moved 90 off the centre.
        auto probe = createGraphics(name, false, atlas);
        return probe ? probe->width() * scale * grow / 2 : 0.0;
    };
    // Added from left to right, which gives pictures() its order and draws each bomb over the one
    // before. Only the first one pulses.
    centred("bomb1", BONUS_SCALE[1], -halfWidth("bomb1", BONUS_SCALE[1]), true);
    centred("bomb2", BONUS_SCALE[2], 0, false);
    centred("bomb3", BONUS_SCALE[3], halfWidth("bomb3", BONUS_SCALE[3]), false);
}

void AwesomeDealDialog::updateDialogPositionAfterCreation() {
    _panel->setScale(iphoneScale);
    double banner = 0;
    // The banner's height is divided by the stage scale to get stage units. The panel is then
    // centred in the room above it: a stage of 1400, a banner of 100 and a scaled panel of 900
    // give y = 200.
    if (app().ads && app().ads->isBottomAds)
        banner = static_cast<int>(DIZeroroRezor::BANNERAD_HEIGHT / Main::scaleY);
    _panel->setX((Main::stageWidth - _dWidth * iphoneScale) / 2);
    _panel->setY((Main::stageHeight - banner - _dHeight * iphoneScale) / 2);
}

void AwesomeDealDialog::onYesTouched() {
    if (_closing)
        return;
    playSound(sound::assets::ClickS);
    // The dialog stays open here, so a purchase that ends without the deal event leaves the offer
    // on screen.
    data::purchase::PurchaseManager::buy(DIZeroroRezor::offerProduct(_offer));
}

void AwesomeDealDialog::onNoTouched() {
    if (_closing || !isResponsive())
        return;
    playSound(sound::assets::ClickS);
    closeNow();
}

void AwesomeDealDialog::closeNow() {
    // The deal event can arrive while the no button's closing is already running; this keeps
    // startDestroy() from being started a second time.
    if (_closing || isDisposed)
        return;
    startDestroy();
}

void AwesomeDealDialog::startDestroy() {
    // Set before anything else, since the deal listener stays registered until destroy() and
    // closeNow() checks this flag.
    _closing = true;
    if (_yesBtn)
        _yesBtn->removeListener();
    if (_noBtn)
        _noBtn->removeListener();
    Dialog::startDestroy();
}

void AwesomeDealDialog::stopTurning() {
    if (_back)
        MainJuggler::get().removeTweens(_back);
}

void AwesomeDealDialog::destroy() {
    if (isDisposed)
        return;
    // A later shop purchase is not the promotion's (the grant has read the flag by now).
    app().isIAPPromoActive = false;
    if (const auto& data = appData())
        data->awesomeDealPurchased->removeListener(this, &AwesomeDealDialog::closeNow);
    // The juggler is shared and outlives the dialog, so the tween has to be taken off it while
    // _back is still known.
    stopTurning();
    if (_yesBtn)
        _yesBtn->destroy();
    if (_noBtn)
        _noBtn->destroy();
    _yesBtn.reset();
    _noBtn.reset();
    Dialog::destroy();
}

}  // namespace project::dialog
