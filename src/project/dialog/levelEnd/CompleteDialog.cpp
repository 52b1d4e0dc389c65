/*
 * Shows the result of a won level and leads on to the level map, a replay or the next level.
 * build() computes and writes the results first, then lays out the rows, stars and buttons that
 * read them, and starts the music, ad and Facebook work. A flag set early in build() decides much
 * later, in goToNextLevel(), whether the player passes through the map. Friends' scores come in by
 * a separate callback that fills the side wing, so it has to cope with a dialog already disposed.
 */
#include "project/dialog/levelEnd/CompleteDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/managers/AdManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DynamicValue.h"
#include "platform/core/Clock.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"
#include "project/app/Application.h"
#include "project/buttons/FacebookButton.h"
#include "project/buttons/LargeButton.h"
#include "project/buttons/TouchButton.h"
#include "project/cloud/CloudManager.h"
#include "project/config/Config.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/dialog/NoInternetDialog.h"
#include "project/dialog/levelEnd/CompleteStar.h"
#include "project/facebook/FbHelper.h"
#include "project/facebook/FbManager.h"
#include "project/facebook/FbProfilePicture.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/WinDataCalculator.h"
#include "project/location/menu/StarProgress.h"
#include "project/managers/rateUs/RateUsManager.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/LevelScreenDialogs.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/screen/levelPack/LevelPackInitData.h"
#include "project/sound/MusicManager.h"
#include "project/sound/SoundAssets.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "project/util/AdUtils.h"
#include "project/util/ButtonUtil.h"
#include "project/util/TextUtil.h"

