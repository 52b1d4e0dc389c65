/*
 * Shows a gift of boosters in two stages. build() only schedules buildNow() and refreshes an open
 * level; buildNow() makes the panel with the picture on its plate, the texts and the button.
 * itemOf() turns the item code into the name, the picture and the first level they use.
 * _pendingBuild links the stages: both startDestroy() and destroy() cancel it, so a dialog closed
 * during the delay is not built afterwards.
 */
#include "project/dialog/BatchDialog.h"

#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/display/Free.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "project/abstract/DCObject.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/menu/BonusIcon.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::dialog {

namespace {
constexpr double MESSAGE_CENTRE_Y = 270;
constexpr int MESSAGE_MAX_WIDTH = 840;
constexpr double PLATE_SCALE = 0.85;
constexpr double PLATE_TOP = 388;
constexpr double PICTURE_WIDTH = 170;
constexpr double COUNT_SIZE = 90;
constexpr double NAME_CENTRE_Y = 776;
constexpr double NAME_SIZE = 80;
constexpr double AVAILABILITY_CENTRE_Y = 918;
constexpr double AVAILABILITY_SIZE = 48;
constexpr int BUTTON_WIDTH = 480;
constexpr double BUTTON_CENTRE_Y = 996;
}  // namespace

// Codes are compared exactly, case included. The fallback's first level of 0 keeps the
// availability line away, as a highest done level of 0 or more is not below it.
BatchDialog::Item BatchDialog::itemOf(const std::string& code) {
    if (code == "CONTINUES")
        return {"extra_time", "shop_time_icon", 7};
    if (code == "HAMMER")
        return {"mitten", "hammerStrike", 5};
    if (code == "BOMBS")
        return {"bomb", "bomb1", 6};
    if (code == "CROSS_BOMBS")
        return {"cross_bomb", "bomb2", 6};
    if (code == "COLOR_BOMBS")
        return {"color_bomb", "bomb3", 6};
    return {"extra_time", "shop_time_icon", 0};
}

BatchDialog::BatchDialog(std::string aItem, std::int32_t iapCount, std::string aMessage)
    : _item(std::move(aItem)), _count(iapCount), _message(std::move(aMessage)) {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    // Its own phone scale, not the base's.
    iphoneScale = 1;
    // The larger scale needs a phone, loaded app data and an earlier purchase; in every other case
    // the 1 set above stays.
    if (orrinFramework::device::DeviceInfo::isPhone)
        if (const auto& data = appData(); data && data->wasAnyPurchase)
            iphoneScale = PURCHASE_SCALE;
}

BatchDialog::~BatchDialog() = default;

void BatchDialog::build() {
    // The delayed call sits on the shared juggler, so it holds the dialog weakly and checks
    // isDisposed before building.
    const std::weak_ptr<BatchDialog> weak = weakSelf<BatchDialog>();
    _pendingBuild = addDelayedCall(orrinFramework::motion::MainJuggler::shared(), BUILD_DELAY,
                                   std::function<void()>([weak] {
                                       if (auto self = weak.lock(); self && !self->isDisposed)
                                           self->buildNow();
                                   }));
    // A level's booster numbers show the gift before the notice does.
    if (auto* level = location::GameLocation::instance()) {
        // An icon the level does not have is null and skipped.
        for (const auto& icon : {level->bomb1Icon, level->bomb2Icon, level->bomb3Icon,
                                 level->hammerIcon, level->timeIcon})
            if (icon)
                icon->updateTextField();
        // Sent after the icons are updated, so a listener finds the new numbers already shown.
        if (level->buyEvent)
            level->buyEvent->dispatch();
    }
}

