/*
 * Asks for a yes or no and reports it through events; the removal itself is left to whoever
 * listens. build() lays out the panel and wires the buttons to onYes() and onNo(). Both share
 * _isResponsive as a latch, so the first answer closes the question to further taps.
 */
#include "project/editor/RemoveLevelDialog.h"

#include "Main.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/buttons/TextButton.h"
#include "project/util/ButtonUtil.h"
#include "project/util/TextUtil.h"

namespace project::editor {

namespace {
constexpr double TEXT_Y = 40;
constexpr double TEXT_SIZE = 62;
constexpr int BUTTON_WIDTH = 200;
constexpr double YES_X = 48;
constexpr double NO_X = 384;
constexpr double BUTTONS_Y = 188;
}  // namespace

void RemoveLevelDialog::build() {
    // The scaled size is set first because the backing picture and the centring below both use it.
    _dWidth = static_cast<int>(adapt(PANEL_WIDTH));
    _dHeight = static_cast<int>(adapt(PANEL_HEIGHT));
    createBlackBack();
    createPanel();
    if (const auto& atlas = app().commonAtlas) {
        if (auto texture = atlas->getTexture("blackBack")) {
            auto back = platform::display::Image::create(std::move(texture));
            back->setWidth(_dWidth);
            back->setHeight(_dHeight);
            _panel->addChild(back);
        }
    }
    _panel->setX((Main::stageWidth - _dWidth) / 2);
    _panel->setY((Main::stageHeight - _dHeight) / 2);
    using util::TextUtil;
    // Text and button positions are in design units, unlike the scaled _dWidth and _dHeight.
    if (auto text = TextUtil::createTxt(PANEL_WIDTH / 2, static_cast<int>(TEXT_Y), TEXT,
                                        TextUtil::ZA_DOD_MAIN, TEXT_SIZE, "center", TEXT_COLOR,
                                        PANEL_WIDTH))
        _panel->addChild(text);
    // The dialog owns the buttons, so their callbacks hold it weakly; a strong pointer would keep
    // it alive for good.
    const std::weak_ptr<RemoveLevelDialog> weak = weakSelf<RemoveLevelDialog>();
    _yes = util::ButtonUtil::createTextButton(BUTTON_WIDTH, getText("yes"),
                                              platform::display::Point{YES_X, BUTTONS_Y}, [weak] {
                                                  if (auto self = weak.lock())
                                                      self->onYes();
                                              });
    _panel->addChild(_yes);
    _no = util::ButtonUtil::createTextButton(BUTTON_WIDTH, getText("no"),
                                             platform::display::Point{NO_X, BUTTONS_Y}, [weak] {
                                                 if (auto self = weak.lock())
                                                     self->onNo();
                                             });
    _panel->addChild(_no);
    // Set last, since onYes() and onNo() ignore calls while this is false.
    _isResponsive = true;  // nothing slides in
}

void RemoveLevelDialog::onYes() {
    if (isDisposed || !_isResponsive)
        return;
    _isResponsive = false;  // one answer
    // A listener may destroy the dialog and drop its last outside reference; this one keeps the
    // members valid until the method returns.
    const auto keep = shared_from_this();
    yesSelectedEvent->dispatch();
    // Skipped when a yesSelectedEvent listener has already destroyed the dialog.
    if (!isDisposed)
        onRemove();
}

void RemoveLevelDialog::onNo() {
    if (isDisposed || !_isResponsive)
        return;
    _isResponsive = false;
    onRemove();
}

// The isDisposed check lets a second call pass without effect, and the base class is torn down
// last, after the event and buttons.
void RemoveLevelDialog::destroy() {
    if (isDisposed)
        return;
    yesSelectedEvent->destroy();
    if (_yes)
        _yes->destroy();
    if (_no)
        _no->destroy();
    _yes.reset();
    _no.reset();
    Dialog::destroy();
}

}  // namespace project::editor