namespace project::dialog::levelEnd {

using orrinFramework::motion::MainJuggler;
using platform::display::DisplayObject;
using platform::display::Point;
using screen::levelPack::LevelPack;
using screen::levelPack::LevelPackInitData;
using util::TextUtil;
namespace snd = sound::assets;

namespace {
// Layout of the panel, design units from its top-left corner.
constexpr double ROWS_TOP = 400;
constexpr double ROW_STEP = 100;
constexpr double LABEL_X = 90;
constexpr double COUNT_X = 470;
constexpr double POINTS_X = 760;
constexpr double ROUND_Y = 890;
constexpr double FB_Y = 1000;
constexpr double REMOVE_ADS_WIDTH = 900;
constexpr double REMOVE_ADS_BELOW = 150;
constexpr double HIGHLIGHT = 0xFFE27A;
// Volume drops to 0.4 as the dialog opens and rises to 0.5 half a second later.
constexpr double MUSIC_LOW = 0.4;
constexpr double MUSIC_BACK = 0.5;
constexpr double MUSIC_DELAY = 0.5;
// Serves as the inset from the left edge and from the bottom edge alike.
constexpr double CROSS_PROMO_INSET = 240;
// Characters of one line of the Facebook invitation in the wing.
constexpr std::size_t FB_LINE_CHARS = 16;

void openOnCurrentScreen(const std::shared_ptr<Dialog>& dialog) {
    // Without a manager, a current screen or a dialog the request is dropped silently.
    const auto& manager = app::Application::instance().screenManager;
    if (manager && manager->currentScreen && dialog)
        manager->currentScreen->addDialog(dialog);
}
}  // namespace

std::string CompleteDialog::formatTime(std::int32_t framesLeft) {
    // Counts 60 frames to a second and rounds halves up: 3630 frames are 60.5 s, shown as 01:01. A
    // negative count shows 00:00, and from 100 minutes on the minutes simply take more digits.
    const long seconds = std::lround(std::max(0, framesLeft) / 60.0);
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", seconds / 60, seconds % 60);
    return text;
}

std::vector<CompleteDialog::Place> CompleteDialog::friendsOrder(
    const std::vector<std::int32_t>& rowScores, std::int32_t ownScore) {
    std::vector<Place> places;
    bool playerPlaced = false;
    for (std::size_t i = 0; i < rowScores.size(); ++i) {
        // Relies on rows sorted from high to low. On a tie the player goes first: rows 500, 300,
        // 100 with an own score of 300 give 500, player, 300, 100. Row -1 marks the player, other
        // rows keep their index into the input.
        if (!playerPlaced && rowScores[i] <= ownScore) {
            places.push_back({-1, ownScore});
            playerPlaced = true;
        }
        places.push_back({static_cast<int>(i), rowScores[i]});
    }
    // Reached when every friend scored higher, or when there are no rows at all; the player then
    // comes last.
    if (!playerPlaced)
        places.push_back({-1, ownScore});
    return places;
}

int CompleteDialog::level() const {
    const auto& data = appData();
    return data ? data->levelNum : 1;
}

int CompleteDialog::maxLevelCount() const {
    const auto& data = appData();
    return data ? data->maxLevelCount() : data::AppData::DefaultMaxLevelsCount;
}

// 1. Opening -----------------------------------------------------------------------------------
void CompleteDialog::build() {
    if (orrinFramework::device::DeviceInfo::isPhone) {
        const auto& data = appData();
        // Missing data counts as no purchase.
        iphoneScale =
            data && data->wasAnyPurchase ? IPHONE_SCALE_NO_ADS : PHONE_SCALE_BEFORE_PURCHASE;
    }
    // Only records the decision; goToNextLevel() acts on it.
    checkForcedMap();
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));

    // Everything below reads the results written here.
    _winData = std::make_shared<location::WinDataCalculator>();
    _winData->calculateAndWriteData();

    createBlackBack();
    createPanel();
    createDialogNew(WING_WIDTH);
    createScrollingContent();
    if (_scrollContainer) {
        // The cells' frames stand 44 units into the wing, their ranks left of them.
        _scrollContainer->setX(_dWidth);
        _scrollContainer->setWidth(adapt(WING_WIDTH));
    }
    createDialogTextBg({50, 340}, {WIDTH - 100, 440});
    createTitle(getText("completed"));
    createRows();

    const auto& data = appData();
    const bool connected = data && data->isFacebookConnected;
    // The invitation in the wing, at most 320 wide: lines of whole words.
    _fbText = platform::display::Sprite::create();
    _fbText->setTouchable(false);
    {
        const std::string text = getText("connect_description_2");
        // Starts with one empty line, so back() is valid from the first word on.
        std::vector<std::string> lines{""};
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find(' ', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string word = text.substr(start, end - start);
            // The 1 is the space before the word. "Connect with" has 12 characters, and "your"
            // would make 17, so it opens a new line. A word longer than the limit still gets a
            // line of its own, because an empty line takes any word. size() counts bytes, not
            // letters.
            if (!lines.back().empty() && lines.back().size() + 1 + word.size() > FB_LINE_CHARS)
                lines.push_back("");
            lines.back() += (lines.back().empty() ? "" : " ") + word;
            // Steps over the space; after the last word it passes the end of the text, which stops
            // the loop.
            start = end + 1;
        }
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (auto t =
                    TextUtil::createTxt(0, static_cast<int>(44 * i), lines[i],
                                        TextUtil::ZA_DOD_MAIN, 36, "center", TextUtil::WHITE, 320))
                _fbText->addChild(t);
    }
    // Centred in the wing, then moved 60 units to the left.
    _fbText->setPosition(adapt(WIDTH + WING_WIDTH / 2.0 - 60), adapt(330));
    // Built even when connected and only hidden, so onFbConnected() has just to switch its
    // visibility.
    _fbText->setVisible(!connected);
    _panel->addChild(_fbText);

    createStars();
    createButtons();

    playSound(snd::LevelCompletedS);
    if (const auto& music = app().mus) {
        music->setVolume(MUSIC_LOW);
        // The callback captures nothing of the dialog and looks up the music again when it runs.
        // The handle is kept for destroy() to cancel the call.
        _musicCall = addDelayedCall(MainJuggler::shared(), MUSIC_DELAY, [] {
            if (const auto& m = app::Application::instance().mus)
                m->setVolume(MUSIC_BACK);
        });
    }

    const bool paid = config::Config::CONFIG().value("paid", false);
    // Levels 1 and 2 don't show the button, and a config without "paid" counts as unpaid.
    if (level() > 2 && !paid) {
        const std::weak_ptr<CompleteDialog> weak = weakSelf<CompleteDialog>();
        // The button's callback holds a weak pointer, as a strong one would make the dialog and
        // its own button keep each other alive.
        _removeAdsBtn = buttons::LargeButton::create(
            true, static_cast<int>(REMOVE_ADS_WIDTH),
            Point{_dWidth / 2.0, _dHeight + adapt(REMOVE_ADS_BELOW)}, getText("remove_ads_btn"),
            [weak] {
                if (auto self = weak.lock(); self && !self->isDisposed)
                    self->onRemoveAdsTouched();
            },
            true);
        _panel->addChild(_removeAdsBtn);
        tweenLive(std::static_pointer_cast<DisplayObject>(_removeAdsBtn));
    }

    if (connected)
        processFacebook();

    double banner = 0;
    // The banner's height is divided by the vertical scale to bring it into stage units, then cut
    // to a whole number. It stays zero without bottom ads, and otherwise lifts the promo image
    // clear of the banner.
    if (app().ads && app().ads->isBottomAds)
        banner = static_cast<int>(DIZeroroRezor::BANNERAD_HEIGHT / Main::scaleY);
    createCrossPromoImage({adapt(CROSS_PROMO_INSET), Main::stageHeight - adapt(CROSS_PROMO_INSET) -
                                                         banner - Main::iOSBottomOffset()});

    // A gift-quest level shows ads below the tenth level too.
    const auto& kinds = screen::LevelScreenDialogs::current();
    const bool giftQuest = kinds.gameState && kinds.gameState() == 1;
    util::AdUtils::showFullscreenAd(nullptr, !giftQuest);
    launchLevelUpKeyLostTimerCheck();
}

