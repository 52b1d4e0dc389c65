/*
 * Runs the level map screen: a long scrolling column of level buttons over scenery, fixed buttons
 * around it, and a queue of dialogs offered on entry. add builds it all, fills the queue and
 * launches it, unless a level-up hide animation must play first; then the end of that animation
 * launches it. Each step passes the scroll position to the scenery and the snow and builds further
 * buttons next to those already there. updateLevelButtons tears down the scrolling part and the
 * icon panel and builds them again from current player data. Stored callbacks hold weak pointers,
 * while listeners bound to this are removed in destroy.
 */
#include "project/screen/levelPack/LevelPack.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/managers/AdManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/core/Clock.h"
#include "platform/display/Event.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Image.h"
#include "platform/display/MeshBatch.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "project/abstract/DCObject.h"
#include "project/app/Application.h"
#include "project/app/GameBlocker.h"
#include "project/buttons/FacebookSquareButton.h"
#include "project/buttons/LevelPackButton.h"
#include "project/buttons/TouchButton.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/appleSignIn/AppleSignInManager.h"
#include "project/config/Config.h"
#include "project/data/AppData.h"
#include "project/dialog/BeatenDialog.h"
#include "project/dialog/InfoDialog.h"
#include "project/dialog/levelEnd/DefeatDialog.h"
#include "project/dialog/smartDailyBonus/SmartDailyBonusDialog.h"
#include "project/facebook/FbManager.h"
#include "project/managers/endlessLevels/EndlessLevelsModel.h"
#include "project/managers/rateUs/RateUsManager.h"
#include "project/managers/rewardedAds/RewardedAdsManager.h"
#include "project/preloader/ResourceManager.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/CrossPromo.h"
#include "project/screen/levelPack/IconsPanel.h"
#include "project/screen/levelPack/LevelPackAnimations.h"
#include "project/screen/levelPack/LevelPackFriends.h"
#include "project/screen/levelPack/LevelPackScroller.h"
#include "project/screen/levelPack/LevelPositions.h"
#include "project/screen/levelPack/SyncView.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "project/snow/SnowManager.h"
#include "project/sound/MusicManager.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionDialogAutoOpenManager.h"
#include "project/specialEvents/competition/CompetitionFreezeController.h"
#include "project/specialEvents/competition/CompetitionIconManager.h"
#include "project/specialEvents/competition/CompetitionMultiplierElement.h"
#include "project/specialEvents/competition/config/CompetitionSettings.h"
#include "project/specialEvents/levelUp/LevelUpData.h"
#include "project/specialEvents/levelUp/LevelUpEventController.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "project/specialEvents/levelUp/LevelUpMapElement.h"
#include "project/specialEvents/levelUp/LevelUpResources.h"
#include "project/specialEvents/pot/PotManager.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "project/util/AdUtils.h"
#include "project/util/ButtonUtil.h"
#include "project/util/MobileUtilsHelper.h"
#include "project/util/MovieUtils.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/StaticMovie.h"

