/*
 * Draws one day's circle and, for today's day, runs its unveiling and pays out the gifts. The
 * constructor turns the day's row of the table into paired lists of names and counts, which build
 * reads for the picture and addBonuses for the credit. For an unveiling, show must come before
 * startShowing; the end of the main part's tween then leads to addBonuses. An owner that closes
 * early has to call addBonuses itself before destroy, since destroy credits nothing.
 */
#include "project/dialog/smartDailyBonus/OneDayView.h"

#include <algorithm>

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/tween/Transitions.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/dialog/bonusAnimator/BoosterCredit.h"
#include "project/dialog/bonusAnimator/BoosterImageMap.h"
#include "project/dialog/smartDailyBonus/SmartDailyBonusConfig.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/util/TextUtil.h"

namespace project::dialog::smartDailyBonus {

using orrinFramework::motion::MainJuggler;
using platform::display::Sprite;

namespace {
constexpr double REACHED_BACK_SCALE = 1.2;
constexpr double UNKNOWN_BACK_SCALE = 0.91;
// The gift side and the label distances are design units, the latter measured from the circle's
// centre; the two back scales above are plain factors.
constexpr double GIFT_SIDE = 138;
constexpr double LABEL_ABOVE = 150;
constexpr double LABEL_BELOW = 104;
constexpr double LABEL_SIZE = 60;
constexpr double BADGE_SIZE = 44;
}  // namespace

std::shared_ptr<OneDayView> OneDayView::create(bool isReached, bool isTop, std::int32_t dayNum) {
    auto view = std::make_shared<OneDayView>(isReached, isTop, dayNum);
    view->build();
    return view;
}

OneDayView::OneDayView(bool isReached, bool isTop, std::int32_t dayNum)
    : _isReached(isReached), _isTop(isTop), _dayNum(dayNum) {
    // Tested before the table is indexed. A day outside it keeps empty lists: it still gets a
    // circle and a label, but no gift picture, and it credits nothing.
    if (dayNum < 1 || dayNum > SmartDailyBonusConfig::DAYS)
        return;
    const auto& day = SmartDailyBonusConfig::CONFIG[static_cast<std::size_t>(dayNum - 1)];
    const std::pair<const char*, std::int32_t> gifts[] = {{"bomb1", day.bomb1},
                                                          {"bomb2", day.bomb2},
                                                          {"bomb3", day.bomb3},
                                                          {"hammer", day.hammer},
                                                          {"time", day.time}};
    // Zero counts are dropped and both lists grow together, so index i means the same gift in
    // each. Day 5 reads index 4, hammer = 2, and yields "hammer" with 2.
    for (const auto& [name, n] : gifts)
        if (n > 0) {
            _strings.emplace_back(name);
            _count.push_back(n);
        }
}

OneDayView::~OneDayView() = default;

// Null when no picture could be made; callers then leave that piece out. Centring on the origin
// lets the main part and the cover scale about the middle of the circle.
OneDayView::DisplayPtr OneDayView::centred(const std::string& name, double scale) {
    auto made = createGraphics(name, false, app().commonAtlas);
    if (!made)
        return nullptr;
    made->setScale(scale);
    made->alignPivot();
    made->setPosition(0, 0);
    return made;
}

// Builds a new sprite on each call, because the cover and the main part are separate objects with
// tweens of their own.
std::shared_ptr<Sprite> OneDayView::unknownDay() {
    auto part = Sprite::create();
    if (auto back = centred("preDefeatPart", UNKNOWN_BACK_SCALE))
        part->addChild(back);
    if (auto sign = centred("q_sign", 1))
        part->addChild(sign);
    return part;
}

void OneDayView::build() {
    _mainPart = _isReached ? Sprite::create() : unknownDay();
    content->addChild(_mainPart);
    addForDisposal(_mainPart);
    _pictureName = "q_sign";
    if (_isReached) {
        if (auto back = centred("bonusBack", REACHED_BACK_SCALE))
            _mainPart->addChild(back);
        if (!_strings.empty()) {
            // The picture and the badge show the first gift, which is enough while the table gives
            // one kind a day; addBonuses goes through the whole list.
            _pictureName = bonusAnimator::BoosterImageMap::getImage(_strings.front());
            if (auto gift = createGraphics(_pictureName, false, app().commonAtlas)) {
                // The longer side is fitted and the proportions kept: a 276 by 200 picture fitted
                // to 138 gets scale 0.5 and becomes 138 by 100. A side of zero skips the division.
                const double side = std::max(gift->width(), gift->height());
                if (side > 0)
                    gift->setScale(adapt(GIFT_SIDE) / side);
                gift->alignPivot();
                gift->setPosition(0, 0);
                _mainPart->addChild(gift);
            }
            // The count badge over the gift's upper right.
            const double corner = adapt(GIFT_SIDE / 2);
            if (auto badge = centred("bonusBack2", 1)) {
                badge->setPosition(corner, -corner);
                _mainPart->addChild(badge);
            }
            _badgeText =
                util::TextUtil::createTxt(0, 0, "+" + std::to_string(_count.front()),
                                          util::TextUtil::ZA_DOD_MAIN, BADGE_SIZE, "center");
            if (_badgeText) {
                // The field's y is its top edge, so half its height is taken off to centre it on
                // the badge.
                _badgeText->setPosition(corner, -corner - _badgeText->height() / 2);
                _mainPart->addChild(_badgeText);
                addForDisposal(_badgeText);
            }
        }
    }
    // The label stays out of the main part: it shows while today's circle is covered.
    _label = util::TextUtil::createTxt(0, 0, getText("day") + " " + std::to_string(_dayNum),
                                       util::TextUtil::ZA_DOD_MAIN, LABEL_SIZE, "center");
    // With no scaling, a label 60 high in the upper row has its top at -180 and its centre at
    // -150; in the lower row its top is at 104.
    if (_label) {
        // Clear of the circle and its badge: centred above an upper-row circle, hanging from
        // its top edge below a lower-row one.
        _label->setY(_isTop ? -adapt(LABEL_ABOVE) - _label->height() / 2 : adapt(LABEL_BELOW));
        content->addChild(_label);
        addForDisposal(_label);
    }
}

void OneDayView::show() {
    // An existing cover makes a second call do nothing, also after the unveiling, since the cover
    // is kept.
    if (isDisposed || _cover)
        return;
    _cover = unknownDay();
    // A child of the content, not of the main part, which is shrunk to nothing just below and
    // would take the cover with it.
    content->addChild(_cover);
    addForDisposal(_cover);
    _mainPart->setScale(0);
    _mainPart->setAlpha(0);
}

void OneDayView::startShowing() {
    if (isDisposed || !_mainPart)
        return;
    if (const auto& sounds = app().snd)
        sounds->playSound(sound::assets::PutBonusS);
    auto& juggler = MainJuggler::get();
    const std::string ease(platform::tween::Transitions::EASE_OUT_BACK);
    if (_cover)
        juggler.tween(_cover, REVEAL_TIME, {{"scale", 0}, {"alpha", 0}}, {.transition = ease});
    // The tween holds the callback, so it gets a weak handle and does not prolong the view's life.
    const std::weak_ptr<OneDayView> weak = std::static_pointer_cast<OneDayView>(shared_from_this());
    juggler.tween(_mainPart, REVEAL_TIME, {{"scale", 1}, {"alpha", 1}},
                  {.transition = ease, .onComplete = [weak] {
                       if (auto self = weak.lock(); self && !self->isDisposed)
                           self->addBonuses();
                   }});
}

void OneDayView::addBonuses() {
    if (_credited)
        return;
    // Set before the work, so a listener of shownEvent that comes back here cannot credit twice.
    _credited = true;
    if (const auto& data = appData()) {
        for (std::size_t i = 0; i < _strings.size(); ++i)
            bonusAnimator::BoosterCredit::add(*data, _strings[i], _count[i]);
        if (!_strings.empty())
            data->write();
    }
    // Raised even when there is no app data or no gift, so whoever waits for the end of the
    // unveiling can go on.
    shownEvent->dispatch();
}

void OneDayView::destroy() {
    if (isDisposed)
        return;
    // The running tweens are taken off the juggler first; the main part's would otherwise still
    // lead to addBonuses.
    auto& juggler = MainJuggler::get();
    if (_mainPart)
        juggler.removeTweens(_mainPart);
    if (_cover)
        juggler.removeTweens(_cover);
    shownEvent->destroy();
    QuickView::destroy();
}

}  // namespace project::dialog::smartDailyBonus
