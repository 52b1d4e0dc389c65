/*
 * Builds a tip with one button and a row of three booster tiles, and records in the saved data at
 * the end of building that the tip was given, so it counts even if the player never touches OK. A
 * touch of OK is ignored until the dialog is responsive; then the button stops listening and the
 * dialog closes. Placement is separate from building and leaves room for a bottom banner.
 */
#include "project/dialog/HelperTipDialog.h"

#include <span>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/managers/AdManager.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"
#include "project/util/TextUtil.h"

namespace project::dialog {

using platform::display::DisplayObject;
using util::TextUtil;

namespace {
// Design units from the panel's top-left corner.
constexpr double TEXT_BAND_Y = 170;
constexpr double TEXT_BAND_HEIGHT = 330;
constexpr double TEXT_WIDTH = 640;
constexpr double BOOSTERS_Y = 620;  // the booster tiles' centre
constexpr double BOOSTERS_STEP = 220;
constexpr double OK_Y = 730;  // the OK button's top edge
// The booster back and where its picture is centred on it.
constexpr double BACK_CENTRE = 80;
}  // namespace

void HelperTipDialog::build() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createBlackBack();
    createPanel();
    createDialogNew();
    createDialogTextBg({50, TEXT_BAND_Y}, {WIDTH - 100, TEXT_BAND_HEIGHT});
    createTitle(getText("time_is_running_out"));
    // The title of this window is a size smaller than the base's.
    if (_titleTxt) {
        // The base's title has its final position already, so that is read before the field is
        // replaced and given unchanged to the new one, which is created at 0, 0. The new field may
        // be missing, hence the second test.
        const double x = _titleTxt->x(), y = _titleTxt->y();
        _titleTxt->removeFromParent();
        _titleTxt = TextUtil::createTxt(0, 0, getText("time_is_running_out"), TextUtil::ZA_DOD_MAIN,
                                        80, "center", TextUtil::WHITE, 680);
        if (_titleTxt) {
            _titleTxt->setPosition(x, y);
            _panel->addChild(_titleTxt);
        }
    }

    // The text area starts at 170 + 30 = 200 and is 330 - 60 = 270 high, which leaves 30 design
    // units free at the top and bottom of the band.
    _descriptionTxt = TextUtil::createTxt(WIDTH / 2, static_cast<int>(TEXT_BAND_Y + 30),
                                          getText("helper_desc"), TextUtil::ZA_DOD_MAIN, 60,
                                          "center", TextUtil::WHITE, static_cast<int>(TEXT_WIDTH),
                                          static_cast<int>(TEXT_BAND_HEIGHT - 60), true);
    if (_descriptionTxt) {
        _descriptionTxt->setWordWrap(true);
        _panel->addChild(_descriptionTxt);
    }

    // Must start empty and hold nothing but tiles, because addBoosterTile chooses the pictures by
    // the number of its children.
    _boosters = platform::display::Sprite::create();
    _boosters->setTouchable(false);
    _panel->addChild(_boosters);
    // One tile a step to the left of the panel's middle, one on it and one a step to the right.
    for (int k = -1; k <= 1; ++k)
        addBoosterTile(WIDTH / 2.0 + k * BOOSTERS_STEP, BOOSTERS_Y);

    const std::weak_ptr<HelperTipDialog> weak = weakSelf<HelperTipDialog>();
    _okBtn = buttons::LargeButton::create(
        true, OK_WIDTH, platform::display::Point{0, adapt(OK_Y)}, getText("ok_txt"), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onOkTouched();
        });
    // Centred on the panel whatever the button's own width turned out to be.
    _okBtn->setX(_dWidth / 2.0);
    _panel->addChild(_okBtn);
    tweenLive(std::static_pointer_cast<DisplayObject>(_okBtn));

    if (const auto& data = appData()) {
        data->wasHelperTip = true;
        data->write();
    }
}

// The tile's contents depend on how many tiles were added before it: the first gets the hammer,
// the second the bombs, and later ones the time icon. Changing the order of calls therefore
// changes which booster appears where.
void HelperTipDialog::addBoosterTile(double centreX, double centreY) {
    auto tile = platform::display::Sprite::create();
    const auto& atlas = app().commonAtlas;
    if (auto back = createGraphics("bonusBack", false, atlas))
        tile->addChild(back);
    // Pictures centred on the back at a scale, with an offset from the centre (design units).
    struct Picture {
        const char* name;
        double scale;
        double dx, dy;
    };
    static constexpr Picture hammer[] = {{"hammerStrike", 0.6, 0, 0}};
    // Drawn in this order, so bomb3 lies over the other two. Their centres on the back are 80 - 34
    // = 46 and 80 + 34 = 114 across, with bomb3 in the middle at 80 + 26 = 106 down.
    static constexpr Picture bombs[] = {
        {"bomb2", 0.55, -34, -10}, {"bomb1", 0.55, 34, -10}, {"bomb3", 0.55, 0, 26}};
    static constexpr Picture time[] = {{"shop_time_icon", 0.9, 0, 0}};
    const int index = static_cast<int>(_boosters->numChildren());
    const auto pictures = index == 0   ? std::span<const Picture>(hammer)
                          : index == 1 ? std::span<const Picture>(bombs)
                                       : std::span<const Picture>(time);
    for (const auto& p : pictures) {
        auto picture = createGraphics(p.name, false, atlas);
        // A missing picture leaves a gap but the tile is still added, so the count that selects
        // the next tile's pictures stays right.
        if (!picture)
            continue;
        // Scaled before it is placed, because the centring below uses the resulting width and
        // height.
        picture->setScale(p.scale);
        picture->setPosition(adapt(BACK_CENTRE + p.dx) - picture->width() / 2,
                             adapt(BACK_CENTRE + p.dy) - picture->height() / 2);
        tile->addChild(picture);
    }
    // Moves the tile's origin so that the given point falls on the centre of its back: a centre at
    // 620 puts the top at 540.
    tile->setPosition(adapt(centreX - BACK_CENTRE), adapt(centreY - BACK_CENTRE));
    _boosters->addChild(tile);
}

void HelperTipDialog::updateDialogPositionAfterCreation() {
    _panel->setScale(iphoneScale);
    // Height kept free for a banner, zero unless ads are shown at the bottom. The panel is centred
    // in what remains, so a banner of 100 raises it by 50.
    double banner = 0;
    if (app().ads && app().ads->isBottomAds)
        banner = static_cast<int>(DIZeroroRezor::BANNERAD_HEIGHT / Main::scaleY);
    _panel->setX((Main::stageWidth - _dWidth * iphoneScale) / 2);
    _panel->setY((Main::stageHeight - _dHeight * iphoneScale - banner) / 2);
}

void HelperTipDialog::onOkTouched() {
    // Accepted once, and only after the slide-in, as every close.
    if (!isResponsive())
        return;
    // Stops listening before the close begins, so a second touch cannot reach this handler while
    // the dialog is going.
    if (_okBtn)
        _okBtn->removeListener();
    onClose();
}

void HelperTipDialog::destroy() {
    if (isDisposed)
        return;
    // The button needs its own destroy; for the text and the tiles it is enough to drop the
    // references.
    if (_okBtn)
        _okBtn->destroy();
    _okBtn.reset();
    _descriptionTxt.reset();
    _boosters.reset();
    Dialog::destroy();
}

}  // namespace project::dialog