void CompleteDialog::checkForcedMap() {
    const int won = level();
    const auto& events = app().eventsManager;
    const auto competition = events ? events->competitions : nullptr;
    // A start level of -1 means there is none to compare with, and the other branch refreshes the
    // events instead.
    if (competition && competition->levelWhenStarts() != -1) {
        const int start = competition->levelWhenStarts();
        const auto& progress = competition->progressData();
        // With a start level of 20, winning 20 forces the map while the welcome dialog is unshown,
        // and winning 21 does while the multiplier dialog is unshown. Missing progress data counts
        // as unshown.
        if ((won == start && !competition->wasWelcomeDialogShown()) ||
            (won == start + 1 && !(progress && progress->multiplierDialogShown)))
            _isForcedToLevelMap = true;
    } else if (events) {
        events->refreshData();
    }
    // Tests the level that comes next, whatever the competition decided; the flag is only ever
    // raised here, not lowered.
    if (isLevelUpObjectOpenedAtLevel(won + 1))
        _isForcedToLevelMap = true;
}

bool CompleteDialog::isLevelUpObjectOpenedAtLevel(int levelNum) const {
    const auto& events = app().eventsManager;
    const auto levelUp = events ? events->levelUp : nullptr;
    const auto& data = levelUp ? levelUp->eventData() : nullptr;
    // Without level-up data no level counts as opening anything.
    if (!data)
        return false;
    return levelNum == data->getChestLevelNumber() || levelNum == data->getKeyLevelNumber();
}

// 2. Rows, stars, buttons ------------------------------------------------------------------------
void CompleteDialog::addRow(const std::string& label, double y, const std::string& count,
                            const std::string& points, std::uint32_t color, int labelWidth) {
    if (auto t = TextUtil::createTxt(static_cast<int>(LABEL_X), static_cast<int>(y), label,
                                     TextUtil::ZA_DOD_MAIN, 60, "left", color, labelWidth))
        _panel->addChild(t);
    // An empty count leaves the middle column out, as in the level score row.
    if (!count.empty())
        if (auto t = TextUtil::createTxt(static_cast<int>(COUNT_X), static_cast<int>(y), count,
                                         TextUtil::ZA_DOD_MAIN, 60, "center", color))
            _panel->addChild(t);
    if (auto t = TextUtil::createTxt(static_cast<int>(POINTS_X), static_cast<int>(y), points,
                                     TextUtil::ZA_DOD_MAIN, 60, "right", color))
        _panel->addChild(t);
    // Two entries for each row, even when the count is empty, so row r is found at 2r and 2r + 1.
    _rowTexts.push_back(count);
    _rowTexts.push_back(points);
}

