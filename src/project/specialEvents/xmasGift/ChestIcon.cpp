/*
 * Runs a gift quest chest through its two looks, ready to open and waiting, by discarding the
 * content and building it again from the saved slot. buildContent picks the look from the slot's
 * remaining wait. A tap leads through onTap to purchase, which records the payment first, then
 * rebuilds the chest and plays the opening over it. Two delayed calls follow: startPrize announces
 * the gifts and showBack uncovers the rebuilt chest. When the wait ends, onWaitOver rebuilds once
 * more. The opening movie is kept across these rebuilds.
 */
#include "project/specialEvents/xmasGift/ChestIcon.h"

#include <stdexcept>

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/buttons/TouchButton.h"
#include "project/data/AppData.h"
#include "project/dialog/bonusAnimator/PendingGrants.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/specialEvents/xmasGift/GiftQuestDialogs.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "project/util/ButtonUtil.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"

namespace project::specialEvents::xmasGift {

using dialog::bonusAnimator::PendingGrants;
using orrinFramework::motion::MainJuggler;

namespace {
// The countdown's gap under the chest (design units).
constexpr double WAIT_GAP = 10;

data::EventChestData* slotOf(std::int32_t chestId) {
    return data::SantaEventData::GetEventChestDataByIndex(chestId);
}
}  // namespace

const ChestIcon::Graphics* ChestIcon::graphicsOf(std::int32_t chestId) {
    // The chest id is the row index, so the order of the rows matters.
    static const Graphics table[] = {
        {0, "chest_bronze_open"}, {1, "chest_silver_open"}, {2, "chest_gold_open"}};
    if (chestId < 0 || chestId >= static_cast<std::int32_t>(std::size(table)))
        return nullptr;
    return &table[chestId];
}

std::vector<platform::display::Point> ChestIcon::giftOffsets(std::size_t count) {
    switch (count) {
        case 1:
            return {{0, 0}};
        case 2:
            return {{0, -180}, {580, -380}};
        case 3:
            return {{-130, 0}, {-360, -440}, {360, -280}};
        case 4:
            return {{-700, -250}, {-300, 100}, {-300, -650}, {120, -250}};
        default:
            // No gifts gives an empty list, and five or more all start at the chest itself. The
            // list has exactly count entries in every case, which startPrize relies on when it
            // indexes by gift.
            return std::vector<platform::display::Point>(count, {0, 0});
    }
}

std::shared_ptr<ChestIcon> ChestIcon::create(std::int32_t chestId, PurchaseQuery onCheckChest) {
    auto icon = std::make_shared<ChestIcon>(chestId, std::move(onCheckChest));
    // Building is kept out of the constructor because buildContent calls shared_from_this, which
    // works only once a shared_ptr owns the icon.
    icon->buildContent();
    return icon;
}

ChestIcon::ChestIcon(std::int32_t chestId, PurchaseQuery onCheckChest)
    : _chestId(chestId), _onCheckChest(std::move(onCheckChest)) {
    createContent(nullptr);
    if (!slotOf(chestId))
        throw std::runtime_error("Can`t find chest data.");
    _graphics = graphicsOf(chestId);
    // If no entry has this id, the cost stays -1, which onTap takes as not for sale, and the
    // contents keep their defaults.
    for (const auto& entry : config::ChestsConfig::ChestOpenCost())
        if (entry.id == chestId) {
            _cost = entry.keysCount;
            if (const auto* contents = config::ChestsConfig::getObjectData(entry.name))
                _contents = *contents;
            break;
        }
    // Only boosters with a positive count become gifts, in this order. With bomb1 2, hammer 1 and
    // the rest 0, there are two gifts, so giftOffsets uses its row for two.
    const std::pair<const char*, std::int32_t> counts[] = {{"bomb1", _contents.bomb1},
                                                           {"bomb2", _contents.bomb2},
                                                           {"bomb3", _contents.bomb3},
                                                           {"hammer", _contents.hammer},
                                                           {"time", _contents.time}};
    for (const auto& [name, count] : counts)
        if (count > 0)
            _gifts.emplace_back(name, count);
}

void ChestIcon::buildContent() {
    auto* slot = slotOf(_chestId);
    if (!slot)
        throw std::runtime_error("Can`t find chest data.");
    const double wait = slot->GetTimeForOpenChest();
    // Only a wait of exactly 0 counts as available; anything else takes the waiting branch below.
    _available = wait == 0;

    const auto lib = util::ImageUtil::defaultLibrary();
    if (lib && lib->containsAnimation(CHEST_MOVIE)) {
        _chest = lib->createMovie(CHEST_MOVIE);
        _chest->goTo(0);
        _chest->stop();
        // Its frames are what the button's touches land on.
        _chest->setTouchable(true);
    }
    // The icon owns the button and the button holds this callback, so a strong pointer here would
    // keep both alive for good.
    const std::weak_ptr<ChestIcon> weak = std::static_pointer_cast<ChestIcon>(shared_from_this());
    _button = util::ButtonUtil::createDisplayTextButton(
        _chest, std::string(), platform::display::Point{0, 0},
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onTap();
        },
        48, -1, 0xFFFFFF, false);
    content->addChild(_button);

