/*
 * Shows a short note with the outcome of a save and takes itself away. build() turns the result
 * into text with noteFor(), centres it on the strip and starts a timer. The timer leads to
 * onShown(), which only raises removeEvent; destroy() cancels a timer still pending and releases
 * the saving flag.
 */
#include "project/editor/SavedLevelDialog.h"

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "project/abstract/DCObject.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/util/TextUtil.h"

namespace project::editor {

namespace {
constexpr double TEXT_SIZE = 52;
constexpr int TEXT_MARGIN = 20;  // design units on each side of a long result
}  // namespace

SavedLevelDialog::SavedLevelDialog(std::string result) : _result(std::move(result)) {}

// An empty result counts as success, as does one that starts with the prefix: "success: 7" gives
// the standard note, while "refused" is shown as it is.
std::string SavedLevelDialog::noteFor(const std::string& result) {
    if (result.empty() || result.rfind(SUCCESS, 0) == 0)
        return TEXT;
    return result;
}

void SavedLevelDialog::build() {
    _dWidth = static_cast<int>(adapt(PANEL_WIDTH));
    _dHeight = static_cast<int>(adapt(PANEL_HEIGHT));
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
    // The wrapping width is 480 - 2 * 20 = 440 design units.
    _text = TextUtil::createTxt(PANEL_WIDTH / 2, 0, noteFor(_result), TextUtil::ZA_DOD_MAIN,
                                TEXT_SIZE, "center", TEXT_COLOR, PANEL_WIDTH - 2 * TEXT_MARGIN);
    if (_text) {
        // Set only after creation, because the height depends on how the text wrapped.
        _text->setY((_dHeight - _text->height()) / 2);
        _panel->addChild(_text);
    }
    const std::weak_ptr<SavedLevelDialog> weak = weakSelf<SavedLevelDialog>();
    _pendingRemoval = addDelayedCall(orrinFramework::motion::MainJuggler::shared(), SHOW_TIME,
                                     std::function<void()>([weak] {
                                         if (auto self = weak.lock(); self && !self->isDisposed)
                                             self->onShown();
                                     }));
}

void SavedLevelDialog::onShown() {
    // The call has fired, so destroy() must not find it here as still pending.
    _pendingRemoval.reset();
    // Not the any-dialog-removed event: nobody waits for this note.
    const auto keep = shared_from_this();
    removeEvent->dispatch();
}

void SavedLevelDialog::destroy() {
    if (isDisposed)
        return;
    _pendingRemoval = destroyOneDCObject(_pendingRemoval);
    // Cleared here and not in onShown(), so a note taken down early also releases the flag.
    if (const auto& data = appData())
        data->savingProcess = false;
    _text.reset();
    Dialog::destroy();
}

}  // namespace project::editor