void CompleteDialog::createRows() {
    // Outside a level the time, matches and bombs show zero, while the points still come from
    // _winData, which must be filled by now.
    auto* level = loc();
    const auto& progress = level ? level->starProgress : nullptr;
    const int framesLeft = progress ? progress->index : 0;
    const auto highlight = static_cast<std::uint32_t>(HIGHLIGHT);
    addRow(getText("time_txt"), ROWS_TOP, formatTime(framesLeft),
           std::to_string(_winData->timeScore), highlight);
    // The rows stand at 400, 500, 600 and 700. This label alone is given a width, 300, which keeps
    // it short of the count column centred at 470.
    addRow(getText("matches_txt"), ROWS_TOP + ROW_STEP,
           std::to_string(level ? level->matchCount : 0), std::to_string(_winData->matchScore),
           highlight, 300);
    addRow(getText("bombs_txt"), ROWS_TOP + 2 * ROW_STEP,
           std::to_string(level ? level->bombCount : 0), std::to_string(_winData->bombScore),
           highlight);
    addRow(getText("level_score_txt"), ROWS_TOP + 3 * ROW_STEP, "",
           std::to_string(_winData->levelSore), TextUtil::WHITE);
}

void CompleteDialog::createStars() {
    auto* level = loc();
    // The running level's own star count is preferred; the calculator's value is used when there
    // is no level or no star progress.
    const int won = level && level->starProgress ? level->starProgress->starCount
                                                 : location::WinDataCalculator::currentStars();
    for (int place = 0; place < 3; ++place) {
        // The third argument comes to 0.5, 1.0 and 1.5 for the three places. With two stars won,
        // places 0 and 1 get true and place 2 gets false.
        auto star = CompleteStar::create(place, STAR_POSITIONS[place], 0.5 + 0.5 * place,
                                         place < won, _panel);
        _stars.push_back(star);
        if (level && level->engine)
            level->engine->addElement(star);
    }
}

void CompleteDialog::createButtons() {
    _menuBtn =
        addRoundButton("menuSign", WIDTH / 2.0 - 240, ROUND_Y, &CompleteDialog::onMenuTouched);
    _retryBtn =
        addRoundButton("restartSign", WIDTH / 2.0, ROUND_Y, &CompleteDialog::onRetryTouched);
    _nextBtn =
        addRoundButton("nextLevelSign", WIDTH / 2.0 + 240, ROUND_Y, &CompleteDialog::onNextTouched);
    // Needs _nextBtn, so it follows that button. The level is capped: on the last one, level() + 1
    // would lie beyond the maximum.
    createCompetitionMultiplier(std::min(level() + 1, maxLevelCount()), _nextBtn);

    const std::weak_ptr<CompleteDialog> weak = weakSelf<CompleteDialog>();
    // Share and connect stand at the same point, and the visibility set at the end lets exactly
    // one of them show.
    const Point at{_dWidth / 2.0, adapt(FB_Y)};
    _shareBtn = buttons::FacebookButton::create(at, getText("share"), [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onShareTouched();
    });
    _fbConnectBtn = buttons::FacebookButton::create(at, getText("connect"), [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onFbConnectTouched();
    });
    const auto& data = appData();
    const bool connected = data && data->isFacebookConnected;
    for (const auto& b : {_shareBtn, _fbConnectBtn}) {
        _panel->addChild(b);
        tweenLive(std::static_pointer_cast<DisplayObject>(b));
    }
    _shareBtn->setVisible(connected);
    _fbConnectBtn->setVisible(!connected);
}

