/*
 * Builds the prompt with its three faces and turns the chosen one into a follow-up. The build
 * hands each face an action carrying its Face value, and a tap comes back through onFace. That
 * closes the door to further input, opens the matching dialog or asks the manager for the native
 * one, then starts the prompt's own closing. The actions hold the dialog weakly, so a late tap
 * after its end does nothing.
 */
#include "project/dialog/rateUs/RateUsDialog.h"

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/buttons/TouchButton.h"
#include "project/buttons/base/DisplayContainerButton.h"
#include "project/dialog/rateUs/BaseRateButton.h"
#include "project/dialog/rateUs/RateUsLowRateDialog.h"
#include "project/dialog/rateUs/RateUsThanksDialog.h"
#include "project/managers/rateUs/RateUsManager.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/sound/SoundAssets.h"
#include "project/util/TextUtil.h"

namespace project::dialog::rateUs {

namespace {
constexpr int TITLE_Y = 50;
constexpr int TITLE_MAX_WIDTH = 520;
constexpr double TEXT_CENTRE_Y = 400;
constexpr int TEXT_MAX_WIDTH = 914;
constexpr double TEXT_SIZE = 72;
// The faces' centres (design units).
constexpr double FACES_Y = 760;
// With a width of 1036 the centres are 218, 518 and 818.
constexpr double FACE_XS[] = {RateUsDialog::WIDTH / 2 - 300, RateUsDialog::WIDTH / 2,
                              RateUsDialog::WIDTH / 2 + 300};

// Without a current screen the follow-up is not shown, and the prompt still closes.
void openOnCurrentScreen(const std::shared_ptr<Dialog>& dialog) {
    const auto& screens = app::Application::instance().screenManager;
    if (screens && screens->currentScreen)
        screens->currentScreen->addDialog(dialog);
}
}  // namespace

RateUsDialog::RateUsDialog() {
    // The cast drops any fraction, so the sizes are whole numbers.
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
}

RateUsDialog::~RateUsDialog() = default;

void RateUsDialog::build() {
    createBlackBack();
    createZentropeDialog("bg_dialog_rate_us_mc1");
    createTitle(getText("rate_us_title"), TITLE_Y, TITLE_MAX_WIDTH);
    using util::TextUtil;
    if (auto text = TextUtil::createTxt(static_cast<int>(WIDTH / 2), 0, getText("rate_us_descr"),
                                        TextUtil::ZA_DOD_MAIN, TEXT_SIZE, "center", TextUtil::WHITE,
                                        TEXT_MAX_WIDTH)) {
        // The height depends on how the translated text wraps, so the top is worked out from the
        // finished field: a text 200 high around a centre of 400 starts at 300, before scaling.
        text->setY(adapt(TEXT_CENTRE_Y) - text->height() / 2);
        _panel->addChild(text);
    }
    createCloseButton();

    const std::weak_ptr<RateUsDialog> weak = weakSelf<RateUsDialog>();
    const std::array<std::shared_ptr<BaseRateButton>, 3> made = {
        std::make_shared<LowRateButton>(), std::make_shared<MiddleRateButton>(),
        std::make_shared<HighRateButton>()};
    for (std::size_t i = 0; i < made.size(); ++i) {
        // The index becomes the Face value, so the order of the buttons above must match the enum:
        // 0 is Sad, 1 Neutral, 2 Happy.
        const auto face = static_cast<Face>(i);
        auto& button = made[i];
        button->panel(_panel);
        button->callBack([weak, face] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onFace(face);
        });
        button->create();
        // Centred on its place, whatever the face's own origin.
        if (const auto& b = button->button()) {
            // Measured in the panel's space, so the button moves by the gap between its visible
            // centre and its place. Bounds from 500 with a width of 100 have their centre at 550;
            // for a place at 518 the button moves by -32.
            const auto bounds = b->getBounds(_panel.get());
            b->setPosition(b->x() + adapt(FACE_XS[i]) - (bounds.x + bounds.width / 2),
                           b->y() + adapt(FACES_Y) - (bounds.y + bounds.height / 2));
        }
        _faces[i] = button;
    }

    if (const auto& manager = app().rateUsManager)
        manager->dialogShowed();
    tweenDialog();
}

void RateUsDialog::onFace(Face face) {
    // Like the close: once, and only after the slide-in.
    if (!isResponsive() || isDisposed)
        return;
    // Cleared before anything opens, so a second tap during the follow-up stops at the check
    // above.
    _isResponsive = false;
    playSound(sound::assets::ClickS);
    if (_closeBtn)
        _closeBtn->removeListener();
    switch (face) {
        case Face::Sad:
            openOnCurrentScreen(Dialog::create<RateUsLowRateDialog>());
            break;
        case Face::Neutral:
            openOnCurrentScreen(Dialog::create<RateUsThanksDialog>());
            break;
        case Face::Happy:
            if (const auto& manager = app().rateUsManager) {
                manager->changeState(managers::rateUs::RateUsManager::NATIVE_SHOW);
                manager->showNativeDialog(
                    {getText("rate_us_native_title"), getText("rate_us_native_descr"),
                     getText("rate_us_native_btn1"), getText("rate_us_native_btn2"),
                     getText("rate_us_native_btn3")});
            }
            break;
    }
    // Opening the follow-up may already have disposed of this dialog, and closing must not start
    // on it then.
    if (!isDisposed)
        startDestroy();
}

void RateUsDialog::destroy() {
    if (isDisposed)
        return;
    // The faces go before the base's teardown, each taking its button off the panel.
    for (auto& face : _faces) {
        if (face)
            face->destroy();
        face.reset();
    }
    ZentropeDialog::destroy();
}

}  // namespace project::dialog::rateUs
