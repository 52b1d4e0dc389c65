/*
 * Drives a modal window from its first sound to its teardown. A derived build() sets _dWidth and
 * _dHeight and calls the building blocks, which draw on _panel; createDialogNew then places the
 * panel and starts the slide-in. _isResponsive turns true only when that slide ends and gates the
 * close request. Closing runs from startDestroy through tweenPanelOut to onRemove, which raises
 * the events that lead the owning screen to call destroy. Tweens, taps and cloud replies can
 * outlast the window, so their callbacks hold weak handles and test isDisposed.
 */
#include "project/dialog/Dialog.h"

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/managers/AdManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/tween/Transitions.h"
#include "platform/ui/ScrollContainer.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/buttons/FacebookButton.h"
#include "project/buttons/TouchButton.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/dialog/InfoDialog.h"
#include "project/dialog/MoreGamesDialog.h"
#include "project/dialog/NoInternetDialog.h"
#include "project/facebook/FbManager.h"
#include "project/screen/LevelScreenDialogs.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/util/ButtonUtil.h"
#include "project/util/TextUtil.h"

namespace project::dialog {

using orrinFramework::motion::MainJuggler;
using platform::display::DisplayObject;
using platform::tween::Transitions;
namespace snd = project::sound::assets;

Dialog::Dialog() {
    if (orrinFramework::device::DeviceInfo::isPhone) {
        // Without app data the player counts as one who has bought nothing and gets the smaller
        // scale.
        const auto& data = appData();
        iphoneScale = data && data->wasAnyPurchase ? IPHONE_SCALE_NO_ADS : IPHONE_SCALE_WITH_ADS;
    }
    _isUILocked = false;
    _isResponsive = false;
    // The quick view's detached content gives way to one on the dialog layer.
    auto layers = appLayers();
    // Without layers the content is created with no parent given.
    createContent(layers ? layers->dialog : nullptr);
    playSound(snd::DialogAppearingS);
}

Dialog::~Dialog() = default;

// Silent when there is no sound manager.
void Dialog::playSound(std::string_view asset) {
    if (const auto& sounds = app().snd)
        sounds->playSound(asset);
}

// 2. Building blocks ---------------------------------------------------------------------------
void Dialog::createBlackBack(std::optional<double> exactOpacity) {
    // Call this before createPanel: children are drawn in the order they are added, so a later
    // backdrop would cover the panel. Without the texture _blackBack stays null, which the closing
    // and teardown code allows for.
    const auto& atlas = app().commonAtlas;
    auto texture =
        atlas ? atlas->getTexture(exactOpacity ? "black_btn_el4" : "blackBack") : nullptr;
    if (!texture)
        return;
    _blackBack = platform::display::Image::create(std::move(texture));
    _blackBack->setWidth(Main::stageWidth);
    _blackBack->setHeight(Main::stageHeight);
    _blackBack->setAlpha(0);  // touchable: it keeps taps from the screen below
    content->addChild(_blackBack);
    MainJuggler::get().tween(_blackBack, TIME, {{"alpha", exactOpacity.value_or(1.0)}});
}

void Dialog::createPanel() {
    _panel = platform::display::Sprite::create();
    content->addChild(_panel);
}

// Puts one atlas picture on the panel, which must already exist. A negative w or h keeps the
// picture's own size. Returns null when the picture is missing, so callers test the result before
// adjusting it.
std::shared_ptr<DisplayObject> Dialog::piece(const std::string& name, double x, double y, double w,
                                             double h, bool mirror) {
    auto made = createGraphics(name, false, app().commonAtlas);
    if (!made)
        return nullptr;
    if (w >= 0)
        made->setWidth(w);
    if (h >= 0)
        made->setHeight(h);
    // Negating the scale flips the picture about its left edge, so it would extend to the left of
    // x. Moving it right by its width puts it back: a piece 50 wide meant for x = 900 is placed at
    // 950 and covers 900 to 950.
    if (mirror) {
        made->setScaleX(-made->scaleX());
        x += made->width();
    }
    made->setPosition(x, y);
    _panel->addChild(made);
    return made;
}

// Stretches the middle and the edges and leaves the corners at their own size. Corners go last so
// that they cover the seams.
void Dialog::drawFrame(double x, double y, double w, double h) {
    const auto& atlas = app().commonAtlas;
    auto cornerTexture = atlas ? atlas->getTexture("dialogPart1") : nullptr;
    if (!cornerTexture)
        return;
    // The corner's width serves as both the side columns' width and the top and bottom rows'
    // height. With c = 100 and w = 950 the middle is 750 wide and the right column starts at 850.
    // A frame narrower than two corners gets a middle of 0 instead of a negative size, which piece
    // would read as "keep your own size".
    const double c = cornerTexture->width();
    const double midW = std::max(0.0, w - 2 * c);
    const double midH = std::max(0.0, h - 2 * c);
    piece("dialogPart5", x + c, y + c, midW, midH);
    piece("dialogPart2", x + c, y, midW, c);
    piece("dialogPart8", x + c, y + h - c, midW, c);
    piece("dialogPart4", x, y + c, c, midH);
    piece("dialogPart4", x + w - c, y + c, c, midH, true);
    piece("dialogPart1", x, y);
    piece("dialogPart1", x + w - c, y, -1, -1, true);
    piece("dialogPart7", x, y + h - c);
    piece("dialogPart7", x + w - c, y + h - c, -1, -1, true);
}

// Draws from back to front: the extra column, the icicles, the main frame, then the snow, so that
// the frame hides the upper ends of whatever hangs behind it.
void Dialog::createDialogNew(int extraLength) {
    if (!_panel)
        createPanel();
    const double w = _dWidth;
    const double h = _dHeight;
    // A second frame column behind the main one (the complete dialog's friends).
    if (extraLength > 0)
        drawFrame(w - adapt(200), adapt(200), adapt(200) + adapt(extraLength),
                  h - adapt(200) - adapt(80));
    // Icicles hanging below the bottom edge.
    const double iceY = h - adapt(8);
    if (auto ice = piece("ice1", adapt(60), iceY))
        ice->setScale(1.33);
    // Width depends on scale, so the piece is made at x = 0, scaled, and only then centred. The
    // right-hand icicle and snow caps are aligned the same way.
    if (auto ice = piece("ice3", 0, iceY)) {
        ice->setScale(1.33);
        ice->setX((w - ice->width()) / 2);
    }
    if (auto ice = piece("ice2", 0, iceY)) {
        ice->setScale(1.33);
        ice->setX(w - adapt(60) - ice->width());
    }
    drawFrame(0, 0, w, h);
    // Snow caps on the upper side edges.
    const double capY = adapt(-30);
    piece("dialogSnow", adapt(10), capY);
    if (auto cap = piece("dialogSnow", adapt(160), capY))
        cap->setScale(0.65);
    if (auto cap = piece("dialogSnow", 0, capY))
        cap->setX(w - adapt(10) - cap->width());
    if (auto cap = piece("dialogSnow", 0, capY)) {
        cap->setScale(0.65);
        cap->setX(w - adapt(160) - cap->width());
    }
    // Placement must come before the slide, because tweenDialog takes the panel's current y as its
    // destination.
    updateDialogPositionAfterCreation();
    tweenDialog();
}

// The band has two end pieces with a stretched middle between them. It is drawn only if both ends
// exist, since the middle's start and width are measured from them; the title text is added either
// way.
void Dialog::createTitle(const std::string& title, int xPos, int maxWidth) {
    if (!_panel)
        createPanel();
    const double w = _dWidth;
    auto left = createGraphics("dialogPart10");
    auto right = createGraphics("dialogPart12");
    if (left && right) {
        left->setPosition(adapt(98), adapt(-12));
        right->setPosition(w - adapt(50) - right->width(), adapt(-12));
        const double midX = left->x() + left->width();
        piece("dialogPart11", midX, adapt(-12), std::max(0.0, right->x() - midX));
        _panel->addChild(left);
        _panel->addChild(right);
    }
    if (auto ornament = piece("dialogPart23", adapt(-82), adapt(-84)))
        ornament->setScale(1.33);
    if (auto ornament = piece("dialogPart24", 0, adapt(-32))) {
        ornament->setScale(1.33);
        ornament->setX(w + adapt(36) - ornament->width());
    }
    // The panel width is in stage units while createTxt gets design units, hence raw. Any negative
    // xPos centres the text: a panel 950 design units wide gives 475.
    const int x = xPos < 0 ? static_cast<int>(raw(w) / 2) : xPos;
    _titleTxt = util::TextUtil::createTxt(x, 38, title, util::TextUtil::ZA_DOD_MAIN, 90, "center",
                                          util::TextUtil::WHITE, maxWidth);
    if (_titleTxt)
        _panel->addChild(_titleTxt);
}

// Same nine-piece scheme as drawFrame with other artwork, except that position and size arrive in
// design units and are converted here. Draws nothing if the corner picture is missing.
void Dialog::createDialogTextBg(platform::display::Point pos, platform::display::Point size) {
    if (!_panel)
        createPanel();
    const auto& atlas = app().commonAtlas;
    auto corner = atlas ? atlas->getTexture("dialogPart13") : nullptr;
    if (!corner)
        return;
    const double c = corner->width();
    const double x = adapt(pos.x), y = adapt(pos.y), w = adapt(size.x), h = adapt(size.y);
    const double midW = std::max(0.0, w - 2 * c), midH = std::max(0.0, h - 2 * c);
    piece("dialogPart17", x + c, y + c, midW, midH);
    piece("dialogPart14", x + c, y, midW, c);
    piece("dialogPart20", x + c, y + h - c, midW, c);
    piece("dialogPart16", x, y + c, c, midH);
    piece("dialogPart16", x + w - c, y + c, c, midH, true);
    piece("dialogPart13", x, y);
    piece("dialogPart13", x + w - c, y, -1, -1, true);
    piece("dialogPart19", x, y + h - c);
    piece("dialogPart19", x + w - c, y + h - c, -1, -1, true);
}

// An action passed in replaces the default completely, including its test that the dialog is still
// alive, so the caller's action has to make that test itself.
void Dialog::createCloseButton(std::function<void()> onTouched) {
    if (!_panel)
        createPanel();
    const std::weak_ptr<Dialog> weak = weakSelf();
    std::function<void()> action = onTouched ? std::move(onTouched) : [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onClose();
    };
    _closeBtn = util::ButtonUtil::createButton("circleBtn", "closeSign",
                                               platform::display::Point{0, 0}, std::move(action));
    // Sits on the panel's right edge, so _dWidth has to be set before this call.
    _closeBtn->setPosition(_dWidth, 0.4 * _closeBtn->height());
    _panel->addChild(_closeBtn);
    tweenLive(std::static_pointer_cast<DisplayObject>(_closeBtn));
}

namespace {
// The current screen, when there is one to open a dialog on.
std::shared_ptr<screen::Screen> currentScreen() {
    const auto& manager = app::Application::instance().screenManager;
    return manager ? manager->currentScreen : nullptr;
}
// With no current screen the dialog is not shown and is released once the caller's handle goes.
void openOnCurrentScreen(const std::shared_ptr<Dialog>& dialog) {
    if (auto screen = currentScreen())
        screen->addDialog(dialog);
}
}  // namespace

void Dialog::createScrollingContent() {
    if (!_panel)
        createPanel();
    // For a panel 824 design units high the area is 824 - 332 = 492 high and, starting at 220,
    // ends 112 above the bottom edge. A panel lower than 332 gets a height of 0, not a negative
    // one.
    _scrollContainer = platform::ui::ScrollContainer::create(
        _dWidth, std::max(0.0, _dHeight - adapt(SCROLL_HEIGHT_LESS)));
    _scrollContainer->setY(adapt(SCROLL_Y));
    _scrollContainer->setHasElasticEdges(true);
    _scrollContainer->setElasticity(SCROLL_ELASTICITY);
    _scrollContainer->setHorizontalScrollPolicy(platform::ui::ScrollPolicy::Off);
    _panel->addChild(_scrollContainer);
}

void Dialog::addInvisibleBlock(double x, double y) {
    if (!_scrollContainer)
        return;
    const auto& atlas = app().commonAtlas;
    auto texture = atlas ? atlas->getTexture("blackBack") : nullptr;
    if (!texture)
        return;
    auto block = platform::display::Image::create(std::move(texture));
    // Zero width keeps the block from being seen while its position still counts towards the
    // content's extent.
    block->setScaleX(0);
    block->setPosition(x, y);
    block->setTouchable(false);
    _scrollContainer->content()->addChild(block);
}

// Cross-promotion --------------------------------------------------------------------------------
void Dialog::createCrossPromoImage(platform::display::Point pos) {
    auto picture = DIZeroroRezor::getPromoImage();
    if (!picture || !content)
        return;
    // A second call replaces the earlier picture and button, so at most one pair is on the
    // content.
    removePromoIcon();
    _promoImage = platform::display::Image::create(std::move(picture));
    // Taken before scaling, because the pivot further down is measured in the picture's unscaled
    // size.
    const double w = _promoImage->width(), h = _promoImage->height();
    const double limit = adapt(PROMO_MAX_SIDE);
    // The longer side is cut to the limit and the other scale copied from it, which keeps the
    // proportions. With a limit of 380, 760 x 500 becomes 380 x 250 and 400 x 760 becomes 200 x
    // 380. Smaller pictures are not enlarged.
    if (w > h && w > limit) {
        _promoImage->setWidth(limit);
        _promoImage->setScaleY(_promoImage->scaleX());
    } else if (h > limit) {
        _promoImage->setHeight(limit);
        _promoImage->setScaleX(_promoImage->scaleY());
    }
    // With the pivot in the middle, pos is the picture's centre and the pulsing grows evenly
    // around it.
    _promoImage->setPivotX(w / 2);
    _promoImage->setPivotY(h / 2);
    _promoImage->setPosition(pos.x, pos.y);
    _promoImage->setTouchable(false);
    content->addChild(_promoImage);
    tweenLive(std::static_pointer_cast<DisplayObject>(_promoImage));

    const std::weak_ptr<Dialog> weak = weakSelf();
    // The picture itself ignores touches; this button, at alpha 0 and of the same size, takes the
    // taps. It keeps a steady area while the picture pulses.
    _promoImageBtn = buttons::TouchButton::create("blackBack", "", std::nullopt, [weak] {
        auto self = weak.lock();
        if (!self || self->isDisposed)
            return;
        playSound(snd::ClickS);
        // Asked for at the moment of the tap; if there is none, the tap only clicks.
        if (auto interstitial = DIZeroroRezor::getPromoInterstitial())
            openOnCurrentScreen(Dialog::create<MoreGamesDialog>(std::move(interstitial)));
    });
    _promoImageBtn->setWidth(_promoImage->width());
    _promoImageBtn->setHeight(_promoImage->height());
    // The button is placed by its top-left corner, so half the scaled size is taken off the
    // centre.
    _promoImageBtn->setPosition(pos.x - _promoImage->width() / 2,
                                pos.y - _promoImage->height() / 2);
    _promoImageBtn->setAlpha(0);
    content->addChild(_promoImageBtn);
}

// Can be called repeatedly, as each part is skipped once released; createCrossPromoImage,
// startDestroy and destroy all rely on that. The pulsing is stopped before the picture is
// disposed, so that no tween works on a disposed object.
void Dialog::removePromoIcon() {
    if (_promoImage) {
        untweenLive(_promoImage.get());
        _promoImage->removeFromParent();
        _promoImage->dispose();
        _promoImage.reset();
    }
    if (_promoImageBtn) {
        _promoImageBtn->destroy();
        _promoImageBtn.reset();
    }
}

// Facebook connect -------------------------------------------------------------------------------
void Dialog::onFbConnectTouched() {
    if (isDisposed)
        return;
    playSound(snd::ClickS);
    // Checked before the login starts, so no listener is left waiting for a connection that cannot
    // be made.
    if (!DIZeroroRezor::hasInternetConnection()) {
        openOnCurrentScreen(Dialog::create<NoInternetDialog>());
        return;
    }
    if (const auto& fb = app().fbManager) {
        fb->connectFacebook();
        fb->facebookConnectedEvent->addListener(this, &Dialog::onFbConnected);
    }
}

// The listener comes off before the disposed check, so it is dropped even when the dialog has
// gone, and one tap handles one login.
void Dialog::onFbConnected() {
    if (const auto& fb = app().fbManager)
        fb->facebookConnectedEvent->removeListener(this, &Dialog::onFbConnected);
    if (isDisposed)
        return;
    if (_fbConnectBtn)
        _fbConnectBtn->setVisible(false);
    if (_shareBtn)
        _shareBtn->setVisible(true);
    const auto& data = appData();
    // A player marked as connected before gets only the notice. Otherwise, also when there is no
    // app data, the reward call is made.
    if (data && data->wasFBConnected)
        openOnCurrentScreen(Dialog::create<InfoDialog>("facebook_title", "connect_successfully"));
    else
        app().rewardUserForFacebook();
    // The friends arrive later than the login, so the score request waits for this second event.
    if (const auto& cloud = app().cloudManager)
        cloud->friendsAvatarsLoadedEvent->addListener(this, &Dialog::onFriendsLoaded);
}

void Dialog::onFriendsLoaded() {
    if (const auto& cloud = app().cloudManager)
        cloud->friendsAvatarsLoadedEvent->removeListener(this, &Dialog::onFriendsLoaded);
    if (isDisposed)
        return;
    processFacebook();
}

// Gives up quietly when the cloud, the data or the connection is missing.
void Dialog::processFacebook() {
    const auto& cloud = app().cloudManager;
    const auto& data = appData();
    if (!cloud || !data || !DIZeroroRezor::hasInternetConnection())
        return;
    std::vector<std::string> ids;
    // Friends without a player id cannot be looked up and are left out; if none remain, no request
    // is sent.
    for (const auto& friendData : cloud->fbFriendsData)
        if (!friendData.playerId.empty())
            ids.push_back(friendData.playerId);
    if (ids.empty())
        return;
    const std::weak_ptr<Dialog> weak = weakSelf();
    // The query gets one less than levelNum, so level 5 is asked for as 4. The reply may come
    // after the window has closed, and is then dropped.
    cloud::ParseDB::instance().getCloudScoresByLevelNumWithinFriends(
        data->levelNum - 1, ids, [weak](const nlohmann::json& reply) {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onCloudScoresReceived(reply);
        });
}

// The base ignores the scores; a dialog that shows them overrides this.
void Dialog::onCloudScoresReceived(const nlohmann::json&) {}

// Called by both onRemove and destroy, so the second call may find nothing left to remove.
void Dialog::unlistenSocial() {
    if (const auto& fb = app().fbManager)
        fb->facebookConnectedEvent->removeListener(this, &Dialog::onFbConnected);
    if (const auto& cloud = app().cloudManager)
        cloud->friendsAvatarsLoadedEvent->removeListener(this, &Dialog::onFriendsLoaded);
}

// 4. Opening -------------------------------------------------------------------------------------
void Dialog::updateDialogPositionAfterCreation() {
    // The scale is set first, and the centring below multiplies the size by it. On a stage 1200
    // wide, a 950 panel at scale 1.1 covers 1045 and starts at 77.5.
    _panel->setScale(iphoneScale);
    double banner = 0;
    // Dividing by scaleY brings the banner's height into stage units, the measure used for the
    // panel.
    if (app().ads && app().ads->isBottomAds)
        banner = static_cast<int>(DIZeroroRezor::BANNERAD_HEIGHT / Main::scaleY);
    _panel->setX((Main::stageWidth - _dWidth * iphoneScale) / 2);
    // Banner and bottom inset are taken off before halving, so the panel is centred in the space
    // above them: a banner of 100 lifts it by 50.
    _panel->setY((Main::stageHeight - _dHeight * iphoneScale - banner - Main::iOSBottomOffset()) /
                 2);
    // The complete dialog's buttons would sit on the banner of a player who sees ads.
    const auto& data = appData();
    // kindOf may be unset and is tested before it is called. Only the complete dialog gets the
    // extra lift.
    const auto& kinds = screen::LevelScreenDialogs::current();
    if (banner > 0 && !(data && data->wasAnyPurchase) && kinds.kindOf &&
        kinds.kindOf(*this) == screen::LevelScreenDialogs::Kind::Complete)
        _panel->setY(_panel->y() - adapt(COMPLETE_BANNER_LIFT));
}

// Remembers the final y, then puts the panel just above the stage and slides it down. The easing
// overshoots the target slightly before settling, and input stays off until onDialogShowEnd.
void Dialog::tweenDialog() {
    _isResponsive = false;
    const double target = _panel->y();
    _panel->setY(-_panel->height());
    const std::weak_ptr<Dialog> weak = weakSelf();
    MainJuggler::get().tween(
        _panel, TIME, {{"y", target}},
        {.transition = std::string(Transitions::EASE_OUT_BACK), .onComplete = [weak] {
             if (auto self = weak.lock(); self && !self->isDisposed)
                 self->onDialogShowEnd();
         }});
}

// The flag is set before the event is raised, so a listener already finds a dialog that accepts
// input. Dropping the listeners afterwards makes the event a one-time signal.
void Dialog::onDialogShowEnd() {
    _isResponsive = true;
    playDialogAppearing2Sound();
    onDialogReady->dispatch();
    onDialogReady->removeAllListeners();
}

void Dialog::playDialogAppearing2Sound() {
    playSound(snd::DialogAppearing2S);
}

// 5. Closing -------------------------------------------------------------------------------------
void Dialog::onClose() {
    if (!_isResponsive || isDisposed)
        return;
    _isResponsive = false;
    playSound(snd::ClickS);
    if (_closeBtn)
        _closeBtn->removeListener();
    startDestroy();
}

// Starts closing without testing _isResponsive, so callers make that check. The backdrop's fade
// and the panel's slide run side by side.
void Dialog::startDestroy() {
    _isResponsive = false;
    playSound(snd::DialogDisappearingS);
    removeBlackBack();
    removePromoIcon();
    tweenPanelOut();
}

// A fade-in that is still running would pull alpha the other way, so it is removed first.
void Dialog::removeBlackBack() {
    if (_blackBack) {
        MainJuggler::get().removeTweens(_blackBack);
        MainJuggler::get().tween(_blackBack, TIME, {{"alpha", 0}});
    }
}

// Without a panel there is nothing to slide, and the removal events are raised immediately.
// Otherwise they follow after the 0.1 s delay and the 0.5 s slide, 0.6 s in all.
void Dialog::tweenPanelOut() {
    _isResponsive = false;
    if (!_panel) {
        onRemove();
        return;
    }
    // Stops a slide-in that is still under way, which would compete for the same y.
    MainJuggler::get().removeTweens(_panel);
    const std::weak_ptr<Dialog> weak = weakSelf();
    MainJuggler::get().tween(_panel, TIME, {{"y", -content->height()}},
                             {.transition = std::string(Transitions::EASE_IN_BACK),
                              .delay = DELAY,
                              .onComplete = [weak] {
                                  if (auto self = weak.lock(); self && !self->isDisposed)
                                      self->onRemove();
                              }});
}

void Dialog::onRemove() {
    _isResponsive = false;
    unlistenSocial();
    // The owning screen destroys the dialog inside this dispatch; keep it alive for the next.
    const auto self = std::static_pointer_cast<Dialog>(shared_from_this());
    // removeEvent goes first, so listeners of the second event may receive a dialog that is
    // already disposed.
    removeEvent->dispatch();
    onAnyDialogRemovedEvent->dispatch(self);
}

// An explicitly set container wins, then the panel; the content is the fallback before a panel
// exists.
std::shared_ptr<platform::display::DisplayObjectContainer> Dialog::getContainer() {
    if (_containerDefault)
        return _containerDefault;
    if (_panel)
        return _panel;
    return content;
}

// 6. Teardown ------------------------------------------------------------------------------------
void Dialog::destroy() {
    if (isDisposed)
        return;
    _isResponsive = false;
    onDialogReady->removeAllListeners();
    unlistenSocial();  // the managers outlive the dialog
    removePromoIcon();
    // Tweens still running would call back into a dead dialog.
    if (_panel)
        MainJuggler::get().removeTweens(_panel);
    if (_blackBack)
        MainJuggler::get().removeTweens(_blackBack);
    if (_closeBtn)
        _closeBtn->destroy();
    _closeBtn.reset();
    _scrollContainer.reset();
    _fbConnectBtn.reset();
    _shareBtn.reset();
    // Noted before the base teardown, which can change the content's parent; afterwards the two
    // cases could no longer be told apart.
    const bool detached = content && !content->parent();
    QuickView::destroy();
    // The screen takes the content off the dialog layer before it destroys the dialog; the
    // view teardown frees only attached content, so free the detached tree here.
    if (detached) {
        // The local handle keeps the content alive while its children are removed and disposed.
        auto keep = content;
        keep->removeChildren(0, -1, true);
        keep->dispose();
    }
}

// Needs a panel made beforehand, as it does not create one itself.
std::shared_ptr<buttons::TouchButton> Dialog::addRoundButton(const char* sign, double x, double y,
                                                             std::function<void()> action) {
    const std::weak_ptr<Dialog> weak = weakSelf();
    auto button = util::ButtonUtil::createButton(
        "circleBtn", sign, platform::display::Point{0, 0}, [weak, action = std::move(action)] {
            // The locked handle lives until the action returns, so an action that closes the
            // dialog does not free it midway. This also covers the member-function overload, whose
            // action holds a plain pointer.
            if (auto self = weak.lock(); self && !self->isDisposed)
                action();
        });
    button->setPosition(adapt(x), adapt(y));
    _panel->addChild(button);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(button));
    return button;
}

}  // namespace project::dialog