void BatchDialog::buildNow() {
    // The call has fired, so closing has nothing left to cancel.
    _pendingBuild.reset();
    _built = true;
    createBlackBack();
    createPanel();
    createDialogNew();
    createTitle(getText("free_bonus"));

    using util::TextUtil;
    // Adds a centred, wrapped text whose middle lies at centreY. The height depends on the number
    // of lines, so y is set after the field is made.
    const auto addText = [this](const std::string& text, double size, double centreY) {
        auto field =
            TextUtil::createTxt(static_cast<int>(WIDTH / 2), 0, text, TextUtil::ZA_DOD_MAIN, size,
                                "center", TextUtil::WHITE, MESSAGE_MAX_WIDTH);
        if (field) {
            field->setY(adapt(centreY) - field->height() / 2);
            _panel->addChild(field);
        }
        return field;
    };
    _messageText = getText(_message);
    addText(_messageText, 60, MESSAGE_CENTRE_Y);

    const Item item = itemOf(_item);
    // Stands for the plate's size when the library has no "ShopItemBack": a square of 170 * 1.6 =
    // 272 layout units, so the picture and the count still have something to align to.
    double plateWidth = adapt(PICTURE_WIDTH * 1.6), plateHeight = plateWidth;
    if (const auto& library = app().gameLib;
        library && library->containsStaticMovie("ShopItemBack")) {
        _plate = library->createDisplayObject("ShopItemBack");
        _plate->setTouchable(false);
        // Our plate art is taller than the layout leaves room for above the texts below it.
        _plate->setScale(PLATE_SCALE);
        // These bounds are in the plate's own unscaled units, hence the factor on each value. With
        // a width of 400 and bounds.x of -200, the plate is 340 wide and its origin moves right by
        // 170, exactly onto the centre line.
        const auto bounds = _plate->getBounds(_plate.get());
        plateWidth = bounds.width * PLATE_SCALE;
        plateHeight = bounds.height * PLATE_SCALE;
        _plate->setPosition((_dWidth - plateWidth) / 2 - bounds.x * PLATE_SCALE,
                            adapt(PLATE_TOP) - bounds.y * PLATE_SCALE);
        _panel->addChild(_plate);
    }
    const double plateLeft = (_dWidth - plateWidth) / 2, plateTop = adapt(PLATE_TOP);
    if (const auto& atlas = app().commonAtlas)
        if (auto texture = atlas->getTexture(item.picture)) {
            _picture = platform::display::Image::create(std::move(texture));
            // Fits the picture to the width, and its height follows. max() avoids a division by
            // zero for an empty texture. The scale is set before the position because width() and
            // height() below must be the scaled ones.
            const double scale = adapt(PICTURE_WIDTH) / std::max(1.0, _picture->width());
            _picture->setScale(scale);
            _picture->setTouchable(false);
            _picture->setPosition(_dWidth / 2.0 - _picture->width() / 2,
                                  plateTop + plateHeight / 2 - _picture->height() / 2);
            _panel->addChild(_picture);
        }
    _countText = "+" + std::to_string(_count);
    if (auto count = TextUtil::createTxt(0, 0, _countText, TextUtil::ZA_DOD_MAIN, COUNT_SIZE,
                                         "right", TextUtil::WHITE)) {
        // Starts 20 right of the plate's right edge and 50 above its top, with or without plate
        // art.
        count->setPosition(plateLeft + plateWidth + adapt(20), plateTop - adapt(50));
        _panel->addChild(count);
    }

    _nameText = getText(item.name);
    addText(_nameText, NAME_SIZE, NAME_CENTRE_Y);
    const auto& data = appData();
    // For BOMBS, with first level 6, the line shows up to a highest done level of 5 and is gone
    // from 6 on. Without app data it is left out, and availabilityText() stays empty.
    if (data && data->maxDoneLevel() < item.firstLevel) {
        _availabilityText = getText("connect_description_5", std::to_string(item.firstLevel));
        addText(_availabilityText, AVAILABILITY_SIZE, AVAILABILITY_CENTRE_Y);
    }

    const std::weak_ptr<BatchDialog> weak = weakSelf<BatchDialog>();
    // Created at the origin and placed afterwards, because _dWidth is already adapted while
    // BUTTON_CENTRE_Y is not.
    _thanksBtn = buttons::LargeButton::create(
        true, BUTTON_WIDTH, platform::display::Point{0, 0}, getText("thanks_btn"), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onClose();
        });
    _thanksBtn->setPosition(_dWidth / 2.0, adapt(BUTTON_CENTRE_Y));
    _panel->addChild(_thanksBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_thanksBtn));
}

void BatchDialog::startDestroy() {
    // Comes first, so that the panel cannot be built in the middle of closing. When the dialog
    // closes before buildNow() has run, there is no button yet, hence the check below.
    _pendingBuild = destroyOneDCObject(_pendingBuild);
    if (_thanksBtn)
        _thanksBtn->removeListener();
    Dialog::startDestroy();
}

// Called from both onRemove() and destroy(). The result is stored back in _plate, so the second
// call does not work on the old pointer.
void BatchDialog::freePlate() {
    _plate = orrinFramework::display::free(_plate);
}

void BatchDialog::onRemove() {
    freePlate();
    Dialog::onRemove();
}

void BatchDialog::destroy() {
    if (isDisposed)
        return;
    // Repeated here for a dialog destroyed without passing through startDestroy().
    _pendingBuild = destroyOneDCObject(_pendingBuild);
    freePlate();
    if (_thanksBtn)
        _thanksBtn->destroy();
    _thanksBtn.reset();
    _picture.reset();
    Dialog::destroy();
}

}  // namespace project::dialog
