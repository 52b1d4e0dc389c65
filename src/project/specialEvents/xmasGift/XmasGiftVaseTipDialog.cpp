/*
 * Runs a banner through a chain of timed steps: show() builds it off the stage, a delayed call
 * starts slideIn(), its completion schedules slideOut(), and that completion destroys the banner.
 * The slot holds a strong reference between the steps, while the callbacks hold weak ones and do
 * nothing for a disposed banner. An early destroy() therefore ends the chain wherever it stands.
 */
#include "project/specialEvents/xmasGift/XmasGiftVaseTipDialog.h"

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::specialEvents::xmasGift {

using orrinFramework::motion::MainJuggler;

namespace {
constexpr const char* BACK = "tipsBgMc";
// The one banner of the process (it owns it), in the service context so a reset forgets it.
struct Slot {
    // A finished banner stays here, disposed, until the next show() overwrites it. Readers go
    // through current(), which turns a disposed one into null.
    std::shared_ptr<XmasGiftVaseTipDialog> tip;
};
Slot& slot() {
    return platform::core::ServiceContext::current().get<Slot>();
}
}  // namespace

std::shared_ptr<XmasGiftVaseTipDialog> XmasGiftVaseTipDialog::current() {
    const auto& tip = slot().tip;
    return tip && !tip->isDisposed ? tip : nullptr;
}

std::string XmasGiftVaseTipDialog::textIdForLastSlot() {
    // Without a slot the banner counts the try as a first one.
    const auto* last = data::SantaEventData::GetLastPlayedEventLevelData();
    // A playCount of 0 or 1 gives the first text, 2 and above the second, so a fifth try still
    // reads event_level_attempt2.
    return !last || last->playCount <= 1 ? "event_level_attempt1" : "event_level_attempt2";
}

void XmasGiftVaseTipDialog::show() {
    const auto& data = project::app::Application::instance().data;
    if (!data || !data->santaQuestEventData ||
        !data->santaQuestEventData->isSantaQuestLevelLaunched)
        return;
    const auto* level = location::GameLocation::instance();
    // Without a level or its layers the layer is null. The banner is then built and timed as usual
    // but not attached to anything.
    const auto layer = level && level->layers ? level->layers->gameMenu : nullptr;
    // Destroyed explicitly, so that the old banner's tweens are removed before the new one starts.
    if (auto old = current())
        old->destroy();
    auto tip = std::make_shared<XmasGiftVaseTipDialog>();
    // build() calls shared_from_this(), which throws unless a shared_ptr already owns the banner,
    // so this cannot move into the constructor.
    tip->build(layer);
    slot().tip = tip;
}

void XmasGiftVaseTipDialog::build(
    const std::shared_ptr<platform::display::DisplayObjectContainer>& layer) {
    if (layer)
        layer->addChild(content);
    content->setTouchable(false);
    _textId = textIdForLastSlot();
    if (const auto lib = libraryDefault(); lib && lib->containsStaticMovie(BACK)) {
        _back = lib->createDisplayObject(BACK);
        // The bounds in its own space show how far the artwork lies from its registration point.
        // With b.x = -20 and b.width = 600, x becomes 20 - 300 = -280 and the artwork spans -300
        // to 300.
        const auto b = _back->getBounds(_back.get());
        _back->setPosition(-b.x - b.width / 2, -b.y - b.height / 2);
        content->addChild(_back);
    }
    using util::TextUtil;
    if (auto text = TextUtil::createTxt(0, 0, getText(_textId), TextUtil::ZA_DOD_MAIN, 48, "center",
                                        TextUtil::WHITE, TEXT_WIDTH)) {
        text->setY(-text->height() / 2);
        content->addChild(text);
    }
    // Back and text are centred on the content's origin, the banner's middle.
    content->setPosition(Main::stageWidth / 2, adapt(HIDDEN_Y));
    const std::weak_ptr<XmasGiftVaseTipDialog> weak =
        std::static_pointer_cast<XmasGiftVaseTipDialog>(shared_from_this());
    MainJuggler::get().delayCall(
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->slideIn();
        },
        SHOW_DELAY);
}

void XmasGiftVaseTipDialog::slideIn() {
    const std::weak_ptr<XmasGiftVaseTipDialog> weak =
        std::static_pointer_cast<XmasGiftVaseTipDialog>(shared_from_this());
    // The wait is scheduled on completion, so the slide does not eat into it. Counted from
    // build(), the banner moves from 1 to 1.5 s, rests until 5.5 s and is gone at 6 s.
    MainJuggler::get().tween(content, ANIMATE_TIME, {{"y", adapt(SHOWN_Y)}},
                             {.transition = "easeOut", .onComplete = [weak] {
                                  auto self = weak.lock();
                                  if (!self || self->isDisposed)
                                      return;
                                  if (const auto& snd = self->app().snd)
                                      snd->playSound(sound::assets::DialogAppearingS);
                                  MainJuggler::get().delayCall(
                                      [weak] {
                                          if (auto s = weak.lock(); s && !s->isDisposed)
                                              s->slideOut();
                                      },
                                      WAIT_TIME);
                              }});
}

void XmasGiftVaseTipDialog::slideOut() {
    const std::weak_ptr<XmasGiftVaseTipDialog> weak =
        std::static_pointer_cast<XmasGiftVaseTipDialog>(shared_from_this());
    MainJuggler::get().tween(content, ANIMATE_TIME, {{"y", adapt(HIDDEN_Y)}},
                             {.transition = "easeIn", .onComplete = [weak] {
                                  // No isDisposed check is needed, because destroy() makes it
                                  // itself.
                                  if (auto self = weak.lock())
                                      self->destroy();
                              }});
}

void XmasGiftVaseTipDialog::destroy() {
    if (isDisposed)
        return;
    // Only the tweens are removed here. A delayed call still pending finds the banner disposed or
    // gone and does nothing.
    if (content)
        MainJuggler::get().removeTweens(content);
    _back.reset();
    QuickView::destroy();
}

}  // namespace project::specialEvents::xmasGift
