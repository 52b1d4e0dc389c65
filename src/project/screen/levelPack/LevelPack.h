#pragma once
// The level map ("levelPack"), the hub between levels: a tall winter scene scrolled vertically,
// the chain of levels winding up from level 1 at the bottom, a button for every done level and
// for the next one, a lock picture for every later level, the stars of each done level, the
// icon column on the right (rebuilt whole when an offer runs out), the promoted game when the
// column leaves room, a home button, the Facebook button and falling snow; its start-up dialogs
// open one after another through its queue.
//
// Several thousand levels: only a window of 201 indices around the start level (and the first
// and last) is built at entry; it grows by one index per 30 stage units scrolled in a frame, in
// the direction of the scroll, and never shrinks. Locked levels are single pictures. Digits and
// stars are copied into four untouchable batches, one per thousand indices, so they cost four
// draw calls. A level index counts from 0: index i shows level i + 1.
//
// Every return to the map builds a new one from a LevelPackInitData. Cloud updates rebuild the
// scrolled content whole (updateLevelButtons).
//
// Sections: 1. life cycle  2. dialog queue  3. levels  4. for tests and measurements
//           5. start-up offers (private: the dialogs add queues, in add's order)
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/dialog/Dialog.h"
#include "project/dialog/DialogClass.h"
#include "project/screen/Screen.h"
#include "project/screen/levelPack/DialogsQueue.h"
#include "project/screen/levelPack/LevelPackInitData.h"
#include "project/screen/levelPack/StartUpDialogs.h"

namespace platform::display {
class MeshBatch;
class Sprite;
class TextureAtlas;
}  // namespace platform::display
namespace project::specialEvents::competition {
class CompetitionMultiplierElement;
}
namespace project::specialEvents::levelUp {
class LevelUpMapElement;
}
namespace project::buttons {
class LevelPackButton;
class FacebookSquareButton;
class TouchButton;
}  // namespace project::buttons

namespace project::abstract {
class DCObject;
}

namespace project::screen::levelPack {

class LevelPackAnimations;
class CrossPromo;
class IconsPanel;
class LevelPackFriends;
class SyncView;
class LevelPackScroller;

class LevelPack : public Screen {
public:
    static constexpr const char* NAME = "levelPack";
    // Indices built each side of the start level at entry.
    static constexpr std::int32_t WINDOW = 100;
    // Stage units of scrolling in one frame per further index built.
    static constexpr double SCROLL_PER_INDEX = 30;
    static constexpr std::int32_t BATCHES = 4;
    static constexpr std::int32_t INDICES_PER_BATCH = 1000;

    static std::shared_ptr<LevelPack> create(const LevelPackInitData& data = {}) {
        return std::make_shared<LevelPack>(data);
    }
    explicit LevelPack(const LevelPackInitData& data = {});
    ~LevelPack() override;

    // 1. Life cycle ----------------------------------------------------------------------------
    void add() override;
    // The scenery, the growth of the button window, the snow's speed, then the screen's step.
    void step() override;
    void destroy() override;

    // 2. Dialog queue --------------------------------------------------------------------------
    DialogsQueue& dialogsQueue() { return _dialogsQueue; }
    // Queues an opener that makes a T with the arguments and opens it on this map.
    template <class T, class... Args>
    void addDialogQueueByClass(bool firstPriority, Args... args) {
        const std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(shared_from_this());
        _dialogsQueue.addDialogToQueue(
            [weak, args...] {
                if (auto self = weak.lock(); self && !self->isDisposed)
                    self->addDialog(dialog::Dialog::create<T>(args...));
            },
            dialog::DialogClass::of<T>(), firstPriority);
    }
    template <class T>
    void addDialogQueueByClass() {
        addDialogQueueByClass<T>(false);
    }
    // The level-up event's key-gone dialog, first in the queue, which then resumes.
    void showLevelUpKeyGoneFirst();
    // Queues the handler itself as the opener.
    void addDialogQueueByHandler(std::function<void()> handler, dialog::DialogClass dialogClass,
                                 bool firstPriority = false);