namespace project::screen::levelPack {

using platform::display::Image;
using platform::display::MeshBatch;
using platform::display::Point;
using platform::display::Sprite;

namespace {
constexpr double U = 1024;  // design units of the map's layout steps
constexpr double SCENERY_Y = 9332;
constexpr double ENTRY_SCROLL = 28458;
// The offset handed to the scroller grows with the endless-level multiplier: 301300 design units
// at 0, 378100 at 2.
constexpr double MIN_SCROLL_OFFSET = 301300;
constexpr double MIN_SCROLL_OFFSET_PER_ENDLESS_STEP = 38400;
}  // namespace

// Only stores the entry data. The display is built in add, because the building code needs
// shared_from_this, which does not work during construction. The NaN scroll position means that no
// step has been seen yet.
LevelPack::LevelPack(const LevelPackInitData& data)
    : Screen(NAME),
      _prevScrollYPos(std::numeric_limits<double>::quiet_NaN()),
      _dialogsQueue(dialog::Dialog::onAnyDialogRemovedEvent) {
    // The banner's height in stage units, cut to a whole number: 100 at scale 0.75 gives 133. It
    // stays at its initial value without a bottom banner, and the layout code subtracts it to lift
    // the lower buttons.
    if (app().ads && app().ads->isBottomAds && Main::scaleY > 0)
        _bottomAdsHeight = static_cast<std::int32_t>(DIZeroroRezor::BANNERAD_HEIGHT / Main::scaleY);
    _isFinalLevel = data.isFinalLevel;
    _fromLevelNum = data.fromLevelNum;
    _withAds = data.withAds;
    _afterComplete = data.afterComplete;
    _afterCompetitionPrize = data.afterCompetitionPrizeAchieved;
}

LevelPack::~LevelPack() = default;

// This count bounds everything that is built: levels run from 1 to it, indices from 0 to one less.
// It can differ between calls when the player data changes, so callers ask for it anew.
std::int32_t LevelPack::maxLevelCount() const {
    const auto& data = appData();
    return data ? data->maxLevelCount() : data::AppData::DefaultMaxLevelsCount;
}

// The level's internal y and the entry offset are added in design units, and the sum is adapted
// once.
double LevelPack::scrollPositionForLevel(std::int32_t levelNum) {
    return orrinFramework::util::DeviceAdapt::adaptSize(
        ENTRY_SCROLL + LevelPositions::getInternalPositionByLevelNum(levelNum).y);
}

// 1. Life cycle
// ------------------------------------------------------------------------------------
void LevelPack::add() {
    Screen::add();
    // The two layers must exist before addGraphic, which puts them on the display and, through the
    // icon panel, may already add the cross promotion to the button layer.
    _btnLayer = Sprite::create();
    _snowLayer = Sprite::create();
    _snowLayer->setTouchable(false);
    _levelMapAtlas = levelMapAtlas();
    // A new day gives back the day's rewarded views before a defeat.
    managers::rewardedAds::RewardedAdsManager::refreshRVAttempts();
    // The events are refreshed before anything is drawn, since addGraphic asks them whether the
    // level-up element and its button are due.
    if (const auto& events = app().eventsManager)
        events->refreshData();
    addGraphic();
    // The sync indicator in the top-left corner, shown while the Facebook manager syncs.
    _syncView = SyncView::create(_levelMapAtlas);
    _syncView->content->setPosition(adaptSize(20), adaptSize(20));
    content->addChild(_syncView->content);
    _syncView->removeEvent->addListener(this, &LevelPack::onRemoveSyncView);
    createCrossPromoImage();
    createUIButtons();
    // Start-up offers, in this order; the queue opens them one after another from the launch.
    checkLevelUpDialogs();
    if (_isFinalLevel)
        queueStartUp(StartUpDialogs::Kind::AllLevelsDone);
    if (auto sale = DIZeroroRezor::getIAPSaleData(); sale.is_object())
        _saleData = std::move(sale);
    // One reading of the clock serves both the interval check and the time stored as the last sale
    // shown.
    _saleNow = static_cast<double>(platform::core::Clock::device().nowMs());
    // These dialogs ask for first priority, so they do not simply line up behind the level-up
    // dialogs queued above.
    autoOpenCompetitionDialogs();
    tryToShowUpdateDialog();
    tryToShowSaleDialog();
    _snowManager = snow::SnowManager::create(_snowLayer, 60, 8);
    // The friends' part draws on the scroll overlay, so addGraphic must have run. Its callbacks
    // are wired before createFbElements, so they are in place for anything that call sets off.
    _friends = LevelPackFriends::create(_scrollOverlay);
    wireFriends();
    _friends->createFbElements();
    tryToDisplaySmartDailyBonus();
    tryToShowPotDialog();
    showRateUsDialog();
    tryOpenEventDialogAfterCompleteLevel();
    // The flag keeps the listener from being registered twice and tells destroy whether there is
    // one to remove.
    if (!_listensToActivation && app().onActivatedEvent) {
        app().onActivatedEvent->addListener(this, &LevelPack::onActivatedEvent);
        _listensToActivation = true;
    }
    listenToAppleSignIn(true);
    if (const auto& music = app().mus)
        music->playLoop(sound::assets::MenuS);
    content->addChild(_btnLayer);
    content->addChild(_snowLayer);  // snow falls in front of the buttons
    if (_withAds)
        util::AdUtils::showFullscreenAd(nullptr, true);
    // A chest or key reached hides first; its end launches the queue.
    if (!tryToChangeLevelUpState())
        _dialogsQueue.launch();
}

// Used for the first build and for each rebuild. On a rebuild the old scroller, panel and level-up
// element must already be gone, because new ones are made here and, for the scroller, without
// looking for an old one. Parts are added from back to front.
void LevelPack::addGraphic() {
    createScrollingContent();
    if (_bottomAdsHeight > 0) {
        const auto& rm = app().resourceManager;
        const auto lib = rm ? rm->levelMapAnimationLib : nullptr;
        if (lib && lib->containsStaticMovie("snow_ground")) {
            // The strip of snow starts 350 units left of the stage and is 700 wider than it, so it
            // hangs over by 350 on both sides.
            auto ground = util::MovieUtils::createStaticMovie("snow_ground", lib, -350, 0);
            ground->setWidth(Main::stageWidth + adaptSize(700));
            ground->setY(Main::stageHeight + adaptSize(25));
            ground->setTouchable(false);
            content->addChild(ground);
            _snowGround = ground;
        }
    }
    createIconsPanel();
    tryToCreateLevelUp();
    // On a rebuild these layers are on the display already. Adding them again brings them in front
    // of the new scroller and icon panel.
    content->addChild(_snowLayer);
    content->addChild(_btnLayer);
    // The sync indicator stays above a rebuilt map.
    if (_syncView && _syncView->content)
        content->addChild(_syncView->content);
}

void LevelPack::createScrollingContent() {
    const std::int32_t multiplier =
        managers::endlessLevels::EndlessLevelsModel::levelsExtraMultiplier(appData().get());
    _scrollContainer = LevelPackScroller::create(Main::stageWidth, Main::stageHeight);
    _scrollContainer->setElasticity(0.2);
    _scrollContainer->setHorizontalScrollPolicy(platform::ui::ScrollPolicy::Off);
    _scrollContainer->setHasElasticEdges(false);
    // The range is measured once: the buttons added later never reach below the scenery, and
    // measuring thousands of pictures every frame would cost the fling its frames.
    _scrollContainer->setMeasureContentEachFrame(false);
    _scrollContainer->minScrollPositionOffsetY =
        adaptSize(MIN_SCROLL_OFFSET + MIN_SCROLL_OFFSET_PER_ENDLESS_STEP * multiplier);
    content->addChild(_scrollContainer);

    // Two layers scroll together: the sprite holds scenery, buttons and digits, the overlay what
    // lies above them, such as the friends' and the level-up elements. adaptScroll gives both the
    // same y.
    _scrollSprite = Sprite::create();
    _scrollOverlay = Sprite::create();
    _lvlBtnSprite = Sprite::create();
    _scrollSprite->addChild(_lvlBtnSprite);
    // The batches are added after the button sprite, so digits and stars are drawn over the
    // buttons. They take no touches, so a tap on a number still reaches the button below.
    for (auto& batch : _digitBatches) {
        batch = MeshBatch::create();
        batch->setTouchable(false);
        _scrollSprite->addChild(batch);
    }
    // Buttons added inside the content as the window grows, and scenery floors replaced as the
    // map scrolls, do not change the range: keep their notices from the scroller, which would
    // measure the whole map for each of them.
    for (const auto& layer : {_scrollSprite, _scrollOverlay}) {
        // A raw pointer is enough: the listener is kept by the very layer it points at, and a
        // shared pointer would make the layer own itself. Notices about the layer itself pass, and
        // only those from its children are stopped.
        platform::display::EventDispatcher* self = layer.get();
        for (const auto type : {platform::display::Event::ADDED, platform::display::Event::REMOVED})
            layer->addEventListener(type, [self](platform::display::Event& e) {
                if (e.target() != self)
                    e.stopPropagation();
            });
    }
    _scrollContainer->content()->addChild(_scrollSprite);
    _scrollContainer->content()->addChild(_scrollOverlay);

    _levelPackAnimations = LevelPackAnimations::create(_levelMapAtlas, content);
    _levelPackAnimations->content->setY(adaptSize(SCENERY_Y));
    // Index 0 puts the scenery behind the buttons and digits that were added before it.
    _scrollSprite->addChildAt(_levelPackAnimations->content, 0);
    // Comes last because it measures the height of the sprite, and the scenery is what gives it
    // that height.
    adaptScroll();
}

void LevelPack::adaptScroll() {
    const auto& data = appData();
    const std::int32_t maxDone = data ? data->maxDoneLevel() : 0;
    // A new player starts at level 1, others at their highest completed level. A level passed in
    // by the caller takes precedence unless it is -1, meaning none, or above the level count: with
    // 200 levels, 30 is used and 250 is ignored.
    _startLevel = maxDone == 0 ? 1 : maxDone;
    if (_fromLevelNum != -1 && _fromLevelNum <= maxLevelCount())
        _startLevel = _fromLevelNum;

    const double height = _scrollSprite->height();  // before any button exists
    // The sprite is moved up by 8.8 steps of 1024, which is 9011.2 design units, and the scroll
    // height gets 307.2 on top. At a one-to-one scale a height of 20000 gives y 10988.8 and a
    // maximum of 20307.2.
    _scrollSprite->setY(height - adaptSize(8.8 * U));
    _scrollOverlay->setY(_scrollSprite->y());
    _scrollContainer->maxHeight = height + adaptSize(0.3 * U);
    waterfall(_startLevel);
    // The scroller does not measure by itself each frame, so the range is renewed by hand here.
    // The position is set after that, as it would otherwise be judged against a range that does
    // not know this content.
    _scrollContainer->invalidateScrollRange();
    _scrollContainer->validate();
    _scrollContainer->setVerticalScrollPosition(scrollPositionForLevel(_startLevel));

    // The map can be rebuilt within this short delay, which replaces the scenery. The weak pointer
    // then finds the old one gone or disposed, and the call does nothing.
    const std::weak_ptr<LevelPackAnimations> scenery = _levelPackAnimations;
    addDelayedCall(orrinFramework::motion::MainJuggler::shared(), 0.02, [scenery] {
        if (auto s = scenery.lock(); s && !s->isDisposed) {
            s->updateBack(0, true);
            s->firstUpdateBuildings();
        }
    });
    // The argument's sign depends on the half of the map the player starts in. With 200 levels,
    // level 150 passes -100 and level 100 passes 100. Dividing by 2.0 keeps the half of an odd
    // count.
    _levelPackAnimations->updateEffects(_startLevel > maxLevelCount() / 2.0 ? -100 : 100);
}

// The left-hand buttons and the icon column
// -------------------------------------------------------------------
void LevelPack::createUIButtons() {
    // The competition icon has to come after the Facebook button, because its place depends on
    // whether that button is visible.
    addHomeButton();
    createFacebookButton();
    placeCompetitionIcon();
}

void LevelPack::placeCompetitionIcon() {
    using specialEvents::competition::CompetitionIconManager;
    const auto at = competitionIconPosition();
    CompetitionIconManager::initIcon(_btnLayer, at.x, at.y);
    CompetitionIconManager::createIcon();
}

void LevelPack::whenCompetitionEnded() {
    // The map's multiplier badge belongs to the iteration that ended.
    if (_competitionMultiplier) {
        _competitionMultiplier->content->removeFromParent();
        _competitionMultiplier->destroy();
        _competitionMultiplier.reset();
    }
    const auto& events = app().eventsManager;
    if (const auto manager = events ? events->competitions : nullptr)
        manager->showMainDialogWithData(nullptr, nullptr);
}

void LevelPack::createFacebookButton() {
    const auto& data = appData();
    // shared_from_this gives a base class pointer, so it is stored as a Screen and cast back to
    // LevelPack inside the callback. The other callbacks of this class do the same.
    const std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(shared_from_this());
    // The first connection is rewarded: the gift badge shows until the player has once connected.
    _fbConnectBtn = buttons::FacebookSquareButton::create(
        [weak] {
            if (auto self = std::static_pointer_cast<LevelPack>(weak.lock());
                self && !self->isDisposed)
                self->onFacebookButtonTouched();
        },
        data && data->wasFBConnected ? "" : "icon_gift1");
    _fbConnectBtn->setPosition(adaptSize(146), adaptSize(258));
    _btnLayer->addChild(_fbConnectBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_fbConnectBtn));
    specialEvents::competition::CompetitionFreezeController::add(_fbConnectBtn);
    const auto& apple = app().appleSignIn;
    // A signed-in player's button is made but hidden. The code that places the icons can thus ask
    // for its visibility, and a later sign-in only has to hide it.
    _fbConnectBtn->setVisible(!(data && data->isFacebookConnected) &&
                              !(apple && apple->isSignedIn()));
}

