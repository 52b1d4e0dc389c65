/*
 * Builds a message panel in two stages: build() only schedules a delayed call, and buildNow()
 * makes the backdrop, panel, title, text and OK button when that call fires. Until then the button
 * and the text field are null and isBuilt() is false, so callers must expect null from the
 * accessors. The waiting call is kept in _pendingBuild and cancelled when closing starts or on
 * destruction, which keeps the panel from being drawn on a dialog that is already leaving.
 */
#include "project/dialog/InfoDialog.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/abstract/DCObject.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/util/TextUtil.h"

namespace project::dialog {

// The flag is stored inverted, and the strings stay as given until buildNow() either looks them up
// or shows them verbatim.
InfoDialog::InfoDialog(std::string titleTxt, std::string descriptionTxt, bool localize)
    : _titleTxtId(std::move(titleTxt)),
      _descriptionTxtId(std::move(descriptionTxt)),
      _isInternalAndUnLocalised(!localize) {
    _dWidth = static_cast<int>(adapt(950));
    _dHeight = static_cast<int>(adapt(824));
}

// With no screen manager or no current screen the dialog is still made and returned, but it is
// added to nothing.
std::shared_ptr<InfoDialog> InfoDialog::create(const std::string& titleTxt,
                                               const std::string& descriptionTxt,
                                               bool isInternalAndUnlocalised) {
    auto dialog = Dialog::create<InfoDialog>(titleTxt, descriptionTxt, isInternalAndUnlocalised);
    if (const auto& manager = app().screenManager; manager && manager->currentScreen)
        manager->currentScreen->addDialog(dialog);
    return dialog;
}

void InfoDialog::build() {
    // Weak, so the waiting call does not keep the dialog alive; the isDisposed check covers one
    // that was destroyed but is still referenced elsewhere.
    const std::weak_ptr<InfoDialog> weak = weakSelf<InfoDialog>();
    _pendingBuild = addDelayedCall(orrinFramework::motion::MainJuggler::shared(), BUILD_DELAY,
                                   std::function<void()>([weak] {
                                       if (auto self = weak.lock(); self && !self->isDisposed)
                                           self->buildNow();
                                   }));
}

void InfoDialog::buildNow() {
    // The call has fired, so its handle is just dropped and a later startDestroy() finds nothing
    // to cancel.
    _pendingBuild.reset();
    _built = true;
    const auto text = [this](const std::string& id) {
        return _isInternalAndUnLocalised ? id : getText(id);
    };
    createBlackBack();
    createPanel();
    createDialogNew();
    createTitle(text(_titleTxtId), 510);
    using util::TextUtil;
    _descriptionTxt = TextUtil::createTxt(476, 0, text(_descriptionTxtId), TextUtil::ZA_DOD_MAIN,
                                          72, "center", TextUtil::WHITE, 890);
    if (_descriptionTxt) {
        // The height is known only once the text is made. With adapt() taken as 1:1, a text 100
        // high gets y = 390 - 50 = 340.
        _descriptionTxt->setY(adapt(390) - _descriptionTxt->height() / 2);
        _panel->addChild(_descriptionTxt);
    }
    const std::weak_ptr<InfoDialog> weak = weakSelf<InfoDialog>();
    _okBtn = buttons::LargeButton::create(
        true, 400, platform::display::Point{(_dWidth - adapt(400)) / 2, adapt(594)},
        getText("ok_txt"), [weak] {
            auto self = weak.lock();
            if (!self || self->isDisposed || !self->isResponsive())
                return;
            // Detached before closing, so a second tap cannot run the close again.
            self->_okBtn->removeListener();
            self->onClose();
        });
    // Centred on the panel whatever the button's own width turned out to be.
    _okBtn->setX(_dWidth / 2.0);
    _panel->addChild(_okBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_okBtn));
}

void InfoDialog::startDestroy() {
    _pendingBuild = destroyOneDCObject(_pendingBuild);
    Dialog::startDestroy();
}

void InfoDialog::destroy() {
    if (isDisposed)
        return;
    // Repeated from startDestroy() because destroy() can come without a closing phase before it.
    _pendingBuild = destroyOneDCObject(_pendingBuild);
    if (_okBtn)
        _okBtn->destroy();
    _okBtn.reset();
    Dialog::destroy();
}

}  // namespace project::dialog