    // 3. Levels --------------------------------------------------------------------------------
    // Starts level number aLevel on a new level screen behind the gate (ignored while a gate is
    // open). The save store is not written.
    void startLevel(std::int32_t aLevel);
    // The whole scrolled content built again (highest level or stars changed elsewhere).
    void updateLevelButtons();
    // The icon column built again (an offer ran out, the shop finished a purchase).
    void reCreateRightPanel();
    // Where the competition's icon stands on the left (design units): one step of 276 under
    // the Facebook button while that shows.
    platform::display::Point competitionIconPosition() const;
    // The competition's countdown ran out: asks for the final leaderboard.
    void whenCompetitionEnded();
    // The level-up event's chest or key is hidden now when the player has reached it (touches
    // blocked while it hides); true when a hide animation started.
    bool tryToChangeLevelUpState();

    // 4. For tests and measurements -------------------------------------------------------------
    const std::shared_ptr<LevelPackScroller>& scroller() const { return _scrollContainer; }
    const std::shared_ptr<platform::display::Sprite>& scrollSprite() const { return _scrollSprite; }
    const std::shared_ptr<platform::display::Sprite>& levelButtons() const { return _lvlBtnSprite; }
    const std::shared_ptr<platform::display::MeshBatch>& digitBatch(int i) const {
        return _digitBatches[static_cast<std::size_t>(i)];
    }
    const std::shared_ptr<buttons::TouchButton>& homeButton() const { return _homeBtn; }
    const std::shared_ptr<LevelPackAnimations>& scenery() const { return _levelPackAnimations; }
    const std::shared_ptr<IconsPanel>& iconsPanel() const { return _iconsPanel; }
    const std::shared_ptr<CrossPromo>& crossPromo() const { return _crossPromo; }
    const std::shared_ptr<buttons::FacebookSquareButton>& fbConnectButton() const {
        return _fbConnectBtn;
    }
    // The level-up event's chest and key on the path, while the event is ready.
    const std::shared_ptr<specialEvents::levelUp::LevelUpMapElement>& levelUpElement() const {
        return _levelUpElement;
    }
    // The player's and the friends' pictures.
    const std::shared_ptr<LevelPackFriends>& friends() const { return _friends; }
    // The sync indicator, until the first sync end.
    const std::shared_ptr<SyncView>& syncView() const { return _syncView; }
    bool isBuilt(std::int32_t index) const;
    std::int32_t builtCount() const;
    std::int32_t startLevelNum() const { return _startLevel; }
    // The entry options it was made with.
    std::int32_t fromLevelNum() const { return _fromLevelNum; }
    bool withAds() const { return _withAds; }
    bool isFinalLevel() const { return _isFinalLevel; }
    bool afterComplete() const { return _afterComplete; }
    std::int32_t waterfallCentre() const { return _waterfall; }
    std::int32_t stepUp() const { return _stepUp; }
    std::int32_t stepDown() const { return _stepDown; }
    // The button of that level number, when built and not locked.
    std::shared_ptr<buttons::LevelPackButton> levelButton(std::int32_t levelNum) const;
    // The stage-unit scroll position that shows level n as the map does at entry.
    static double scrollPositionForLevel(std::int32_t levelNum);

    // 5. Start-up offers
    // --------------------------------------------------------------------------- The saved sale
    // gap (ms) the map's sale offer waits for.
    static constexpr double SALE_INTERVAL_MS = 1800000;
    // A lost key whose return is this close (ms) or closer gets no dialog.
    static constexpr double KEY_GONE_MIN_MS = 600000;
    static constexpr std::int32_t DAILY_BONUS_FROM_LEVEL = 7;
    static constexpr double GIFT_QUEST_DIALOG_DELAY = 0.1;
    // Whether the daily-bonus decision waits for the player's cloud data.
    bool isWaitingForPlayerData() const { return _playerDataListener.has_value(); }

private:
    void checkLevelUpDialogs();
    void showLevelUpKeyLostDialog();
    void showLevelUpOpenChestDialog();
    void showLevelUpFindKeyDialog();
    void showLevelUpWelcomeDialog();
    void autoOpenCompetitionDialogs();
    void tryToShowUpdateDialog();
    void tryToShowSaleDialog();
    void tryToDisplaySmartDailyBonus();
    void stopWaitingForPlayerData();
    bool isCompetitionDialogOpen() const;
    void tryToShowPotDialog();
    void showRateUsDialog();
    void tryOpenEventDialogAfterCompleteLevel();
    void openEventDialogAfterComplete();
    // Queues the dialog of that kind (made with params) with the queue's class of the kind.
    void queueStartUp(StartUpDialogs::Kind kind, nlohmann::json params = nullptr,
                      bool firstPriority = false);
    // The level-up handler of that kind: opens its dialog, or hands the turn on.
    void runLevelUpHandler(StartUpDialogs::Kind kind, bool applies);