void LevelPack::onFacebookButtonTouched() {
    // The friends' part logs in (offline: the no-internet message) and rewards the first
    // connection.
    if (_friends)
        _friends->onFbConnectTouched();
}

// Each thing shown above the icon pushes it down by 276 design units: y is 258 with neither the
// Facebook button nor the gift quest icon, 534 with one and 810 with both. The values are not
// adapted here.
platform::display::Point LevelPack::competitionIconPosition() const {
    int k = 0;
    if (_fbConnectBtn && _fbConnectBtn->visible())
        ++k;
    if (IconsPanel::showsSantaQuestIcon())
        ++k;
    return {146, 258 + 276.0 * k};
}

void LevelPack::createIconsPanel() {
    _iconsPanel = IconsPanel::create(std::static_pointer_cast<abstract::View>(shared_from_this()));
    // The listeners are attached before init, which is what starts the countdowns.
    _iconsPanel->iapPromoTimeExpiredEvent->addListener(this, &LevelPack::reCreateRightPanel);
    _iconsPanel->pushSaleTimeExpiredEvent->addListener(this, &LevelPack::reCreateRightPanel);
    _iconsPanel->init();
    content->addChild(_iconsPanel->content);
    // Four column icons leave no room for the cross promotion, three do. Since this runs for each
    // new panel, a promotion removed earlier comes back when an offer has ended and the column is
    // short enough.
    if (_iconsPanel->buttonsCount() > IconsPanel::CROSS_PROMO_MAX_ICONS)
        removeCrossPromoImage();
    else
        createCrossPromoImage();
}

void LevelPack::destroyIconsPanel() {
    if (!_iconsPanel)
        return;
    // The listeners go first, so the old panel can no longer ask for a replacement while it is
    // being taken down.
    _iconsPanel->iapPromoTimeExpiredEvent->removeListener(this, &LevelPack::reCreateRightPanel);
    _iconsPanel->pushSaleTimeExpiredEvent->removeListener(this, &LevelPack::reCreateRightPanel);
    if (_iconsPanel->content)
        _iconsPanel->content->removeFromParent();
    _iconsPanel->destroy();
    _iconsPanel.reset();
}

// Runs inside the dispatch of the panel that it destroys. The new panel reads the offers again, so
// the column closes up over one that is no longer current.
void LevelPack::reCreateRightPanel() {
    if (isDisposed || !content)
        return;
    destroyIconsPanel();
    createIconsPanel();
}

void LevelPack::createCrossPromoImage() {
    // Several paths call this, so an existing promotion, a missing button layer or a full column
    // each end it quietly.
    if (_crossPromo || !_btnLayer ||
        (_iconsPanel && _iconsPanel->buttonsCount() > IconsPanel::CROSS_PROMO_MAX_ICONS))
        return;
    _crossPromo = CrossPromo::create();
    // The promotion is moved up by the banner's height and the bottom inset: a banner of 133 units
    // and no inset give y -133.
    _crossPromo->content->setY(-_bottomAdsHeight - Main::iOSBottomOffset());
    _btnLayer->addChild(_crossPromo->content);
    if (_crossPromo->hasImage())
        specialEvents::competition::CompetitionFreezeController::add(_crossPromo);
}

void LevelPack::removeCrossPromoImage() {
    if (!_crossPromo)
        return;
    // The freeze controller is told first, while the pointer it is given still belongs to a live
    // object.
    specialEvents::competition::CompetitionFreezeController::remove(_crossPromo.get());
    _crossPromo->destroy();
    _crossPromo.reset();
}

// Level-up moves
// -----------------------------------------------------------------------------------------
namespace {
// Null without an events manager or without the level-up event, so callers check the result before
// they use it.
std::shared_ptr<specialEvents::levelUp::LevelUpManager> levelUpManager() {
    const auto& events = app::Application::instance().eventsManager;
    return events ? events->levelUp : nullptr;
}
}  // namespace

void LevelPack::tryToCreateLevelUp() {
    const auto manager = levelUpManager();
    // Called while the map is built and again when the app becomes active, as the event may have
    // become ready in between. The first test keeps a second element from being made.
    if (_levelUpElement || !manager || !manager->IsEventReady() || !_scrollOverlay)
        return;
    // A state the layer moves on at once (a key lost while away) reaches the map's answers.
    listenToLevelUp();
    _levelUpElement = std::make_shared<specialEvents::levelUp::LevelUpMapElement>();
    // The element is told its container before create, which is when it builds its pictures.
    _levelUpElement->setScrollUIContainer(_scrollOverlay);
    _levelUpElement->create();
}

void LevelPack::listenToLevelUp() {
    const auto manager = levelUpManager();
    // Two methods call this, in an order that depends on the event's state. The flag leaves one
    // registration at most, which destroy takes back.
    if (_listensToLevelUp || !manager)
        return;
    manager->stateChangedEvent->addListener(this, &LevelPack::onChangeStateLevelUp);
    _listensToLevelUp = true;
}

void LevelPack::destroyLevelUpElement() {
    if (auto element = std::move(_levelUpElement))
        element->destroy();
}

// Starts the hide animation of a chest or key if one is due and says whether it did. On true the
// caller has to hold the dialog queue: add does not launch it, and the others call skipNext. The
// chest is tested first, so one animation at most starts per call.
bool LevelPack::tryToChangeLevelUpState() {
    const auto manager = levelUpManager();
    if (!manager || !manager->IsEventReady())
        return false;
    if (manager->controller() && manager->eventData()) {
        // The listener must be in place before an animation starts. The state change at its end is
        // what lifts the input block and lets the queue go on.
        listenToLevelUp();
        if (!manager->isLevelMapIconAvailable() && _iconsPanel)
            _iconsPanel->destroyLevelUpButton();
        const auto& blocker = app().gameBlocker;
        if (manager->canHideChest()) {
            // Input is blocked for the length of the animation. onChangeStateLevelUp removes the
            // block once the chest or the key is hidden.
            if (blocker)
                blocker->createBlock();
            manager->controller()->startHideChestAnimation();
            return true;
        }
        if (manager->canHideKey()) {
            if (blocker)
                blocker->createBlock();
            manager->controller()->startHideKeyNormalAnimation();
            return true;
        }
    }
    return false;
}

