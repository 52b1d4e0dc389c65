/*
 * Carries a dialog through loading, building, fading and teardown when its art arrives later.
 * build() raises the blocker and asks for the art; success lowers the blocker and calls
 * onResourcesLoaded(), while failure lowers it and removes the dialog. destroy() undoes the
 * request, guided by _loadedArt, which marks that the art was asked for, and _built, which marks
 * that it came. Callbacks hold weak pointers because the dialog can go first.
 */
#include "project/specialEvents/competition/LeaderBoardsBaseDialog.h"

#include <stdexcept>

#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/display/ExtendedScrollContainer.h"
#include "orrinFramework/display/Free.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Transitions.h"
#include "project/app/Application.h"
#include "project/app/GameBlocker.h"
#include "project/buttons/TouchButton.h"
#include "project/specialEvents/competition/CompetitionResources.h"
#include "project/util/TextFieldWithShadow.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::specialEvents::competition {

using orrinFramework::motion::MainJuggler;
using platform::tween::Transitions;

namespace {
constexpr double SCROLL_ELASTICITY = 0.2;
constexpr double TITLE_SIZE = 90;
constexpr int TITLE_MAX_WIDTH = 800;
constexpr int TITLE_SHADOW_Y = 8;
}  // namespace

double LeaderBoardsBaseDialog::getTopOffset() {
    return adaptSize(TOP_OFFSET);
}

void LeaderBoardsBaseDialog::addLockImage() {
    const auto& blocker = app::Application::instance().gameBlocker;
    if (!blocker)
        return;
    // An earlier block is lowered first, so blocks do not pile up and a single removal is enough.
    blocker->destroyBlock();
    blocker->createBlock();
}

void LeaderBoardsBaseDialog::removeLockImage() {
    if (const auto& blocker = app::Application::instance().gameBlocker)
        blocker->destroyBlock();
}

LeaderBoardsBaseDialog::Atlas LeaderBoardsBaseDialog::atlasCommon() {
    return app::Application::instance().commonAtlas;
}

LeaderBoardsBaseDialog::Library LeaderBoardsBaseDialog::libraryCommon() {
    return app::Application::instance().gameLib;
}

LeaderBoardsBaseDialog::Atlas LeaderBoardsBaseDialog::atlasLeaders() {
    return CompetitionResources::atlas();
}

LeaderBoardsBaseDialog::Library LeaderBoardsBaseDialog::libraryLeaders() {
    return CompetitionResources::library();
}

void LeaderBoardsBaseDialog::build() {
    // Set before the load, because getScrollTopOffset() needs it as soon as the subclass builds
    // itself.
    _scrollShiftY = adapt(SCROLL_SHIFT_Y);
    loadResources();
}

void LeaderBoardsBaseDialog::loadResources() {
    // Raised before the request, so that even an answer given within the load call finds a blocker
    // to lower.
    addLockImage();
    const std::weak_ptr<LeaderBoardsBaseDialog> weak = weakSelf<LeaderBoardsBaseDialog>();
    // Marks the request, not the arrival, so destroy() also cleans up after a load still in
    // progress.
    _loadedArt = true;
    CompetitionResources::load(std::function<void()>([weak] {
                                   auto self = weak.lock();
                                   // A dialog that went before its art arrived builds nothing; its
                                   // blocker is down.
                                   if (!self || self->isDisposed)
                                       return;
                                   removeLockImage();
                                   // Set before the subclass builds: if building ends in
                                   // destroy(), the answered request is not cancelled as pending.
                                   self->_built = true;
                                   self->onResourcesLoaded();
                               }),
                               [weak](const std::string&) {
                                   // Without its art the dialog never shows: it leaves no blocker
                                   // behind and goes, so whatever waits for its removal (the map's
                                   // queue) goes on.
                                   auto self = weak.lock();
                                   if (!self || self->isDisposed)
                                       return;
                                   removeLockImage();
                                   self->_artFailed = true;
                                   // Removed directly, without a fade, as nothing has been built
                                   // to fade out. _artFailed is set first because the removal may
                                   // tear the dialog down.
                                   self->onRemove();
                               });
}

void LeaderBoardsBaseDialog::onResourcesLoaded() {
    throw std::logic_error("Unreachable code, should be overridden");
}

void LeaderBoardsBaseDialog::tweenDialog() {
    if (_isUsingDefaultTweens) {
        ZentropeDialog::tweenDialog();
        return;
    }
    // Off during the fade, so handlers that test it ignore taps on a half-shown dialog.
    _isResponsive = false;
    content->setAlpha(0);
    const std::weak_ptr<LeaderBoardsBaseDialog> weak = weakSelf<LeaderBoardsBaseDialog>();
    MainJuggler::get().tween(
        content, FADE_TIME, {{"alpha", 1.0}},
        {.transition = std::string(Transitions::EASE_OUT_BACK), .onComplete = [weak] {
             if (auto self = weak.lock(); self && !self->isDisposed)
                 self->onDialogShowEnd();
         }});
}

