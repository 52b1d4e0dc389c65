#include "project/dialog/AllLevelsDoneDialog.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/tween/Animatable.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::dialog {

using orrinFramework::motion::MainJuggler;

namespace {
constexpr double TEXT_BG_MARGIN = 50;
constexpr double TEXT_BG_TOP = 190;
constexpr double TEXT_BG_HEIGHT = 620;
constexpr double FIRST_TEXT_Y = 250;
constexpr double ICON_Y = 490;
constexpr double SECOND_TEXT_Y = 730;
constexpr double TEXT_SIZE = 48;
constexpr int BUTTON_WIDTH = 390;
constexpr double BUTTON_CENTRE_Y = 902;
}  // namespace

AllLevelsDoneDialog::AllLevelsDoneDialog() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
}

void AllLevelsDoneDialog::build() {
    createBlackBack();
    createPanel();
    createDialogNew();
    createDialogTextBg({TEXT_BG_MARGIN, TEXT_BG_TOP}, {WIDTH - 2 * TEXT_BG_MARGIN, TEXT_BG_HEIGHT});
    createTitle(getText("congrats_all_levels"));

    using util::TextUtil;
    const auto addText = [this](const char* id, double centreY) {
        if (auto text = TextUtil::createTxt(
                static_cast<int>(WIDTH / 2), 0, getText(id), TextUtil::ZA_DOD_MAIN, TEXT_SIZE,
                "center", TextUtil::WHITE, static_cast<int>(WIDTH - 2 * TEXT_BG_MARGIN - 40))) {
            text->setY(adapt(centreY) - text->height() / 2);
            _panel->addChild(text);
        }
    };
    addText("all_done_levels_1", FIRST_TEXT_Y);

    if (const auto& library = app().gameLib; library && library->containsStaticMovie(ICON)) {
        _icon = library->createDisplayObject(ICON);
        _icon->setTouchable(false);
        const auto bounds = _icon->getBounds(_icon.get());
        _icon->setPosition(_dWidth / 2.0 - bounds.x - bounds.width / 2,
                           adapt(ICON_Y) - bounds.y - bounds.height / 2);
        _panel->addChild(_icon);
        if (auto animatable = std::dynamic_pointer_cast<platform::tween::Animatable>(_icon))
            MainJuggler::get().add(animatable);
    }

    addText("all_done_levels_2", SECOND_TEXT_Y);

    const std::weak_ptr<AllLevelsDoneDialog> weak = weakSelf<AllLevelsDoneDialog>();
    _okBtn = buttons::LargeButton::create(
        true, BUTTON_WIDTH, platform::display::Point{0, 0}, getText("ok_txt"), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onClose();
        });
    _okBtn->setPosition(_dWidth / 2.0, adapt(BUTTON_CENTRE_Y));
    _panel->addChild(_okBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_okBtn));
}

void AllLevelsDoneDialog::freeIcon() {
    if (!_icon)
        return;
    if (auto animatable = std::dynamic_pointer_cast<platform::tween::Animatable>(_icon))
        MainJuggler::get().remove(animatable.get());
    _icon->removeFromParent();
    _icon->dispose();
    _icon.reset();
}

void AllLevelsDoneDialog::startDestroy() {
    if (_okBtn)
        _okBtn->removeListener();
    freeIcon();
    Dialog::startDestroy();
}

void AllLevelsDoneDialog::destroy() {
    if (isDisposed)
        return;
    freeIcon();
    if (_okBtn)
        _okBtn->destroy();
    _okBtn.reset();
    Dialog::destroy();
}

}  // namespace project::dialog
