/*
 * Builds the panel of a lost level, records the failure and leads the player on to the map or a
 * new try. Building reads the counts from the running level, then starts the music change, the
 * failure record and the full-screen ad. Both buttons leave by changing the application's screen,
 * and retry may first put a sale offer in between, in which case the new level screen waits until
 * that offer is removed. Destroying cancels the delayed music call and releases the buttons before
 * the base class cleans up.
 */
#include "project/dialog/levelEnd/DefeatDialog.h"

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/managers/AdManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/core/Clock.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/buttons/TouchButton.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/dialog/levelEnd/CompleteStar.h"
#include "project/dialog/pushSaleDialog/PushSaleDialog.h"
#include "project/location/Engine.h"
#include "project/location/FailuresDataCalculator.h"
#include "project/location/GameLocation.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/LevelScreenDialogs.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/screen/levelPack/LevelPackInitData.h"
#include "project/sound/MusicManager.h"
#include "project/sound/SoundAssets.h"
#include "project/util/AdUtils.h"
#include "project/util/ButtonUtil.h"
#include "project/util/TextUtil.h"

namespace project::dialog::levelEnd {

using orrinFramework::motion::MainJuggler;
using platform::display::DisplayObject;
using platform::display::Point;
using util::TextUtil;
namespace snd = sound::assets;

namespace {
constexpr std::uint32_t HIGHLIGHT = 0xFFE27A;
constexpr double ROWS_TOP = 470;
constexpr double ROW_STEP = 110;
constexpr double ROUND_Y = 880;
constexpr double CROSS_PROMO_INSET = 240;
}  // namespace

bool DefeatDialog::isPushSaleProduct(const std::string& product) {
    return pushSaleDialog::PushSaleDialog::isPushSaleProduct(product);
}

void DefeatDialog::build() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createBlackBack();
    createPanel();
    createDialogNew();
    createDialogTextBg({50, 420}, {WIDTH - 100, 260});
    createTitle(getText("defeat"));
    // The buttons answer from the first moment, not only after the slide.
    _isResponsive = true;

    if (auto t = TextUtil::createTxt(WIDTH / 2, 300, getText("time_is_out"), TextUtil::ZA_DOD_MAIN,
                                     90, "center", HIGHLIGHT, 740))
        _panel->addChild(t);
    // The level may be null, and then both counts read 0.
    auto* level = loc();
    const std::string counts[2] = {std::to_string(level ? level->matchCount : 0),
                                   std::to_string(level ? level->bombCount : 0)};
    const char* labels[2] = {"matches_txt", "bombs_txt"};
    for (int i = 0; i < 2; ++i) {
        // The rows stand at y 470 and 580.
        const int y = static_cast<int>(ROWS_TOP + ROW_STEP * i);
        if (auto t = TextUtil::createTxt(100, y, getText(labels[i]), TextUtil::ZA_DOD_MAIN, 60,
                                         "left", HIGHLIGHT, 460))
            _panel->addChild(t);
        if (auto t = TextUtil::createTxt(WIDTH - 110, y, counts[i], TextUtil::ZA_DOD_MAIN, 60,
                                         "right", HIGHLIGHT))
            _panel->addChild(t);
        _rowTexts.push_back(counts[i]);
    }

    createStars();

    _menuBtn = addRoundButton("menuSign", WIDTH / 2.0 - 160, ROUND_Y, &DefeatDialog::onMenuTouched);
    _retryBtn =
        addRoundButton("restartSign", WIDTH / 2.0 + 160, ROUND_Y, &DefeatDialog::onRetryTouched);
    const auto& data = appData();
    // The badge takes its position from the retry button, so this call must come after that button
    // is created. Without app data the multiplier is asked for level 1.
    createCompetitionMultiplier(data ? data->levelNum : 1, _retryBtn);

    playSound(snd::FailS);
    if (const auto& music = app().mus) {
        music->setVolume(0.4);
        // The music drops to 0.4 and rises to 0.5 half a second later. The handle is kept so that
        // destroy can cancel the call, and the lambda captures nothing of the dialog and looks the
        // music manager up again when it runs.
        _musicCall = addDelayedCall(MainJuggler::shared(), 0.5, [] {
            if (const auto& m = app::Application::instance().mus)
                m->setVolume(0.5);
        });
    }

