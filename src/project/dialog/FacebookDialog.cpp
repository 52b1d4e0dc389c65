/*
 * Builds the invitation panel and handles its two ways on. The later button asks for a close; the
 * connect button notes where the request came from and hands over to the base. When closing
 * starts, the state of the box is saved first and both buttons stop listening, then the base goes
 * on. The plate is released on removal or on destruction, whichever comes first, while the box and
 * the later button last until destroy.
 */
#include "project/dialog/FacebookDialog.h"

#include "Main.h"
#include "orrinFramework/display/Free.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/tween/Transitions.h"
#include "project/app/Application.h"
#include "project/buttons/FacebookButton.h"
#include "project/buttons/LargeButton.h"
#include "project/buttons/TouchButton.h"
#include "project/data/AppData.h"
#include "project/dialog/CheckBox2.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::dialog {

using orrinFramework::motion::MainJuggler;

namespace {
constexpr double PLATE_SCALE = 0.85;
constexpr double PLATE_TOP = 360;
constexpr double PICTURE_WIDTH = 170;
constexpr double TEXT_SIZE = 60;
// INTRO_Y, AVAILABILITY_Y and both SECOND_Y values are the middles of text blocks, whereas
// PLATE_TOP is an upper edge.
constexpr double INTRO_Y = 246;
constexpr double AVAILABILITY_Y = 878;
constexpr double SECOND_Y_LOW_LEVEL = 734;
constexpr double SECOND_Y = 816;
constexpr int TEXT_MAX_WIDTH = 1000;
constexpr double BOX_X = 150;
constexpr double BOX_Y = 1010;
constexpr int BOX_LABEL_MAX_WIDTH = 630;
constexpr int LATER_WIDTH = 480;
constexpr double BUTTONS_Y = 1170;
}  // namespace

FacebookDialog::FacebookDialog() {
    // No phone enlargement: the panel is scaled to SCALE once framed.
    iphoneScale = 1;
    // build centres and right-aligns by _dWidth and tweenDialog centres by both sizes, so they
    // must be set before either runs.
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
}

FacebookDialog::~FacebookDialog() = default;

void FacebookDialog::build() {
    createBlackBack();
    createPanel();
    createDialogNew();
    createTitle(getText("facebook_title"));

    using util::TextUtil;
    // The field's height is known only once it is made, so it is created at y 0 and then moved to
    // have its middle at centreY, however tall the text turns out. createTxt takes x and the width
    // limit in design units; setY takes an adapted value.
    const auto addText = [this](const std::string& text, double centreY) {
        if (auto field =
                TextUtil::createTxt(static_cast<int>(WIDTH / 2), 0, text, TextUtil::ZA_DOD_MAIN,
                                    TEXT_SIZE, "center", TextUtil::WHITE, TEXT_MAX_WIDTH)) {
            field->setY(adapt(centreY) - field->height() / 2);
            _panel->addChild(field);
        }
    };
    addText(getText("connect_description_2"), INTRO_Y);

    // The reward: the extra time on its plate, "+2" at its upper right.
    double plateWidth = adapt(PICTURE_WIDTH * 1.6), plateHeight = plateWidth;
    // Without this symbol there is no plate, but plateWidth and plateHeight keep their fallback of
    // 170 * 1.6 = 272 design units, adapted, so the picture and the "+2" still have a box to line
    // up with.
    if (const auto& library = app().gameLib;
        library && library->containsStaticMovie("ShopItemBack")) {
        _plate = library->createDisplayObject("ShopItemBack");
        _plate->setTouchable(false);
        // Our plate art is taller than the layout leaves room for above the texts below it.
        _plate->setScale(PLATE_SCALE);
        // Bounds in the plate's own space leave out its scale, hence the multiplications below.
        // Subtracting the scaled b.x and b.y allows for art whose origin is not its top-left
        // corner: with b.x = -100 the plate moves 85 to the right, which brings its visible left
        // edge to the intended place.
        const auto b = _plate->getBounds(_plate.get());
        plateWidth = b.width * PLATE_SCALE;
        plateHeight = b.height * PLATE_SCALE;
        _plate->setPosition((_dWidth - plateWidth) / 2 - b.x * PLATE_SCALE,
                            adapt(PLATE_TOP) - b.y * PLATE_SCALE);
        _panel->addChild(_plate);
    }
    const double plateLeft = (_dWidth - plateWidth) / 2, plateTop = adapt(PLATE_TOP);
    if (const auto& atlas = app().commonAtlas)
        if (auto texture = atlas->getTexture("shop_time_icon")) {
            auto picture = platform::display::Image::create(std::move(texture));
            // Makes the picture 170 design units wide whatever the size of its texture; the lower
            // limit of 1 keeps a zero width from dividing. The centring below reads the width and
            // height again, so the scale has to be set first.
            picture->setScale(adapt(PICTURE_WIDTH) / std::max(1.0, picture->width()));
            picture->setTouchable(false);
            picture->setPosition(_dWidth / 2.0 - picture->width() / 2,
                                 plateTop + plateHeight / 2 - picture->height() / 2);
            _panel->addChild(picture);
        }
    if (auto plus =
            TextUtil::createTxt(0, 0, "+2", TextUtil::ZA_DOD_MAIN, 90, "right", TextUtil::WHITE)) {
        plus->setPosition(plateLeft + plateWidth + adapt(20), plateTop - adapt(50));
        _panel->addChild(plus);
    }

    const auto& data = appData();
    // A highest completed level of 6 shows the line and 7 does not; without saved data it stays
    // hidden. When it shows, the other text moves up from 816 to 734 to leave room for it at 878.
    _showsAvailability = data && data->maxDoneLevel() < FIRST_LEVEL;
    if (_showsAvailability) {
        addText(getText("connect_description_5", std::to_string(FIRST_LEVEL)), AVAILABILITY_Y);
        addText(getText("connect_description_4"), SECOND_Y_LOW_LEVEL);
    } else {
        addText(getText("connect_description_4"), SECOND_Y);
    }

    _checkBox = CheckBox2::create({BOX_X, BOX_Y});
    _panel->addChild(_checkBox->content);
    if (auto label =
            TextUtil::createTxt(0, 0, getText("facebook_title_desc_3"), TextUtil::ZA_DOD_MAIN,
                                TEXT_SIZE, "left", TextUtil::WHITE, BOX_LABEL_MAX_WIDTH)) {
        // The label starts at 150 + 80 = 230 design units and has its middle at the y given to the
        // box.
        label->setPosition(adapt(BOX_X + 80), adapt(BOX_Y) - label->height() / 2);
        _panel->addChild(label);
    }

    // Both button callbacks share this weak pointer, since the dialog holds the buttons and a
    // strong one would keep it alive through them. The lock can still succeed on a dialog that has
    // been destroyed but not yet released, so isDisposed is tested as well.
    const std::weak_ptr<FacebookDialog> weak = weakSelf<FacebookDialog>();
    _laterBtn = buttons::LargeButton::create(
        false, LATER_WIDTH, platform::display::Point{0, 0}, getText("maybe_later"), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onClose();
        });
    // The position is the button's centre: 60 + 480 / 2 = 300 puts its left edge 60 design units
    // from the panel's.
    _laterBtn->setPosition(adapt(60 + LATER_WIDTH / 2.0), adapt(BUTTONS_Y));
    _panel->addChild(_laterBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_laterBtn));
    _fbConnectBtn =
        buttons::FacebookButton::create(platform::display::Point{0, 0}, getText("connect"), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onFbConnectTouched();
        });
    // The same margin of 60 on the right. The measured width is already in adapted units and must
    // not be adapted again.
    _fbConnectBtn->setPosition(_dWidth - adapt(60) - _fbConnectBtn->width() / 2, adapt(BUTTONS_Y));
    _panel->addChild(_fbConnectBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_fbConnectBtn));
}