void LevelPack::onChangeStateLevelUp() {
    using M = specialEvents::levelUp::LevelUpData;
    const auto manager = levelUpManager();
    if (isDisposed || !manager || !manager->eventData())
        return;
    const int state = manager->chestState();
    // A chest about to hide or a key just found starts something on the map, so the next dialog is
    // held back until it has been seen.
    if (state == M::STATE_CHEST_READY_TO_HIDE || state == M::STATE_KEY_FOUND)
        _dialogsQueue.skipNext();
    if ((state == M::STATE_KEY_START_SHOW || state == M::STATE_KEY_LOST_INFO) && _iconsPanel)
        _iconsPanel->createLevelUpButton(true);
    if (state == M::STATE_CHEST_HIDED || state == M::STATE_KEY_HIDED) {
        // The animation is over: input is given back and the queue goes on. If add left the queue
        // unlaunched because of this animation it is launched first, and resume then lifts a hold
        // set by skipNext.
        if (const auto& blocker = app().gameBlocker)
            blocker->destroyBlock();
        if (!_dialogsQueue.wasLaunched())
            _dialogsQueue.launch();
        _dialogsQueue.resume();
    }
}

void LevelPack::onActivatedEvent() {
    if (isDisposed)
        return;
    // This part is for every player. What follows needs a Facebook connection and is left out for
    // the others.
    tryToCreateLevelUp();
    const auto& data = appData();
    if (!data || !data->isFacebookConnected)
        return;
    // The cloud's answers to the sync (highest level, stars) rebuild the map through the
    // friends' part of the map; a hide animation due now holds the queue.
    if (tryToChangeLevelUpState())
        _dialogsQueue.skipNext();
    // The listener for cloud updates is set before the sync is asked for, so that no answer can
    // come before anyone listens.
    if (_friends)
        _friends->listenCloudUpdates();
    if (const auto& cloud = app().cloudManager)
        cloud->sync();
}

void LevelPack::addHomeButton() {
    const std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(shared_from_this());
    _homeBtn = util::ButtonUtil::createButton("circleBtn", "menuSign", Point{0, 0}, [weak] {
        if (auto self = std::static_pointer_cast<LevelPack>(weak.lock()); self && !self->isDisposed)
            self->onHomeTouched();
    });
    // Lifted by the banner and the bottom inset, as the cross promotion is, so that it stays
    // reachable above an ad.
    _homeBtn->setPosition(adaptSize(146),
                          adaptSize(1370) - _bottomAdsHeight - Main::iOSBottomOffset());
    _btnLayer->addChild(_homeBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_homeBtn));
}

void LevelPack::onHomeTouched() {
    if (const auto& sounds = app().snd)
        sounds->playSound(sound::assets::ClickS);
    app().changeScreen(mainMenu::MainMenu::create());
}

void LevelPack::step() {
    if (isDisposed)
        return;
    // The position is read once, so scenery and snow work from the same value in this step.
    // Without a scroller it counts as 0.
    const double position = _scrollContainer ? _scrollContainer->verticalScrollPosition() : 0;
    if (_levelPackAnimations)
        _levelPackAnimations->update(position);
    stepUpdateLevelButtons();
    snow::SnowManager::setScrollPosition(position);
    Screen::step();
}

void LevelPack::destroy() {
    if (isDisposed)
        return;
    specialEvents::competition::CompetitionIconManager::removeIcon();
    // The level-up manager lives on after this screen. A listener left there would be called on a
    // destroyed map.
    if (_listensToLevelUp)
        if (const auto manager = levelUpManager())
            manager->stateChangedEvent->removeListener(this, &LevelPack::onChangeStateLevelUp);
    _listensToLevelUp = false;
    removeCrossPromoImage();
    if (_fbConnectBtn) {
        // Taken out of the freeze controller before it is destroyed, since the controller is
        // handed a raw pointer.
        specialEvents::competition::CompetitionFreezeController::remove(_fbConnectBtn.get());
        _fbConnectBtn->destroy();
        _fbConnectBtn.reset();
    }
    specialEvents::competition::CompetitionFreezeController::reset();
    if (_competitionMultiplier) {
        _competitionMultiplier->destroy();
        _competitionMultiplier.reset();
    }
    destroyLevelUpElement();
    specialEvents::levelUp::LevelUpResources::dispose();
    onRemoveSyncView();
    if (_friends) {
        _friends->destroy();
        _friends.reset();
    }
    stopWaitingForPlayerData();
    // The gift quest dialog may still be waiting for its delay, so its call is ended together with
    // the screen.
    _giftQuestCall = destroyOneDCObject(_giftQuestCall);
    if (_listensToActivation && app().onActivatedEvent)
        app().onActivatedEvent->removeListener(this, &LevelPack::onActivatedEvent);
    _listensToActivation = false;
    listenToAppleSignIn(false);
    // The panel and the scrolling content are released while the base class's content still
    // exists; Screen::destroy comes last.
    destroyIconsPanel();
    disposeScrollingContent();
    if (_homeBtn) {
        _homeBtn->destroy();
        _homeBtn.reset();
    }
    _dialogsQueue.destroy();
    Screen::destroy();
}

// Releases what createScrollingContent and the snow strip made, for a rebuild as well as for the
// end of the screen. Each part is tested by itself, so a map that is only partly built can be
// cleaned up too. The scenery is destroyed before the sprite that holds it.
void LevelPack::disposeScrollingContent() {
    if (_levelPackAnimations)
        _levelPackAnimations->destroy();
    _levelPackAnimations.reset();
    if (_scrollSprite) {
        _scrollSprite->removeFromParent();
        _scrollSprite->dispose();
    }
    if (_scrollOverlay) {
        _scrollOverlay->removeFromParent();
        _scrollOverlay->dispose();
    }
    if (_scrollContainer) {
        _scrollContainer->removeFromParent();
        _scrollContainer->dispose();
    }
    if (_snowGround) {
        _snowGround->removeFromParent();
        _snowGround->dispose();
    }
    // The batches share the level-map atlas's texture: dropping them leaves the atlas whole.
    for (auto& batch : _digitBatches)
        batch.reset();
    _scrollSprite.reset();
    _scrollOverlay.reset();
    _lvlBtnSprite.reset();
    _scrollContainer.reset();
    _snowGround.reset();
    // The flags must go together with the buttons. If they stayed set, createButtonForLevel would
    // take each level as built and the new map would lack those buttons.
    _buttonsCreated.clear();
}

void LevelPack::onRemoveSyncView() {
    // Called by the indicator's own event and again by destroy. The second call finds no view and
    // returns.
    if (!_syncView)
        return;
    _syncView->removeEvent->removeListener(this, &LevelPack::onRemoveSyncView);
    if (_syncView->content)
        _syncView->content->removeFromParent();
    _syncView->destroy();
    _syncView.reset();
}