    double banner = 0;
    // Dividing by the stage scale turns the banner's height into stage units, and the cast drops
    // the fraction. Without bottom ads it stays 0 and the picture sits lower.
    if (app().ads && app().ads->isBottomAds)
        banner = static_cast<int>(DIZeroroRezor::BANNERAD_HEIGHT / Main::scaleY);
    createCrossPromoImage({adapt(CROSS_PROMO_INSET), Main::stageHeight - adapt(CROSS_PROMO_INSET) -
                                                         banner - Main::iOSBottomOffset()});

    _dataCalculator = std::make_shared<location::FailuresDataCalculator>();
    _dataCalculator->calculateFailure();

    util::AdUtils::showFullscreenAd(nullptr, true);
}

void DefeatDialog::onDialogShowEnd() {
    // No second appear sound at the end of the slide.
    _isResponsive = true;
    // Listeners are dropped right after the dispatch, so they hear of this opening once.
    onDialogReady->dispatch();
    onDialogReady->removeAllListeners();
}

void DefeatDialog::createStars() {
    auto* level = loc();
    for (int place = 0; place < 3; ++place) {
        // Passing false makes these stars that only fade in, and that fade takes no delay, so all
        // three appear together.
        auto star =
            CompleteStar::create(place, STAR_POSITIONS[place], 0.5 + 0.5 * place, false, _panel);
        _stars.push_back(star);
        // Handing the star to the engine ties its life to the level, while _stars keeps a second
        // reference for the dialog.
        if (level && level->engine)
            level->engine->addElement(star);
    }
}

void DefeatDialog::onMenuTouched() {
    playSound(snd::ClickS);
    const auto& data = appData();
    // The map is set up from the level just lost. Without app data the init object stays as create
    // made it.
    auto init = screen::levelPack::LevelPackInitData::create();
    if (data)
        init.setFromLevelNum(data->levelNum);
    app().changeScreen(screen::levelPack::LevelPack::create(init));
}

void DefeatDialog::onRetryTouched() {
    playSound(snd::ClickS);
    const auto sale = DIZeroroRezor::getIAPSaleData();
    const auto& data = appData();
    const auto& kinds = screen::LevelScreenDialogs::current();
    // An offer needs sale data in object form, app data and a registered makeOffer. If one is
    // missing, the level restarts directly.
    if (sale.is_object() && data && kinds.makeOffer) {
        const int minLevel = DIZeroroRezor::offerLevel(sale);
        const double now = static_cast<double>(platform::core::Clock::device().nowMs());
        // Both sides are in milliseconds and the comparison is strict: exactly 3600000 after the
        // last offer nothing is shown, one millisecond later it can be. The player's highest
        // finished level must also reach the offer's level.
        if (now - data->lastSaleShown() > SALE_INTERVAL_MS && data->maxDoneLevel() >= minLevel) {
            // The time is stored before the offer is made, so the hour starts anew even when
            // makeOffer returns null and the retry goes straight on.
            data->setLastSaleShown(now);
            const auto kind = isPushSaleProduct(DIZeroroRezor::offerProduct(sale))
                                  ? screen::LevelScreenDialogs::Kind::PushSale
                                  : screen::LevelScreenDialogs::Kind::AwesomeDeal;
            if (auto offer = kinds.makeOffer(kind, sale)) {
                app().isIAPPromoActive = true;
                // The retry is finished here: closing the offer opens the level screen. The
                // listener captures nothing, so it does not depend on this dialog still existing.
                offer->removeEvent->addListener([] {
                    app::Application::instance().changeScreen(screen::LevelScreen::create());
                });
                const auto& manager = app().screenManager;
                if (manager && manager->currentScreen)
                    manager->currentScreen->addDialog(offer);
                return;
            }
        }
    }
    app().changeScreen(screen::LevelScreen::create());
}

void DefeatDialog::destroy() {
    if (isDisposed)
        return;
    _musicCall = destroyOneDCObject(_musicCall);
    for (auto* b : {&_menuBtn, &_retryBtn})
        if (*b) {
            (*b)->destroy();
            b->reset();
        }
    // This only drops the dialog's references and does not destroy the stars, which were also
    // given to the engine.
    _stars.clear();
    _dataCalculator.reset();
    LevelEndDialogBase::destroy();
}

}  // namespace project::dialog::levelEnd