    void addGraphic();
    void createScrollingContent();
    void adaptScroll();
    void addHomeButton();
    // The home button, the Facebook button and the competition icon's place.
    void createUIButtons();
    void createFacebookButton();
    void placeCompetitionIcon();
    void onFacebookButtonTouched();
    // A player who signs in (Facebook or Apple) loses the Facebook button: the icon column moves
    // up into its place.
    void placeIconsSignedIn();
    void listenToAppleSignIn(bool on);
    void createIconsPanel();
    void destroyIconsPanel();
    void createCrossPromoImage();
    void removeCrossPromoImage();
    // The level-up event's chest and key on the path, and the map's answers to its states.
    void tryToCreateLevelUp();
    void listenToLevelUp();
    void destroyLevelUpElement();
    void onChangeStateLevelUp();
    void onActivatedEvent();
    void onHomeTouched();
    void waterfall(std::int32_t centre);
    void stepUpdateLevelButtons();
    void buildRange(std::int32_t from, std::int32_t to);
    void createButtonForLevel(std::int32_t index);
    void addDigitsAndStars(std::int32_t index, const platform::display::Point& p);
    void addToBatch(std::int32_t index, platform::display::Image& picture);
    std::shared_ptr<platform::display::Image> picture(const char* name) const;
    void disposeScrollingContent();
    std::int32_t maxLevelCount() const;

    std::shared_ptr<platform::display::TextureAtlas> _levelMapAtlas;
    std::shared_ptr<LevelPackScroller> _scrollContainer;
    std::shared_ptr<platform::display::Sprite> _scrollSprite;
    std::shared_ptr<platform::display::Sprite> _scrollOverlay;
    std::shared_ptr<platform::display::Sprite> _lvlBtnSprite;
    // The competition's multiplier on the next level's button.
    std::shared_ptr<specialEvents::competition::CompetitionMultiplierElement>
        _competitionMultiplier;
    static constexpr double MAP_MULTIPLIER_SCALE = 0.62;
    static constexpr int MAP_MULTIPLIER_SHIFT = 50;
    void addCompetitionMultiplier(const platform::display::DisplayObject& button,
                                  std::int32_t levelNum);
    std::array<std::shared_ptr<platform::display::MeshBatch>, BATCHES> _digitBatches;
    std::shared_ptr<platform::display::Sprite> _btnLayer;
    std::shared_ptr<platform::display::Sprite> _snowLayer;
    std::shared_ptr<buttons::TouchButton> _homeBtn;
    std::shared_ptr<buttons::FacebookSquareButton> _fbConnectBtn;
    std::shared_ptr<IconsPanel> _iconsPanel;
    std::shared_ptr<CrossPromo> _crossPromo;
    std::shared_ptr<specialEvents::levelUp::LevelUpMapElement> _levelUpElement;
    bool _listensToLevelUp = false;
    bool _listensToActivation = false;
    // The Apple sign-in manager's success event while the map listens to it.
    std::weak_ptr<orrinFramework::util::EventSender> _appleSignedIn;
    std::shared_ptr<LevelPackAnimations> _levelPackAnimations;
    std::shared_ptr<LevelPackFriends> _friends;
    std::shared_ptr<SyncView> _syncView;
    void onRemoveSyncView();
    void wireFriends();
    std::shared_ptr<platform::display::DisplayObject> _snowGround;
    std::int32_t _fromLevelNum = -1;
    bool _withAds = false;
    bool _isFinalLevel = false;
    bool _afterComplete = false;
    bool _afterCompetitionPrize = false;
    std::int32_t _bottomAdsHeight = 0;
    std::int32_t _startLevel = 1;
    std::int32_t _waterfall = 0;
    std::int32_t _stepUp = 0;
    std::int32_t _stepDown = 0;
    double _prevScrollYPos;
    DialogsQueue _dialogsQueue;
    std::vector<bool> _buttonsCreated;
    // Read in add for the sale offer.
    double _saleNow = 0;
    std::optional<nlohmann::json> _saleData;
    std::optional<orrinFramework::util::EventSender::Listener> _playerDataListener;
    std::shared_ptr<abstract::DCObject> _giftQuestCall;
};

}  // namespace project::screen::levelPack
