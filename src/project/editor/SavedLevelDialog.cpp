#include "project/editor/SavedLevelDialog.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/abstract/DCObject.h"
#include "project/data/AppData.h"
#include "project/util/TextUtil.h"

namespace project::editor {

void SavedLevelDialog::build() {
    _dWidth = static_cast<int>(adapt(900));
    _dHeight = static_cast<int>(adapt(300));
    createPanel();
    createDialogNew();
    using util::TextUtil;
    if (auto text = TextUtil::createTxt(450, 0, TEXT, TextUtil::ZA_DOD_MAIN, 64, "center",
                                        TextUtil::WHITE, 800)) {
        text->setY((_dHeight - text->height()) / 2);
        _panel->addChild(text);
    }
    const std::weak_ptr<SavedLevelDialog> weak = weakSelf<SavedLevelDialog>();
    _pendingRemoval = addDelayedCall(orrinFramework::motion::MainJuggler::shared(), SHOW_TIME,
                                     std::function<void()>([weak] {
                                         if (auto self = weak.lock(); self && !self->isDisposed)
                                             self->onShown();
                                     }));
}

void SavedLevelDialog::onShown() {
    _pendingRemoval.reset();
    if (const auto& data = appData())
        data->savingProcess = false;
    onRemove();  // at once, without the slide-out
}

void SavedLevelDialog::destroy() {
    if (isDisposed)
        return;
    _pendingRemoval = destroyOneDCObject(_pendingRemoval);
    Dialog::destroy();
}

}  // namespace project::editor
