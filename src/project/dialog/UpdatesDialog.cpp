/*
 * Builds the update notice and decides when it is due. shouldBeShown compares the announced
 * version with what the player's data remembers. The constructor copies the version and the forced
 * flag, so build and onClose work from the same values even if the helper's values change later.
 * The update button opens the store and leaves the dialog up, while onClose records the dismissed
 * version before it starts the teardown.
 */
#include "project/dialog/UpdatesDialog.h"

#include "DIZeroroRezor.h"
#include "orrinFramework/display/SmartTextField.h"
#include "platform/display/Sprite.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/buttons/TouchButton.h"
#include "project/data/AppData.h"
#include "project/sound/SoundAssets.h"
#include "project/util/MobileUtilsHelper.h"
#include "project/util/TextUtil.h"

namespace project::dialog {

namespace {
constexpr double TITLE_Y = 48;
constexpr int TITLE_MAX_WIDTH = 520;
constexpr int TEXT_BOX_WIDTH = 940;
constexpr int TEXT_BOX_HEIGHT = 360;
constexpr double TEXT_SIZE = 60;
constexpr double TEXT_CENTRE_Y = 624;
constexpr int BUTTON_WIDTH = 840;
constexpr double BUTTON_CENTRE_Y = 916;
}  // namespace

UpdatesDialog::UpdatesDialog()
    : _version(util::MobileUtilsHelper::newVersionNum),
      _isForced(util::MobileUtilsHelper::isUpdateForced) {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
}

bool UpdatesDialog::shouldBeShown() {
    const auto& data = appData();
    if (!data)
        return false;
    // With 11 skipped, an announced 12 is due; once onClose has stored 12 it no longer is, but 13
    // would be. A version of 0 or below can only be due through the forced branch.
    const std::int32_t version = util::MobileUtilsHelper::newVersionNum;
    return (util::MobileUtilsHelper::isUpdateForced && !data->wasLastUpdatedForced()) ||
           (version > data->lastUpdateVersionSkipped() && version > 0);
}

void UpdatesDialog::build() {
    createBlackBack();
    createZentropeDialog("bg_dialog_force_update_c1");
    createTitle(getText("updates_title"), static_cast<int>(TITLE_Y), TITLE_MAX_WIDTH);

    using util::TextUtil;
    if (auto text =
            TextUtil::newTextWithWordWrap(getText("updates_title_desc"), TEXT_SIZE, TEXT_BOX_WIDTH,
                                          TEXT_BOX_HEIGHT, TextUtil::WHITE, "center")) {
        text->setTouchable(false);
        // The box is placed by its top-left corner: in design units x is (1036 - 940) / 2 = 48 and
        // y is 624 - 360 / 2 = 444.
        text->setPosition((_dWidth - adapt(TEXT_BOX_WIDTH)) / 2,
                          adapt(TEXT_CENTRE_Y) - adapt(TEXT_BOX_HEIGHT) / 2);
        _panel->addChild(text);
    }

    // The dialog owns the button, so the handler holds only a weak reference; a shared one would
    // let the two keep each other alive.
    const std::weak_ptr<UpdatesDialog> weak = weakSelf<UpdatesDialog>();
    _updateBtn = buttons::LargeButton::create(
        true, BUTTON_WIDTH, platform::display::Point{0, 0}, getText("update"),
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onUpdateTouched();
        },
        true);
    _updateBtn->setPosition(_dWidth / 2.0, adapt(BUTTON_CENTRE_Y));
    _panel->addChild(_updateBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_updateBtn));

    if (!_isForced)
        createCloseButton();
    tweenDialog();
}

void UpdatesDialog::onUpdateTouched() {
    if (_closing)
        return;
    playSound(sound::assets::ClickS);
    DIZeroroRezor::openStoreForUpdate();
}

void UpdatesDialog::onClose() {
    // The way out of an optional update: accepted once, also while the panel still slides in.
    if (_isForced || _closing || isDisposed)
        return;
    // Set before the other steps, so that a second close or a late press of the update button is
    // turned away while the dialog leaves.
    _closing = true;
    playSound(sound::assets::ClickS);
    if (_closeBtn)
        _closeBtn->removeListener();
    if (_updateBtn)
        _updateBtn->removeListener();
    if (const auto& data = appData()) {
        data->setLastUpdateVersionSkipped(_version);
        data->setWasLastUpdatedForced(false);
    }
    startDestroy();
}

void UpdatesDialog::destroy() {
    if (isDisposed)
        return;
    if (_updateBtn)
        _updateBtn->destroy();
    _updateBtn.reset();
    ZentropeDialog::destroy();
}

}  // namespace project::dialog