    if (_available) {
        if (!_graphics)
            throw std::runtime_error("ALARM CHEST DATA == NULL");
        if (_chest)
            _chest->goTo(_graphics->frame);
        // Prepared while the chest is still closed, so that it is ready when the purchase plays
        // it.
        makeOpeningMovie();
        return;
    }
    _waitText = util::TextUtil::createTxt(0, 0, WAIT_INITIAL_TEXT, util::TextUtil::ZA_DOD_MAIN,
                                          WAIT_TEXT_SIZE, "center", util::TextUtil::WHITE);
    if (_waitText)
        content->addChild(_waitText);
    // Scales and places the placeholder, so the text has its position before the countdown
    // supplies a real time.
    updateTimerText(WAIT_INITIAL_TEXT);
    TimerExpired->addListener(this, &ChestIcon::onWaitOver);
    createTimer(wait);
}

void ChestIcon::makeOpeningMovie() {
    // Does nothing when the movie exists, so buildContent and purchase can both call it without
    // adding a second movie or listener.
    if (_opening || !_graphics)
        return;
    const auto lib = util::ImageUtil::defaultLibrary();
    if (!lib || !lib->containsAnimation(_graphics->openMovie))
        return;
    _opening = lib->createMovie(_graphics->openMovie);
    _opening->goTo(0);
    _opening->stop();
    _opening->setVisible(false);
    _opening->setTouchable(false);
    if (const auto done = _opening->completeEvent())
        done->addListener(this, &ChestIcon::onOpeningEnd);
    content->addChild(_opening);
}

// Rewinds and hides the movie instead of freeing it, so that the next purchase can play it again.
// Taking it off the juggler pairs with the add in playOpening.
void ChestIcon::onOpeningEnd() {
    if (!_opening)
        return;
    _opening->goTo(0);
    _opening->stop();
    _opening->setVisible(false);
    MainJuggler::get().remove(_opening.get());
}

void ChestIcon::updateTimerText(const std::string& timeText) {
    if (!_waitText)
        return;
    // Back to full size first: the width must be measured unscaled, or an earlier shrink would
    // distort the new one. With a limit of 200, a text 250 wide gets scale 0.8, and one 180 wide
    // stays at 1.
    _waitText->setScale(1);
    _waitText->setText(timeText);
    const double limit = adaptSize(WAIT_TEXT_MAX_WIDTH);
    if (_waitText->width() > limit)
        _waitText->setScale(limit / _waitText->width());
    // The pivot follows the text's current size, so it is set again after each change. With the
    // top as pivot, a chest 300 high and a gap of 10 put the text's upper edge at y 160.
    _waitText->alignPivot("center", "top");
    const double half = _chest ? _chest->height() / 2 : 0;
    _waitText->setPosition(0, half + adaptSize(WAIT_GAP));
}

void ChestIcon::onWaitOver() {
    // buildContent adds this listener again if the slot still reports a wait, so the old one goes
    // first.
    if (TimerExpired)
        TimerExpired->removeListener(this, &ChestIcon::onWaitOver);
    clearChest();
    buildContent();
}

// Leaves _opening alone: purchase calls this just before playing that movie. Whoever discards the
// icon has to free it separately, as destroy does.
void ChestIcon::clearChest() {
    if (_button) {
        _button->removeFromParent();
        _button->destroy();
        _button.reset();
    }
    _chest.reset();
    if (_waitText) {
        _waitText->removeFromParent(true);
        _waitText.reset();
    }
}

void ChestIcon::onTap() {
    if (isDisposed || !_available)
        return;
    if (const auto& snd = app().snd)
        snd->playSound(sound::assets::ClickS);
    // The owner's query can refuse the tap; the click has sounded by then, but neither a purchase
    // nor a dialog follows.
    if (_onCheckChest && !_onCheckChest())
        return;
    // Exactly enough is enough: at a cost of 10, 10 keys buy the chest and leave 0, while 9 bring
    // up the dialog. An unknown cost of -1 also ends at the dialog.
    if (_cost != -1 && data::SantaEventData::KeysCount() >= _cost) {
        purchase();
        return;
    }
    const auto& screens = app().screenManager;
    if (screens && screens->currentScreen)
        screens->currentScreen->addDialog(
            GiftQuestDialogs::current().make(GiftQuestDialogs::Kind::NotEnoughKeys, -1));
}

