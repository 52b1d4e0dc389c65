/*
 * Lays out the week's circles and the links between them, then steps through today's reward. A
 * delayed call starts the unveiling, the day's shownEvent brings in the OK button, and OK may hand
 * over a promo dialog before the base closes this one. The day index is read once in the
 * constructor, so links, circles and reveal agree on the same day. Closing before the unveiling
 * has ended still credits the gift, in destroy.
 */
#include "project/dialog/smartDailyBonus/SmartDailyBonusDialog.h"

#include <cmath>
#include <numbers>

#include "DIZeroroRezor.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/abstract/DCObject.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"
#include "project/dialog/MoreGamesDialog.h"
#include "project/dialog/smartDailyBonus/OneDayView.h"
#include "project/dialog/smartDailyBonus/ViewDaysPositions.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"

namespace project::dialog::smartDailyBonus {

using orrinFramework::motion::MainJuggler;

namespace {
// The link picture's width and height before turning; both are design units.
constexpr double LINK_THICKNESS = 52;
constexpr double LINK_LENGTH = 207;
// The bar stands upright before it is turned: links 1, 3, 5 lean one way, 2, 4, 6 the other.
constexpr double LINK_TILT_ODD = -30;
constexpr double LINK_TILT_EVEN = 32;
constexpr double DESCRIPTION_Y = 250;
constexpr double DESCRIPTION_SIZE = 60;
// The text back ends above the OK button, which stands at the panel's bottom.
constexpr double TEXT_BACK_HEIGHT = 830;
// The text back starts at 190 and is 830 high, so it ends at 1020, 16 units above this.
constexpr double OK_Y = 1036;
}  // namespace

SmartDailyBonusDialog::SmartDailyBonusDialog() {
    // Not the base's phone enlargement: 1, or 1.1 once the player has bought anything.
    iphoneScale = 1;
    if (orrinFramework::device::DeviceInfo::isPhone) {
        const auto& data = appData();
        if (data && data->wasAnyPurchase)
            iphoneScale = PHONE_SCALE_AFTER_PURCHASE;
    }
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    const auto& data = appData();
    // Without app data the index is 0: no day counts as reached, the links get LINK_AHEAD and no
    // reveal is scheduled.
    _index = data ? data->smartDailyBonusIndex : 0;
}

SmartDailyBonusDialog::~SmartDailyBonusDialog() = default;

void SmartDailyBonusDialog::build() {
    createBlackBack();
    createPanel();
    createDialogNew();
    createDialogTextBg({50, 190}, {WIDTH - 100, TEXT_BACK_HEIGHT});
    createTitle(getText("daily_bonus"));
    using util::TextUtil;
    if (auto description = TextUtil::createTxt(
            static_cast<int>(WIDTH / 2), 0, getText("daily_bonus_desc"), TextUtil::ZA_DOD_MAIN,
            DESCRIPTION_SIZE, "center", TextUtil::WHITE, static_cast<int>(WIDTH - 160))) {
        // Centres the text on DESCRIPTION_Y: unscaled, a text 120 high starts at 190.
        description->setY(adapt(DESCRIPTION_Y) - description->height() / 2);
        _panel->addChild(description);
    }

    const auto& slots = ViewDaysPositions::config;
    // Links go in before the circles, so the circles cover their ends. With _index 3, links 1 to 3
    // get LINK_REACHED and 4 to 6 LINK_AHEAD, so the link leading out of today's day is already
    // coloured.
    for (std::size_t k = 0; k < _links.size(); ++k) {
        const auto& from = slots[k];
        const auto& to = slots[k + 1];
        auto link = util::ImageUtil::createImage(app().commonAtlas, "bonuses_ui_e2");
        link->setWidth(adapt(LINK_THICKNESS));
        link->setHeight(adapt(LINK_LENGTH));
        link->alignPivot();
        // k counts from 0, so an even k is an odd-numbered link: k = 0 is link 1, turned by -30
        // degrees, about -0.52 radians.
        const double tilt = (k % 2 == 0) ? LINK_TILT_ODD : LINK_TILT_EVEN;
        link->setRotation(tilt * std::numbers::pi / 180);
        link->setPosition(adapt((from.x + to.x) / 2), adapt((from.y + to.y) / 2));
        // Link k + 1 leaves day k + 1: blue while today is that day or later.
        link->setColor(_index >= static_cast<std::int32_t>(k) + 1 ? LINK_REACHED : LINK_AHEAD);
        _panel->addChild(link);
        _links[k] = link;
    }

    for (std::size_t d = 0; d < _days.size(); ++d) {
        const std::int32_t dayNum = static_cast<std::int32_t>(d) + 1;
        const auto& slot = slots[d];
        // Today's day is made as a reached one, gift included, and is then covered by show. With
        // _index 3, days 1 to 3 are reached and day 3 gets the cover.
        auto view = OneDayView::create(dayNum <= _index, slot.isTop, dayNum);
        view->content->setPosition(adapt(slot.x), adapt(slot.y));
        _panel->addChild(view->content);
        _days[d] = view;
        if (dayNum == _index) {
            _today = view;
            view->show();
            // Attached before the reveal is scheduled, so the end of the unveiling cannot be
            // missed.
            view->shownEvent->addListener(this, &SmartDailyBonusDialog::onTodayShown);
        }
    }
    if (_today) {
        const std::weak_ptr<SmartDailyBonusDialog> weak = weakSelf<SmartDailyBonusDialog>();
        // The handle is kept so that destroy can cancel a reveal that has not started yet.
        _pendingReveal =
            addDelayedCall(MainJuggler::shared(), REVEAL_DELAY, std::function<void()>([weak] {
                               if (auto self = weak.lock(); self && !self->isDisposed)
                                   self->startReveal();
                           }));
    }
}

void SmartDailyBonusDialog::startReveal() {
    // The call has fired, so destroy must find nothing left to cancel.
    _pendingReveal.reset();
    if (_today && !_today->isDisposed)
        _today->startShowing();
}

void SmartDailyBonusDialog::onTodayShown() {
    if (!isDisposed)
        addOkButton();
}

void SmartDailyBonusDialog::addOkButton() {
    // Keeps a repeated event from putting a second button on the panel.
    if (_okBtn)
        return;
    const std::weak_ptr<SmartDailyBonusDialog> weak = weakSelf<SmartDailyBonusDialog>();
    _okBtn = buttons::LargeButton::create(
        true, static_cast<int>(OK_WIDTH), platform::display::Point{0, adapt(OK_Y)},
        getText("ok_txt"), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onClose();
        });
    // _dWidth has already been through adapt, so it is halved as it stands; the x of 0 given above
    // is replaced here.
    _okBtn->setX(_dWidth / 2.0);
    // Transparent before it joins the panel, so the fade starts from nothing.
    _okBtn->setAlpha(0);
    _panel->addChild(_okBtn);
    MainJuggler::get().tween(_okBtn, OK_FADE, {{"alpha", 1}});
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_okBtn));
}