void LevelPack::wireFriends() {
    const std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(shared_from_this());
    // The callbacks below share this lookup. It gives null once the map is gone or disposed, and
    // they then do nothing.
    const auto map = [weak] {
        auto self = std::static_pointer_cast<LevelPack>(weak.lock());
        return self && !self->isDisposed ? self : nullptr;
    };
    _friends->queueBeaten = [map] {
        if (auto self = map())
            self->addDialogQueueByClass<dialog::BeatenDialog>(false, false);
    };
    _friends->queueConnectedMessage = [map] {
        if (auto self = map()) {
            // The answer to a login can arrive after the player has moved on. On this map the
            // message waits in the queue; on another screen it opens there at once.
            const auto& screens = app().screenManager;
            if (screens && screens->currentScreen.get() == self.get())
                self->addDialogQueueByClass<dialog::InfoDialog>(
                    false, std::string("facebook_title"), std::string("connect_successfully"));
            else if (screens && screens->currentScreen)
                screens->currentScreen->addDialog(dialog::Dialog::create<dialog::InfoDialog>(
                    std::string("facebook_title"), std::string("connect_successfully")));
        }
    };
    _friends->rebuildMap = [map] {
        if (auto self = map())
            self->updateLevelButtons();
    };
    // A hide animation of the level-up event due at the new highest level holds the queue.
    _friends->afterHighestLevelRebuild = [map] {
        if (auto self = map(); self && self->tryToChangeLevelUpState())
            self->_dialogsQueue.skipNext();
    };
    _friends->hideFbButton = [map] {
        if (auto self = map())
            self->placeIconsSignedIn();
    };
}

void LevelPack::placeIconsSignedIn() {
    if (isDisposed || !_fbConnectBtn)
        return;
    // The button is hidden first, because competitionIconPosition counts it while it is visible.
    // With no gift quest icon, the competition icon then moves from y 534 to 258.
    _fbConnectBtn->setVisible(false);
    // The column moved up: the competition's icon is made again in its new place.
    specialEvents::competition::CompetitionIconManager::removeIcon();
    placeCompetitionIcon();
    if (_iconsPanel)
        _iconsPanel->placeSantaQuestIcon();
}

void LevelPack::listenToAppleSignIn(bool on) {
    // The old listener is removed in either case, so calling this twice with true still leaves
    // one. The event is held weakly: if its owner has dropped it, there is nothing to remove.
    if (const auto event = _appleSignedIn.lock())
        event->removeListener(this, &LevelPack::placeIconsSignedIn);
    _appleSignedIn.reset();
    const auto& apple = app().appleSignIn;
    if (!on || !apple || !apple->successLoginEvent())
        return;
    apple->successLoginEvent()->addListener(this, &LevelPack::placeIconsSignedIn);
    _appleSignedIn = apple->successLoginEvent();
}

void LevelPack::updateLevelButtons() {
    if (isDisposed || !content)
        return;
    // The old parts go before addGraphic makes new ones. The friends' part is kept and attached to
    // the new overlay at the end, since the one it was drawing on has been disposed.
    destroyIconsPanel();
    destroyLevelUpElement();
    disposeScrollingContent();
    // The new map starts at its own scroll position. A value from the old one would look like a
    // long scroll and build far more buttons than are needed.
    _prevScrollYPos = std::numeric_limits<double>::quiet_NaN();
    addGraphic();
    if (_friends)
        _friends->attach(_scrollOverlay);
}

// 2. Dialog queue
// ----------------------------------------------------------------------------------
void LevelPack::addDialogQueueByHandler(std::function<void()> handler,
                                        dialog::DialogClass dialogClass, bool firstPriority) {
    _dialogsQueue.addDialogToQueue(std::move(handler), std::move(dialogClass), firstPriority);
}

// 3. Levels
// ------------------------------------------------------------------------------------------
void LevelPack::startLevel(std::int32_t aLevel) {
    const auto& data = appData();
    if (!data)
        return;
    // A level started from the map is not a quest level. If the mark stayed, the next visit to the
    // map would open the gift quest dialog as though one had been played.
    if (data->santaQuestEventData && data->santaQuestEventData->isSantaQuestLevelLaunched)
        data->santaQuestEventData->isSantaQuestLevelLaunched = false;
    data->levelNum = aLevel;
    app().changeScreen(LevelScreen::create());
}

void LevelPack::waterfall(std::int32_t centre) {
    _waterfall = centre;
    // The range is cut to indices that exist. With a centre of 12 and a window of 10 it would be 2
    // to 22; with a centre of 4 it would start at 0. Levels further away are left to the steps
    // that follow.
    buildRange(std::max(centre - WINDOW, 0), std::min(centre + WINDOW, maxLevelCount() - 1));
    // The first and the last level are built whatever the centre is, so both are there before
    // adaptScroll has the range measured.
    createButtonForLevel(0);
    createButtonForLevel(maxLevelCount() - 1);
    // These hold how far from the centre each side has been built so far. stepUpdateLevelButtons
    // carries on from there.
    _stepUp = WINDOW;
    _stepDown = WINDOW;
}

void LevelPack::stepUpdateLevelButtons() {
    if (!_scrollContainer)
        return;
    const double position = _scrollContainer->verticalScrollPosition();
    // The distance is rounded up to whole indices, so a small movement still builds one more: if
    // an index took 100 units, moving by 250 would give 3. The first step after a build has no
    // earlier position and counts as no movement.
    const auto n = std::isnan(_prevScrollYPos)
                       ? 0
                       : static_cast<std::int32_t>(
                             std::ceil(std::abs(position - _prevScrollYPos) / SCROLL_PER_INDEX));
    if (position > _prevScrollYPos) {
        // The view moved down, towards the first levels.
        buildRange(_waterfall - _stepDown - n, _waterfall - _stepDown);
        _stepDown += n;
    } else {
        // The same for the upper side, 60 to 63 with those numbers. This branch also takes a step
        // without movement and the first one after a build, as a comparison with NaN is false. The
        // reach on both sides only grows, so scrolling back and forth builds more than the view
        // needs but does not take buttons away.
        buildRange(_waterfall + _stepUp, _waterfall + _stepUp + n);
        _stepUp += n;
    }
    _prevScrollYPos = position;
}

void LevelPack::buildRange(std::int32_t from, std::int32_t to) {
    // This test is made on the unclipped range, where a reversed order can only come from a
    // counting mistake. Clipping may reverse it quite normally: -5 to -2 becomes 0 to -2, and the
    // loop then builds nothing.
    if (from > to)
        throw std::logic_error("Wrong level indexes calculations");
    // Only indices that exist can be built; the window's bookkeeping may run past the ends.
    from = std::max(from, 0);
    to = std::min(to, maxLevelCount() - 1);
    for (std::int32_t i = from; i <= to; ++i)
        createButtonForLevel(i);
}

bool LevelPack::isBuilt(std::int32_t index) const {
    // Indices out of range, and those asked for before the list has been sized, count as not
    // built.
    return index >= 0 && static_cast<std::size_t>(index) < _buttonsCreated.size() &&
           _buttonsCreated[static_cast<std::size_t>(index)];
}

// Locked levels count as well, since their flag is set in the same way as that of real buttons.
std::int32_t LevelPack::builtCount() const {
    std::int32_t n = 0;
    for (bool b : _buttonsCreated)
        n += b ? 1 : 0;
    return n;
}

std::shared_ptr<buttons::LevelPackButton> LevelPack::levelButton(std::int32_t levelNum) const {
    // Searches the buttons on display, so a locked level or one not yet built gives null even
    // though its number is valid.
    if (!_lvlBtnSprite)
        return nullptr;
    for (std::int32_t i = 0; i < _lvlBtnSprite->numChildren(); ++i)
        if (auto b =
                std::dynamic_pointer_cast<buttons::LevelPackButton>(_lvlBtnSprite->getChildAt(i));
            b && b->levelNum == levelNum)
            return b;
    return nullptr;
}