// 3. The buttons' actions ------------------------------------------------------------------------
void CompleteDialog::onMenuTouched() {
    playSound(snd::ClickS);
    auto init = LevelPackInitData::create();
    // On the last level the map opens in its final state, not at a level number.
    if (level() < maxLevelCount())
        init.setFromLevelNum(level()).setAfterComplete();
    else
        init.setIsFinalLevel().setAfterComplete();
    app().changeScreen(LevelPack::create(init));
}

void CompleteDialog::onRetryTouched() {
    playSound(snd::ClickS);
    app().changeScreen(screen::LevelScreen::create());
}

void CompleteDialog::onNextTouched() {
    playSound(snd::ClickS);
    // Must come before the sale and the level increment, so levelNum isn't raised past the last
    // level.
    if (level() >= maxLevelCount()) {
        app().changeScreen(
            LevelPack::create(LevelPackInitData::create().setIsFinalLevel().setAfterComplete()));
        return;
    }
    const auto sale = DIZeroroRezor::getIAPSaleData();
    const auto& data = appData();
    const double now = static_cast<double>(platform::core::Clock::device().nowMs());
    const auto& kinds = screen::LevelScreenDialogs::current();
    // An offer needs sale data, a factory to make it, and more than SALE_INTERVAL_MS since the
    // last one.
    if (sale.is_object() && data && now - data->lastSaleShown() > SALE_INTERVAL_MS &&
        kinds.makeOffer) {
        // Stamped before the offer is made, so the interval starts anew even if the factory
        // returns nothing and the player goes straight on.
        data->setLastSaleShown(now);
        if (auto offer = kinds.makeOffer(screen::LevelScreenDialogs::Kind::AwesomeDeal, sale)) {
            app().isIAPPromoActive = true;
            const std::weak_ptr<CompleteDialog> weak = weakSelf<CompleteDialog>();
            // The next level waits until the offer is removed. The return below matters: without
            // it the level would advance at once and again on removal.
            offer->removeEvent->addListener([weak] {
                if (auto self = weak.lock(); self && !self->isDisposed)
                    self->goToNextLevel();
            });
            openOnCurrentScreen(offer);
            return;
        }
    }
    goToNextLevel();
}

void CompleteDialog::goToNextLevel() {
    const auto& data = appData();
    // Without data there is no level to raise, so the dialog stays where it is.
    if (!data)
        return;
    // Raised before a screen is made: LevelScreen::create() takes no level number, and the map is
    // given the new one. A second call would skip a level.
    data->levelNum += 1;
    const auto& rateUs = app().rateUsManager;
    // Either reason sends the player through the map; otherwise the next level starts directly.
    if ((rateUs && rateUs->canShowRateDialog()) || _isForcedToLevelMap)
        app().changeScreen(LevelPack::create(
            LevelPackInitData::create().setFromLevelNum(data->levelNum).setAfterComplete()));
    else
        app().changeScreen(screen::LevelScreen::create());
}

void CompleteDialog::onShareTouched() {
    playSound(snd::ClickS);
    // Without a connection the player gets the notice instead, and nothing is posted.
    if (!DIZeroroRezor::hasInternetConnection()) {
        openOnCurrentScreen(Dialog::create<NoInternetDialog>());
        return;
    }
    if (const auto& fb = app().fbHelper)
        fb->postToFacebookWall();
}

void CompleteDialog::onRemoveAdsTouched() {
    playSound(snd::ClickS);
    // Without a level or its shopEvent the touch only plays the click.
    if (auto* level = loc(); level && level->shopEvent)
        level->shopEvent->dispatch(5);
}

void CompleteDialog::onFbConnectTouched() {
    // Set before the base method runs, so that whatever it starts finds the location already in
    // place.
    app().fbLocation = "completeDialog";
    Dialog::onFbConnectTouched();
}

void CompleteDialog::onFbConnected() {
    // destroy() releases _fbText, so a late connection finds it null and skips this step; the base
    // method is called either way.
    if (_fbText && !isDisposed)
        _fbText->setVisible(false);
    Dialog::onFbConnected();
}