void SmartDailyBonusDialog::onClose() {
    if (!isResponsive() || isDisposed || _closeOffered)
        return;
    // Latched before the promo is handed over, so a second tap cannot queue it again.
    _closeOffered = true;
    if (_okBtn)
        _okBtn->removeListener();
    // No picture means a plain close. On the level map the promo joins the dialog queue, another
    // screen gets it directly, and with no current screen it is skipped.
    if (auto picture = DIZeroroRezor::getPromoInterstitial()) {
        const auto& manager = app().screenManager;
        const auto current = manager ? manager->currentScreen : nullptr;
        if (auto map = std::dynamic_pointer_cast<screen::levelPack::LevelPack>(current))
            map->addDialogQueueByClass<MoreGamesDialog>(false, picture);
        else if (current)
            current->addDialog(Dialog::create<MoreGamesDialog>(picture));
    }
    Dialog::onClose();
}

void SmartDailyBonusDialog::destroy() {
    if (isDisposed)
        return;
    _pendingReveal = destroyOneDCObject(_pendingReveal);
    // Covers a close during the delay or the unveiling: the gift is credited now instead of being
    // lost with the tween.
    if (_today && !_today->isDisposed && !_today->isCredited()) {
        // addBonuses raises shownEvent, and this dialog is not yet marked disposed, so its
        // listener would add an OK button in the middle of the teardown.
        _today->shownEvent->removeAllListeners();
        _today->addBonuses();
    }
    for (auto& day : _days)
        if (day)
            day->destroy();
    if (_okBtn)
        _okBtn->destroy();
    _okBtn.reset();
    _today.reset();
    Dialog::destroy();
}

}  // namespace project::dialog::smartDailyBonus