std::shared_ptr<Image> LevelPack::picture(const char* name) const {
    // Gives null when the atlas or the named picture is missing, and callers leave that picture
    // out. The images take no touches, so those go to whatever lies below.
    auto texture = _levelMapAtlas ? _levelMapAtlas->getTexture(name) : nullptr;
    if (!texture)
        return nullptr;
    auto image = Image::create(std::move(texture));
    image->setTouchable(false);
    return image;
}

void LevelPack::createButtonForLevel(std::int32_t index) {
    const std::int32_t count = maxLevelCount();
    if (index < 0 || index >= count || isBuilt(index) || !_lvlBtnSprite)
        return;
    // The list is sized at first use and again after a rebuild has cleared it. If the level count
    // has grown, the flags already set are kept.
    if (_buttonsCreated.size() < static_cast<std::size_t>(count))
        _buttonsCreated.resize(static_cast<std::size_t>(count), false);
    const Point raw = LevelPositions::getRawPositionByLevel(index + 1);
    // The lock, digits and stars stand on whole design units, 512.7 becoming 512, while the button
    // is given the raw position.
    const Point whole{std::trunc(raw.x), std::trunc(raw.y)};
    const auto& data = appData();
    const std::int32_t maxDone = data ? data->maxDoneLevel() : 0;
    // Set before anything is made, so a locked level whose picture is missing is not tried again
    // on later steps.
    _buttonsCreated[static_cast<std::size_t>(index)] = true;

    // With 12 levels done, indices 0 to 11 are levels 1 to 12 and get the normal button, index 12
    // is level 13 and gets the next-level one. From index 13 on there is just a lock picture,
    // without digits, stars or touch.
    if (index > maxDone) {
        if (auto lock = picture("lockedLevelBtn")) {
            lock->setPosition(adaptSize(whole.x), adaptSize(whole.y));
            _lvlBtnSprite->addChild(lock);
        }
        return;
    }
    const std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(shared_from_this());
    auto button = util::ButtonUtil::createLevelPackButton(
        index + 1, index == maxDone ? "nextLevelBtn" : "levelBtn", "", raw,
        [weak](buttons::TouchButton& b) {
            auto self = std::static_pointer_cast<LevelPack>(weak.lock());
            // The level to start is read from the touched button itself, so the callback needs to
            // remember nothing but the map.
            const auto* level = dynamic_cast<const buttons::LevelPackButton*>(&b);
            if (self && !self->isDisposed && level)
                self->startLevel(level->levelNum);
        },
        _levelMapAtlas);
    _lvlBtnSprite->addChild(button);
    // The competition's multiplier badge joins the next level's button (or the last level's
    // when every level is done) while a competition runs.
    if (index == std::min(maxDone, count - 1))
        addCompetitionMultiplier(*button, index + 1);
    addDigitsAndStars(index, whole);
}

void LevelPack::addCompetitionMultiplier(const platform::display::DisplayObject& button,
                                         std::int32_t levelNum) {
    using specialEvents::competition::CompetitionMultiplierElement;
    const auto& events = app().eventsManager;
    const auto competition = events ? events->competitions : nullptr;
    // No badge without a competition that is running for this player and has time left.
    if (!competition || !competition->isRunningForPlayer() ||
        competition->getTimeBeforeEnd() <= 0 || !_lvlBtnSprite)
        return;
    // A badge can be left over from before a rebuild, so it is destroyed before the new one takes
    // its place.
    if (_competitionMultiplier)
        _competitionMultiplier->destroy();
    _competitionMultiplier = CompetitionMultiplierElement::create(
        specialEvents::competition::config::CompetitionSettings::getMultiplierForNormalLevel(
            levelNum));
    _competitionMultiplier->setScale(MAP_MULTIPLIER_SCALE);
    // The badge stands to the left of and below the button's position by the same shift. These
    // values are in the button sprite's coordinates.
    _competitionMultiplier->content->setPosition(
        std::trunc(button.x()) - adaptSize(MAP_MULTIPLIER_SHIFT),
        std::trunc(button.y()) + adaptSize(MAP_MULTIPLIER_SHIFT));
    // Over the buttons of the scrolled content.
    auto* holder = _lvlBtnSprite->parent();
    // In the parent the badge stays above buttons that are added to the sprite later. Its position
    // was worked out inside the sprite, so it is carried over through global coordinates to keep
    // the same place on the screen.
    if (holder) {
        const auto& badge = *_competitionMultiplier->content;
        const auto at = holder->globalToLocal(_lvlBtnSprite->localToGlobal({badge.x(), badge.y()}));
        _competitionMultiplier->content->setPosition(at.x, at.y);
        holder->addChild(_competitionMultiplier->content);
    } else {
        _lvlBtnSprite->addChild(_competitionMultiplier->content);
    }
    _competitionMultiplier->appear();
}

void LevelPack::addDigitsAndStars(std::int32_t index, const Point& p) {
    const std::string digits = std::to_string(index + 1);
    // Longer numbers start further left to look centred: 100 for one digit, 80 for two, 66 for
    // three or more. From four digits on the whole number is also drawn at 0.88 of its size.
    const double scale = digits.size() >= 4 ? 0.88 : 1.0;
    const double lead = digits.size() == 1 ? 100 : digits.size() == 2 ? 80 : 66;
    std::int32_t run = 0;  // stage units, whole
    for (char d : digits) {
        const std::string name = std::string("pack_digit_") + d;
        auto digit = picture(name.c_str());
        if (!digit)
            continue;
        // The width is read before scaling, because the running offset is scaled as a whole below.
        // With digits 40 wide, the second digit of 1234 stands at (66 + 42) * 0.88, about 95 units
        // from the button's x.
        const double naturalWidth = digit->width();
        digit->setScale(scale);
        digit->setPosition(adaptSize(p.x) + (adaptSize(lead) + run) * scale, adaptSize(p.y + 92));
        run += static_cast<std::int32_t>(naturalWidth + adaptSize(2));
        addToBatch(index, *digit);
    }
    struct Star {
        const char* name;
        double x, y;
    };
    static constexpr Star ONE[] = {{"l_p_star2", 76, 188}};
    static constexpr Star TWO[] = {{"l_p_star1", 44, 182}, {"l_p_star3", 122, 182}};
    // The middle star comes first, so the two side stars are drawn over its edges.
    static constexpr Star THREE[] = {
        {"l_p_star2", 76, 188}, {"l_p_star1", 20, 170}, {"l_p_star3", 144, 170}};
    const auto& data = appData();
    // No stars draw nothing, and anything above three is shown as three.
    const std::int32_t stars = data ? data->getStarCount(index + 1) : 0;
    const auto place = [&](const auto& list) {
        for (const auto& s : list)
            if (auto star = picture(s.name)) {
                star->setPosition(adaptSize(p.x + s.x), adaptSize(p.y + s.y));
                addToBatch(index, *star);
            }
    };
    if (stars == 1)
        place(ONE);
    else if (stars == 2)
        place(TWO);
    else if (stars >= 3)
        place(THREE);
}

void LevelPack::addToBatch(std::int32_t index, Image& image) {
    // Levels are shared out over the batches by index, and the last batch takes all that remain.
    // With 100 indices per batch and 10 batches, index 250 goes to batch 2 and index 5000 to batch
    // 9.
    const auto slot = static_cast<std::size_t>(std::min(index / INDICES_PER_BATCH, BATCHES - 1));
    const auto& batch = _digitBatches[slot];
    if (batch && batch->canAddMesh(image))
        batch->addMesh(image);
}

