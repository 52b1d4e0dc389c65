/*
 * Draws a tool panel and turns touches into tool state: a touch on the main button advances the
 * choice, redraws that button and reports the panel to the big panel, while one on the check frame
 * only dispatches activateEvent. Buttons are replaced rather than altered, the old one freed
 * first. build() needs the panel to be owned by a shared_ptr already, because the check frame's
 * callback is made from shared_from_this().
 */
#include "project/editor/EditorPanel.h"

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/buttons/TouchButton.h"
#include "project/editor/EditorBigPanel.h"
#include "project/editor/EditorLocation.h"
#include "project/util/ButtonUtil.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"

namespace project::editor {

namespace {
constexpr double STRIP = 8;
constexpr double TITLE_SIZE = 40;
}  // namespace

EditorPanel::EditorPanel(platform::display::Point pos, std::string titleStr, int choiceCount,
                         bool isActive)
    : _pos(pos), _title(std::move(titleStr)), _choiceCount(choiceCount), _active(isActive) {}

void EditorPanel::build() {
    createContent();
    setPosition(_pos);
    // The frame: top, bottom, left and right strips.
    content->addChild(util::ImageUtil::createSquare("editorFrame", 0, 0, WIDTH, STRIP));
    content->addChild(
        util::ImageUtil::createSquare("editorFrame", 0, HEIGHT - STRIP, WIDTH, STRIP));
    content->addChild(util::ImageUtil::createSquare("editorFrame", 0, 0, STRIP, HEIGHT));
    content->addChild(
        util::ImageUtil::createSquare("editorFrame", WIDTH - STRIP, 0, STRIP, HEIGHT));
    auto title =
        util::TextUtil::createTxt(static_cast<int>(WIDTH / 2 + 36), static_cast<int>(STRIP), _title,
                                  util::TextUtil::ZA_DOD_MAIN, TITLE_SIZE, "center");
    content->addChild(title);
    makeCheckFrame();
    redrawButton();
}

// This is (82, 110), 20 units below the panel's middle: a button of BUTTON_SIZE 120 spans y from
// 50 to 170, below the title and just above the bottom strip at 172.
platform::display::Point EditorPanel::buttonCentre() {
    return {WIDTH / 2, HEIGHT / 2 + 20};
}

void EditorPanel::makeCheckFrame() {
    if (_checkFrame)
        freeTouchButton(_checkFrame);
    // The panel owns the button and the button's callback refers to the panel, so a strong pointer
    // here would form a cycle that keeps both alive.
    const std::weak_ptr<EditorPanel> weak =
        std::static_pointer_cast<EditorPanel>(shared_from_this());
    _checkFrame = util::ButtonUtil::createButton(
        _active ? "checkFrame2" : "checkFrame1", "", platform::display::Point{0, 0}, [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->activateEvent->dispatch();
        });
    // Scaled before it is placed, since the position is worked out from the button's width and
    // height.
    _checkFrame->setScale(_checkFrame->scaleX() * 0.5);
    // Its pivot is its centre: the top left corner just inside the frame.
    _checkFrame->setX(adaptSize(STRIP) + _checkFrame->width() / 2);
    _checkFrame->setY(adaptSize(STRIP) + _checkFrame->height() / 2);
    content->addChild(_checkFrame);
}

void EditorPanel::setActivity(bool b) {
    if (isDisposed)
        return;
    _active = b;
    makeCheckFrame();
}

void EditorPanel::setChoice(int value) {
    // With 5 choices, 4 + 1 = 5 becomes 0; a negative value also becomes 0, not the last choice.
    _choice = value >= _choiceCount || value < 0 ? 0 : value;
    // With _redrawsOnChoice off an existing button stays as it is, but a missing one is still
    // made.
    if (_redrawsOnChoice || !_mainButton)
        redrawButton();
}

void EditorPanel::redrawButton() {
    if (isDisposed || !content)
        return;
    if (_mainButton)
        freeTouchButton(_mainButton);
    _mainButton = makeButton();
    if (!_mainButton)
        return;
    const auto centre = buttonCentre();
    _mainButton->setX(adaptSize(centre.x));
    _mainButton->setY(adaptSize(centre.y));
    content->addChild(_mainButton);
}

void EditorPanel::activate() {
    auto* location = editor();
    if (location && location->editorBigPanel)
        location->editorBigPanel->onActivatePanel(
            std::static_pointer_cast<EditorPanel>(shared_from_this()));
}

void EditorPanel::onMainButton() {
    if (isDisposed)
        return;
    // The choice moves on first, so the big panel already sees the new one when it is told of the
    // activation.
    setChoice(_choice + 1);
    activate();
}

void EditorPanel::destroy() {
    if (isDisposed)
        return;
    activateEvent->destroy();
    if (_checkFrame)
        freeTouchButton(_checkFrame);
    if (_mainButton)
        freeTouchButton(_mainButton);
    _checkFrame.reset();
    _mainButton.reset();
    View::destroy();
}

}  // namespace project::editor