void LeaderBoardsBaseDialog::tweenPanelOut() {
    if (_isUsingDefaultTweens) {
        ZentropeDialog::tweenPanelOut();
        return;
    }
    _isResponsive = false;
    // Closing during the fade-in would leave two tweens driving alpha, so the earlier one is
    // dropped along with its pending onDialogShowEnd() call.
    MainJuggler::get().removeTweens(content);
    const std::weak_ptr<LeaderBoardsBaseDialog> weak = weakSelf<LeaderBoardsBaseDialog>();
    // Removal comes 0.6 s after this call: a delay of 0.1 s and a fade of 0.5 s.
    MainJuggler::get().tween(content, FADE_TIME, {{"alpha", 0.0}},
                             {.transition = std::string(Transitions::EASE_IN_BACK),
                              .delay = FADE_OUT_DELAY,
                              .onComplete = [weak] {
                                  if (auto self = weak.lock(); self && !self->isDisposed)
                                      self->onRemove();
                              }});
}

void LeaderBoardsBaseDialog::createScroll() {
    if (!_panel)
        createPanel();
    const double top = getScrollTopOffset();
    // The area fills the dialog below top and never gets a negative height: a height of 1000 with
    // top 134 gives 866, and a height of 100 gives 0.
    _sContainer = orrinFramework::display::ExtendedScrollContainer::create(
        Main::stageWidth, std::max(0.0, _dHeight - top));
    _sContainer->setPosition(0, top);
    _sContainer->setHasElasticEdges(true);
    _sContainer->setElasticity(SCROLL_ELASTICITY);
    _sContainer->setHorizontalScrollPolicy(platform::ui::ScrollPolicy::Off);
    _sContainer->minScrollPositionOffsetY = adapt(SCROLL_TOP_OFFSET);
    _panel->addChild(_sContainer);
}

// At a scale of 1 this is 174 - 40 = 134, so the scroll area starts a little above the top offset.
double LeaderBoardsBaseDialog::getScrollTopOffset() {
    return getTopOffset() - _scrollShiftY;
}

// Both sizes are ignored here; the panel only moves below the top offset and the device's safe
// zone.
void LeaderBoardsBaseDialog::adaptDialogSize(double, double) {
    if (_panel)
        _panel->setY(getTopOffset() + orrinFramework::device::DeviceInfo::safeZoneTop);
}

// The position and width arguments are ignored: the holder stays at the panel's top edge, centred,
// and the text is limited to TITLE_MAX_WIDTH.
void LeaderBoardsBaseDialog::createTitle(const std::string& titleText, int, int) {
    if (!_panel)
        createPanel();
    _titleHolder = platform::display::Sprite::create();
    _titleHolder->setX(_dWidth / 2.0);
    _panel->addChild(_titleHolder);
    if (const auto lib = libraryCommon(); lib && lib->containsStaticMovie("shop_titleMc")) {
        _titleBackground = lib->createDisplayObject("shop_titleMc");
        _titleBackground->alignPivot();
        _titleHolder->addChild(_titleBackground);
    }
    _shopTitleText = project::util::TextUtil::createTextWithShadow(
        0, 0, titleText, project::util::TextUtil::ZA_DOD_MAIN, TITLE_SIZE, "center",
        project::util::TextUtil::WHITE, project::util::TextUtil::BLACK, 0, TITLE_SHADOW_Y, 1, 0.5,
        TITLE_MAX_WIDTH);
    if (_shopTitleText) {
        // Lifts the text by half its height to centre it on the ribbon: a height of 100 gives y
        // -50.
        _shopTitleText->setY(-_shopTitleText->height() / 2);
        _titleHolder->addChild(_shopTitleText);
    }
    if (_closeBtn) {
        // Moved into the holder so that its position counts from the ribbon's centre, and added
        // last so that it lies on top. Without a ribbon, adapt(400) serves as the half width.
        _closeBtn->removeFromParent();
        const double right = _titleBackground ? _titleBackground->width() / 2 : adapt(400);
        _closeBtn->setPosition(right, 0);
        _titleHolder->addChild(_closeBtn);
    }
}

void LeaderBoardsBaseDialog::destroy() {
    if (isDisposed)
        return;
    // The load callbacks return early for a disposed dialog, so a blocker raised for a pending
    // load has to come down here.
    removeLockImage();
    if (_shopTitleText) {
        _shopTitleText->removeFromParent(true);
        _shopTitleText.reset();
    }
    _titleBackground = orrinFramework::display::free(_titleBackground);
    if (_titleHolder) {
        _titleHolder->removeFromParent(true);
        _titleHolder.reset();
    }
    if (_sContainer) {
        _sContainer->removeFromParent(true);
        _sContainer.reset();
    }
    // A fade still running would otherwise go on changing content after the teardown.
    if (content)
        MainJuggler::get().removeTweens(content);
    // Skipped when the load was never requested, so the dialog does not release art it did not ask
    // for.
    if (_loadedArt) {
        // Gone before the art arrived: the loader no longer waits for this dialog, so the
        // next competition dialog may ask for the art.
        if (!_built)
            CompetitionResources::cancelPending();
        CompetitionResources::dispose();
    }
    ZentropeDialog::destroy();
}

}  // namespace project::specialEvents::competition
