#include "project/specialEvents/xmasGift/SantaQuestPauseExitDialog.h"

#include "orrinFramework/display/SmartTextField.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/buttons/LargeButton.h"
#include "project/sound/SoundAssets.h"
#include "project/util/TextUtil.h"

namespace project::specialEvents::xmasGift {

namespace {
constexpr int TEXT_Y = 130;
constexpr int TEXT_HEIGHT = 240;
constexpr int TEXT_WIDTH = 768;
constexpr int BUTTON_WIDTH = 294;
constexpr int BUTTON_Y = 500;
constexpr int BUTTON_SPREAD = 200;
}  // namespace

SantaQuestPauseExitDialog::SantaQuestPauseExitDialog(std::function<void()> goToLevelScreenHandler)
    : _handler(std::move(goToLevelScreenHandler)) {}

void SantaQuestPauseExitDialog::build() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createBlackBack();
    createZentropeDialog("BgIventPopUpMC");
    using util::TextUtil;
    // Wrapped in its box, the box centred on the panel.
    if (auto text = TextUtil::newTextWithWordWrap(getText("exit_event_level"), 52, TEXT_WIDTH,
                                                  TEXT_HEIGHT, TextUtil::WHITE, "center")) {
        text->setTouchable(false);
        text->setPosition((_dWidth - adapt(TEXT_WIDTH)) / 2, adapt(TEXT_Y));
        _panel->addChild(text);
    }
    const std::weak_ptr<SantaQuestPauseExitDialog> weak = weakSelf<SantaQuestPauseExitDialog>();
    const auto make = [&](bool bright, double x, const char* caption,
                          void (SantaQuestPauseExitDialog::*act)()) {
        auto b = buttons::LargeButton::create(
            bright, BUTTON_WIDTH, platform::display::Point{x, adapt(BUTTON_Y)}, getText(caption),
            [weak, act] {
                if (auto self = weak.lock(); self && !self->isDisposed)
                    ((*self).*act)();
            });
        b->setX(x);
        _panel->addChild(b);
        tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(b));
        return b;
    };
    _yesBtn = make(false, _dWidth / 2.0 - adapt(BUTTON_SPREAD), "yes",
                   &SantaQuestPauseExitDialog::onYesTouched);
    _noBtn = make(true, _dWidth / 2.0 + adapt(BUTTON_SPREAD), "no",
                  &SantaQuestPauseExitDialog::onNoTouched);
    tweenDialog();
}

void SantaQuestPauseExitDialog::onYesTouched() {
    if (_answered || isDisposed)
        return;
    _answered = true;
    playSound(sound::assets::ClickS);
    // The dialog stays until the handler's screen change removes it.
    if (_handler)
        _handler();
}

void SantaQuestPauseExitDialog::onNoTouched() {
    if (_answered || isDisposed)
        return;
    _answered = true;
    playSound(sound::assets::ClickS);
    startDestroy();
}

void SantaQuestPauseExitDialog::destroy() {
    if (isDisposed)
        return;
    _handler = nullptr;
    for (auto* b : {&_yesBtn, &_noBtn})
        if (*b) {
            (*b)->destroy();
            b->reset();
        }
    BaseSantaEventDialog::destroy();
}

}  // namespace project::specialEvents::xmasGift