// 5. Start-up offers
// ------------------------------------------------------------------------------------------
void LevelPack::queueStartUp(StartUpDialogs::Kind kind, nlohmann::json params, bool firstPriority) {
    const auto& dialogs = StartUpDialogs::current();
    // Without a factory and a class for the dialog nothing is queued, so the queue gets no entry
    // that could not open.
    if (!dialogs.make || !dialogs.classOf)
        return;
    const std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(shared_from_this());
    _dialogsQueue.addDialogToQueue(
        [weak, kind, params = std::move(params)] {
            // The factory is looked up again when the turn comes, as it may have been changed or
            // removed since the dialog was queued. The parameters were moved into the handler and
            // belong to it.
            auto self = weak.lock();
            const auto& make = StartUpDialogs::current().make;
            if (self && !self->isDisposed && make)
                self->addDialog(make(kind, params));
        },
        dialogs.classOf(kind), firstPriority);
}

void LevelPack::checkLevelUpDialogs() {
    const auto& events = app().eventsManager;
    if (!events || !events->levelUp)
        return;
    using Kind = StartUpDialogs::Kind;
    const auto& dialogs = StartUpDialogs::current();
    if (!dialogs.classOf)
        return;
    const std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(shared_from_this());
    // Each handler decides from the event's state when its turn comes, not now.
    const auto handler = [weak](void (LevelPack::*decide)()) {
        return [weak, decide] {
            if (auto self = std::static_pointer_cast<LevelPack>(weak.lock());
                self && !self->isDisposed)
                ((*self).*decide)();
        };
    };
    addDialogQueueByHandler(handler(&LevelPack::showLevelUpKeyLostDialog),
                            dialogs.classOf(Kind::LevelUpKeyGone));
    addDialogQueueByHandler(handler(&LevelPack::showLevelUpOpenChestDialog),
                            dialogs.classOf(Kind::LevelUpChestOpen));
    addDialogQueueByHandler(handler(&LevelPack::showLevelUpFindKeyDialog),
                            dialogs.classOf(Kind::LevelUpFindKey));
    addDialogQueueByHandler(handler(&LevelPack::showLevelUpWelcomeDialog),
                            dialogs.classOf(Kind::LevelUpWelcome));
}

void LevelPack::showLevelUpKeyGoneFirst() {
    const auto& dialogs = StartUpDialogs::current();
    if (!dialogs.make || !dialogs.classOf)
        return;
    const std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(shared_from_this());
    // Goes to the front and opens without asking the event's state again. The resume below gets a
    // held queue moving, so the message does not wait for another dialog.
    addDialogQueueByHandler(
        [weak] {
            auto self = std::static_pointer_cast<LevelPack>(weak.lock());
            if (!self || self->isDisposed)
                return;
            const auto& d = StartUpDialogs::current();
            if (d.make)
                self->addDialog(d.make(StartUpDialogs::Kind::LevelUpKeyGone, nullptr));
        },
        dialogs.classOf(StartUpDialogs::Kind::LevelUpKeyGone), true);
    _dialogsQueue.resume();
}

void LevelPack::runLevelUpHandler(StartUpDialogs::Kind kind, bool applies) {
    const auto& dialogs = StartUpDialogs::current();
    // When the dialog does not apply, the queue has to be told. It moves on when a dialog is
    // removed, and an entry that opened none would otherwise stay its current one.
    if (applies && dialogs.make) {
        addDialog(dialogs.make(kind, nullptr));
        return;
    }
    _dialogsQueue.discardCurrentDialog(dialogs.classOf(kind));
}

void LevelPack::showLevelUpKeyLostDialog() {
    const auto& events = app().eventsManager;
    const auto manager = events ? events->levelUp : nullptr;
    bool applies = false;
    if (manager && manager->canShowLostKeyDialog()) {
        // The dialog opens only if more than KEY_GONE_MIN_MS remain until the key returns; exactly
        // that much is too little. In that case the controller is told that the information was
        // shown, and the queue entry is discarded.
        if (manager->eventData()->getTimeTillKeyRestore() > KEY_GONE_MIN_MS)
            applies = true;
        else if (manager->controller())
            manager->controller()->keyLostInfoShowed();  // too close to the key's return to tell
    }
    runLevelUpHandler(StartUpDialogs::Kind::LevelUpKeyGone, applies);
}

void LevelPack::showLevelUpOpenChestDialog() {
    const auto& events = app().eventsManager;
    const auto manager = events ? events->levelUp : nullptr;
    // A missing manager counts as not applying, so the entry is discarded and the queue goes on.
    // The find-key and welcome methods work in the same way.
    runLevelUpHandler(StartUpDialogs::Kind::LevelUpChestOpen,
                      manager && manager->canShowOpenChestDialog());
}

void LevelPack::showLevelUpFindKeyDialog() {
    const auto& events = app().eventsManager;
    const auto manager = events ? events->levelUp : nullptr;
    runLevelUpHandler(StartUpDialogs::Kind::LevelUpFindKey,
                      manager && manager->canShowFindKeyDialog());
}

void LevelPack::showLevelUpWelcomeDialog() {
    const auto& events = app().eventsManager;
    const auto manager = events ? events->levelUp : nullptr;
    runLevelUpHandler(
        StartUpDialogs::Kind::LevelUpWelcome,
        manager && manager->controller() && manager->controller()->canShowWelcomeDialog());
}

void LevelPack::autoOpenCompetitionDialogs() {
    using Auto = specialEvents::competition::CompetitionDialogAutoOpenManager;
    if (Auto::shouldCompetitionWelcomeOpen())
        queueStartUp(StartUpDialogs::Kind::CompetitionWelcome, nullptr, true);
    if (!Auto::shouldAnyOpen(_afterCompetitionPrize))
        return;
    const auto& events = app().eventsManager;
    const auto manager = events ? events->competitions : nullptr;
    const auto progress = manager ? manager->progressData() : nullptr;
    // Once the leagues dialog has been shown, or while the iteration is being finalized, the main
    // dialog is handled instead. Without progress data the leagues dialog is the one queued.
    if (progress && (progress->leaguesDialogShown || progress->iterationInFinalizationProcess))
        Auto::openOrSkipMainDialog(_dialogsQueue);
    else
        queueStartUp(StartUpDialogs::Kind::CompetitionLeagues, nullptr, true);
}

void LevelPack::tryToShowUpdateDialog() {
    const auto& rule = StartUpDialogs::current().updateShouldBeShown;
    // All three must hold: an update is forced, a rule is installed, and the rule agrees. Without
    // a rule no update dialog is queued.
    if (util::MobileUtilsHelper::isUpdateForced && rule && rule())
        queueStartUp(StartUpDialogs::Kind::Updates);
}

void LevelPack::tryToShowSaleDialog() {
    const auto& data = appData();
    if (!data || !_saleData)
        return;
    const auto& sale = *_saleData;
    const std::int32_t saleLevel = DIZeroroRezor::offerLevel(sale);
    // A sale shown exactly SALE_INTERVAL_MS ago is still too recent; more than that must have
    // passed. The player must also have reached the level named in the record.
    if (!(data->lastSaleShown() < _saleNow - SALE_INTERVAL_MS) || data->maxDoneLevel() < saleLevel)
        return;
    // The time is stored when the dialog is queued, not when it opens. Coming back to the map soon
    // afterwards therefore does not queue it again.
    data->setLastSaleShown(_saleNow);
    const bool isPushSale =
        dialog::levelEnd::DefeatDialog::isPushSaleProduct(DIZeroroRezor::offerProduct(sale));
    queueStartUp(isPushSale ? StartUpDialogs::Kind::PushSale : StartUpDialogs::Kind::AwesomeDeal,
                 sale);
    app().isIAPPromoActive = true;
}