void FacebookDialog::tweenDialog() {
    // Scaled to SCALE and centred for that scale; the slide ends SLIDE_LOWER lower.
    _panel->setScale(SCALE);
    _panel->setX((Main::stageWidth - _dWidth * SCALE) / 2);
    _panel->setY((Main::stageHeight - _dHeight * SCALE) / 2 + adapt(SLIDE_LOWER));
    _isResponsive = false;
    // The resting place is read before the panel is moved above the stage; in the other order the
    // tween would end where it starts, out of sight.
    const double target = _panel->y();
    _panel->setY(-_panel->height());
    const std::weak_ptr<FacebookDialog> weak = weakSelf<FacebookDialog>();
    MainJuggler::get().tween(
        _panel, TIME, {{"y", target}},
        {.transition = std::string(platform::tween::Transitions::EASE_OUT_BACK),
         .onComplete = [weak] {
             if (auto self = weak.lock(); self && !self->isDisposed)
                 self->onDialogShowEnd();
         }});
}

void FacebookDialog::onDialogShowEnd() {
    Dialog::onDialogShowEnd();
}

void FacebookDialog::onFbConnectTouched() {
    if (isDisposed)
        return;
    // Set before the base's handler runs, so that whatever it starts already finds the location.
    app().fbLocation = "fbDialog";
    Dialog::onFbConnectTouched();
}

void FacebookDialog::startDestroy() {
    if (const auto& data = appData()) {
        // A ticked box stores false. If there is no box it counts as unticked, so the invitation
        // stays allowed.
        data->canShowFbDialog = !(_checkBox && _checkBox->isSelected());
        data->write();
    }
    // Neither button may call back once closing has begun, or a late touch could ask for a second
    // close or a connection.
    if (_fbConnectBtn)
        _fbConnectBtn->removeListener();
    if (_laterBtn)
        _laterBtn->removeListener();
    Dialog::startDestroy();
}

// Reached from both onRemove and destroy, so the result of free replaces the member and the old
// pointer is not kept for the second call.
void FacebookDialog::freePlate() {
    _plate = orrinFramework::display::free(_plate);
}

void FacebookDialog::onRemove() {
    freePlate();
    // The base stops listening for the connection.
    Dialog::onRemove();
}

void FacebookDialog::destroy() {
    if (isDisposed)
        return;
    // _fbConnectBtn is inherited; this method releases only what the class itself declares, and
    // does so before the base's teardown.
    freePlate();
    if (_checkBox)
        _checkBox->destroy();
    _checkBox.reset();
    if (_laterBtn)
        _laterBtn->destroy();
    _laterBtn.reset();
    Dialog::destroy();
}

}  // namespace project::dialog