void ChestIcon::purchase() {
    auto* slot = slotOf(_chestId);
    const auto data = appData();
    // Checked before anything is changed, so a failure here costs no keys.
    if (!slot || !data)
        return;
    // The keys, the opening and the owed boosters go to the store together: a process that
    // ends now or in the flight leaves the gift to be paid, never lost nor paid twice.
    slot->MarkOpenTime();
    PendingGrants::set(*data, GRANT_SOURCE, _gifts);
    const auto event = SantaQuestEventManager::currentOfApp();
    // Read before the count is changed: 12 keys at a cost of 10 leave 2.
    const std::int32_t keys = data::SantaEventData::KeysCount() - _cost;
    if (event) {
        event->setKeysCount(keys);
    } else {
        // With no current event there is no manager to take the new count, so it goes straight
        // into the record and is written here, after the opening time and the grants are set.
        if (data->santaQuestEventData)
            data->santaQuestEventData->goldKeysCount = keys;
        data->write();
    }
    // A listener may destroy this icon during the dispatch. The extra reference keeps the object
    // alive, so that isDisposed can still be read afterwards.
    auto keep = shared_from_this();
    if (EventBuyChest)
        EventBuyChest->dispatch();
    if (isDisposed)
        return;
    // The waiting branch of buildContent makes no opening movie, so it has to be ensured before
    // the rebuild.
    makeOpeningMovie();
    if (TimerExpired)
        TimerExpired->removeListener(this, &ChestIcon::onWaitOver);
    clearChest();
    buildContent();
    // Must follow the rebuild, since it hides the new button and wait text and puts the movie
    // above them.
    playOpening();
    const std::weak_ptr<ChestIcon> weak = std::static_pointer_cast<ChestIcon>(shared_from_this());
    // Both calls hold the icon weakly, so a pending one neither keeps it alive nor acts on it once
    // disposed. The gifts start at 0.8 s and the chest returns at 1.5 s, 0.7 s later.
    addDelayedCall(MainJuggler::shared(), PRIZE_DELAY, std::function<void()>([weak] {
                       if (auto self = weak.lock(); self && !self->isDisposed)
                           self->startPrize();
                   }));
    addDelayedCall(MainJuggler::shared(), BACK_DELAY, std::function<void()>([weak] {
                       if (auto self = weak.lock(); self && !self->isDisposed)
                           self->showBack();
                   }));
}

void ChestIcon::playOpening() {
    if (const auto& snd = app().snd)
        snd->playSound(sound::assets::Chest_openingS);
    if (_button)
        _button->setVisible(false);
    if (_waitText)
        _waitText->setVisible(false);
    if (!_opening)
        return;
    // Above the rebuilt chest.
    content->addChild(_opening);
    _opening->goTo(0);
    _opening->setVisible(true);
    _opening->playOnce();
    auto& clock = MainJuggler::get();
    // The movie may still be on the juggler if its last run has not ended, so it is added only
    // when absent.
    if (!clock.contains(_opening.get()))
        clock.add(_opening);
}

void ChestIcon::startPrize() {
    // The offsets are stored before the event goes out, so listeners reading BoostersGiftData find
    // them set. Two gifts get (0, -180) and (580, -380).
    const auto offsets = giftOffsets(_gifts.size());
    for (std::size_t i = 0; i < _gifts.size(); ++i) {
        _gifts[i].startPosX = static_cast<std::int32_t>(offsets[i].x);
        _gifts[i].startPosY = static_cast<std::int32_t>(offsets[i].y);
    }
    if (EventChestStartPrize)
        EventChestStartPrize->dispatch();
}

void ChestIcon::showBack() {
    // Undoes the hiding done by playOpening.
    if (_button)
        _button->setVisible(true);
    if (_waitText)
        _waitText->setVisible(true);
}

void ChestIcon::destroy() {
    if (isDisposed)
        return;
    // The senders go first, so nothing later in the teardown can raise an event through them. The
    // base is destroyed last.
    EventBuyChest = freeEventSender(EventBuyChest);
    EventChestStartPrize = freeEventSender(EventChestStartPrize);
    if (_opening) {
        MainJuggler::get().remove(_opening.get());
        _opening->removeFromParent(true);
        _opening.reset();
    }
    clearChest();
    EventTimerView::destroy();
}

}  // namespace project::specialEvents::xmasGift