void LevelPack::stopWaitingForPlayerData() {
    // Can be called with no listener set, as destroy does for a map that never had to wait. The
    // handle is dropped so that a later wait can register again.
    if (!_playerDataListener)
        return;
    if (const auto& cloud = app().cloudManager)
        cloud->ePlayerDataReceivedEvent->removeListener(*_playerDataListener);
    _playerDataListener.reset();
}

bool LevelPack::isCompetitionDialogOpen() const {
    const auto& kindOf = StartUpDialogs::current().kindOf;
    if (!kindOf)
        return false;
    // Looks at the dialogs open on this screen, not at those still waiting in the queue.
    for (const auto& d : dialogs)
        if (d) {
            const auto kind = kindOf(*d);
            if (kind == StartUpDialogs::Kind::CompetitionWelcome ||
                kind == StartUpDialogs::Kind::CompetitionPrize)
                return true;
        }
    return false;
}

// Gives out the day's bonus at most once. It may run several times: from add, and again whenever
// player data arrives while the earlier tries found it incomplete. A try that ends before the new
// index is stored costs the player nothing.
void LevelPack::tryToDisplaySmartDailyBonus() {
    if (isDisposed)
        return;
    const auto& data = appData();
    if (!data || data->maxDoneLevel() < DAILY_BONUS_FROM_LEVEL)
        return;
    const auto& cloud = app().cloudManager;
    // Until the cloud has answered, the stored day and index cannot be relied on. A NaN time or an
    // index of 0 means that they have not been filled in yet.
    if (!cloud || !cloud->wasPlayerDataReceivedAtLeastOnce ||
        std::isnan(data->lastSmartDailyBonusTimestamp) || data->smartDailyBonusIndex == 0) {
        // Again when the player's data arrives (a map without a cloud waits for nothing).
        if (cloud && !_playerDataListener) {
            // One listener is enough, so none is added while one is waiting. It stays until a
            // later try finds the data complete.
            const std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(shared_from_this());
            _playerDataListener = cloud->ePlayerDataReceivedEvent->addListener([weak] {
                if (auto self = std::static_pointer_cast<LevelPack>(weak.lock());
                    self && !self->isDisposed)
                    self->tryToDisplaySmartDailyBonus();
            });
        }
        return;
    }
    stopWaitingForPlayerData();

    using cloud::CloudManager;
    const std::int64_t now = platform::core::Clock::device().nowMs();
    const auto day = CloudManager::localDayOf(now);
    const std::int64_t today = CloudManager::localMidnightMs(day.year, day.month, day.day);
    // The calendar day before, not 24 hours back (a daylight-saving night is 23 or 25 hours).
    const auto dayBefore = CloudManager::localDayOf(today - 1);
    const std::int64_t yesterday =
        CloudManager::localMidnightMs(dayBefore.year, dayBefore.month, dayBefore.day);

    // Today's bonus has already been given. A stored time later than today, as after the clock was
    // set back, ends here too.
    if (data->lastSmartDailyBonusTimestamp >= static_cast<double>(today))
        return;
    // With a competition dialog open or the queue held, the bonus is left for another time.
    // Nothing has been stored yet at this point, so the day is not used up.
    if (isCompetitionDialogOpen() || _dialogsQueue.isPaused())
        return;

    // A stored index outside the week counts as a missed day: the dialog needs a today.
    const std::int32_t last = data->smartDailyBonusIndex;
    // An exact comparison works because the stored time is a local midnight, written just below.
    // After index 3 yesterday comes 4, after 7 the row starts again at 1, and so it does after a
    // missed day.
    const bool wasYesterday = data->lastSmartDailyBonusTimestamp == static_cast<double>(yesterday);
    data->smartDailyBonusIndex = wasYesterday && last >= 1 && last < 7 ? last + 1 : 1;
    // Day and index are saved before the dialog is queued. A second call on the same day then
    // stops at the check against today.
    data->lastSmartDailyBonusTimestamp = static_cast<double>(today);
    cloud->logSmartDailyBonusDateAndIndex(today);
    data->write();
    nlohmann::json row = {{"type", "SmDaBo"},
                          {"product", "SDB" + std::to_string(data->smartDailyBonusIndex)},
                          {"version", config::Config::VERSION}};
    // With an empty id the row goes out without a reference to the player.
    if (!data->playerId().empty())
        row["playerId"] = {
            {"__type", "Pointer"}, {"objectId", data->playerId()}, {"className", "Player"}};
    cloud->logFreeBonus(row);
    addDialogQueueByClass<dialog::smartDailyBonus::SmartDailyBonusDialog>();
}

void LevelPack::tryToShowPotDialog() {
    using specialEvents::pot::PotManager;
    const auto& data = appData();
    // The player data is tested first, so that the automatic opening is not used up when it could
    // not be saved. write then stores it before the dialog is queued.
    if (!data || !PotManager::takeAutomaticOpening(platform::core::Clock::device().nowMs()))
        return;
    data->write();
    queueStartUp(StartUpDialogs::Kind::Pot);
}

void LevelPack::showRateUsDialog() {
    const auto& rateUs = app().rateUsManager;
    // The question comes only on a visit that follows a completed level, and only if the manager
    // allows it.
    if (_afterComplete && rateUs && rateUs->canShowRateDialog())
        queueStartUp(StartUpDialogs::Kind::RateUs);
}

void LevelPack::tryOpenEventDialogAfterCompleteLevel() {
    const auto& giftQuest = app().santaEventManager;
    const auto event = giftQuest ? giftQuest->CurrentEvent() : nullptr;
    const auto& data = appData();
    // The player must be past the event's first level, so 21 levels done for an event from 20, and
    // the level just played must have been started as a quest level.
    if (!event || !data || data->maxDoneLevel() <= event->availableFromLevel ||
        !data->santaQuestEventData || !data->santaQuestEventData->isSantaQuestLevelLaunched)
        return;
    const std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(shared_from_this());
    // The call is kept so that destroy can end it if the player leaves the map before the delay is
    // over.
    _giftQuestCall =
        addDelayedCall(orrinFramework::motion::MainJuggler::shared(), GIFT_QUEST_DIALOG_DELAY,
                       std::function<void()>([weak] {
                           if (auto self = std::static_pointer_cast<LevelPack>(weak.lock());
                               self && !self->isDisposed)
                               self->openEventDialogAfterComplete();
                       }));
}

void LevelPack::openEventDialogAfterComplete() {
    _giftQuestCall.reset();
    const auto& data = appData();
    if (!data || !data->santaQuestEventData)
        return;
    // Cleared before the dialog is arranged, and saved by write at the end, so that the next visit
    // to the map does not open it again.
    data->santaQuestEventData->isSantaQuestLevelLaunched = false;
    const auto& manager = app().screenManager;
    const auto current = manager ? manager->currentScreen : nullptr;
    // The current screen need not be the map that started the delay. A level map takes the dialog
    // into its queue, while any other screen opens it at once if a factory is set.
    if (std::dynamic_pointer_cast<LevelPack>(current)) {
        std::static_pointer_cast<LevelPack>(current)->queueStartUp(
            StartUpDialogs::Kind::SantaEvent);
    } else if (current) {
        const auto& make = StartUpDialogs::current().make;
        if (make)
            current->addDialog(make(StartUpDialogs::Kind::SantaEvent, nullptr));
    }
    data->write();
}

}  // namespace project::screen::levelPack