// 4. Friends' scores -----------------------------------------------------------------------------
void CompleteDialog::onCloudScoresReceived(const nlohmann::json& data) {
    using orrinFramework::util::DynamicValue;
    // The answer may come after the dialog was closed, or hold something other than an object.
    if (isDisposed || !_scrollContainer || !data.is_object())
        return;
    const auto results = data.find("results");
    // An empty list adds no cells at all, not even the player's own.
    if (results == data.end() || !results->is_array() || results->empty())
        return;
    std::vector<std::int32_t> scores;
    std::vector<std::string> socialIds;
    for (const auto& row : *results) {
        // Skipped before either push, so scores and socialIds stay parallel; Place::row indexes
        // both.
        if (!row.is_object())
            continue;
        scores.push_back(DynamicValue::toInt(DynamicValue::get(row, "score")));
        const auto& player = DynamicValue::get(row, "playerId");
        // A row without a player object gets an empty id, which keeps its place in the list.
        socialIds.push_back(player.is_object()
                                ? DynamicValue::toText(DynamicValue::get(player, "fbId"))
                                : std::string());
    }
    const auto& save = appData();
    // Levels count from 1 and scores from 0: level 5 reads scores[4]. An index outside the list
    // gives an own score of 0.
    const int index = level() - 1;
    const std::int32_t own = save && index >= 0 && index < static_cast<int>(save->scores.size())
                                 ? save->scores[index]
                                 : 0;
    // Rows are passed on in the order received, without sorting.
    _friendsShown = friendsOrder(scores, own);
    const auto& fb = app().fbManager;
    for (std::size_t i = 0; i < _friendsShown.size(); ++i) {
        const auto& place = _friendsShown[i];
        // This has to be tested before socialIds is indexed, as the player's row is -1.
        const bool isPlayer = place.row < 0;
        const std::string name =
            isPlayer ? getText("you")
                     : (fb ? fb->getFriendNameByID(socialIds[static_cast<std::size_t>(place.row)])
                           : std::string("..."));
        std::shared_ptr<platform::display::Texture> picture;
        // The player's picture comes from the save data, a friend's from the cloud manager. An
        // unknown friend leaves it null, and the cell is still requested.
        if (isPlayer) {
            picture = save ? save->profilePictureBitmap : nullptr;
        } else if (const auto& cloud = app().cloudManager) {
            if (auto known =
                    cloud->getFriendDataById(socialIds[static_cast<std::size_t>(place.row)]))
                picture = known->bitmap;
        }
        // Places count from 1 but positions from 0, so the third cell shows place 3 and stands two
        // steps down.
        addFriendCell(static_cast<int>(i) + 1, name, place.score, isPlayer, std::move(picture),
                      adapt(CELL_STEP) * static_cast<double>(i));
    }
    // Placed 20 units past the last step: five cells put it at five steps plus 20.
    addInvisibleBlock(0, adapt(CELL_STEP) * static_cast<double>(_friendsShown.size()) + adapt(20));
}

void CompleteDialog::addFriendCell(int place, const std::string& name, std::int32_t score,
                                   bool isPlayer,
                                   std::shared_ptr<platform::display::Texture> picture, double y) {
    const auto& pictures = app().fbProfilePicture;
    // Without the cell factory the list stays empty.
    if (!pictures)
        return;
    if (auto cell = pictures->createVerticalFbUserCell(Point{0, y}, place, name, std::move(picture),
                                                       true, score, isPlayer))
        _scrollContainer->content()->addChild(cell);
}

void CompleteDialog::destroy() {
    if (isDisposed)
        return;
    _musicCall = destroyOneDCObject(_musicCall);
    // Loops over the addresses of the members, so reset() clears the fields themselves and not
    // copies.
    for (auto* b : {&_menuBtn, &_retryBtn, &_nextBtn})
        if (*b) {
            (*b)->destroy();
            b->reset();
        }
    if (_removeAdsBtn) {
        _removeAdsBtn->destroy();
        _removeAdsBtn.reset();
    }
    // Only the references are dropped here, before the base class tears down the rest.
    _stars.clear();
    _fbText.reset();
    LevelEndDialogBase::destroy();
}

}  // namespace project::dialog::levelEnd
