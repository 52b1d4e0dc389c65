/*
 * Lays out the super proposal's card on top of what ShopItem provides for plates, buy button and
 * sparkles. The static create constructs the card and then runs build, which adds children from
 * back to front: the back, the two title texts, the boosters with their plates, the button and the
 * sparkles. Positions are sums of the area's corner and an offset within it, passed through
 * adaptSize where they are set directly. The back's endless fade is the one tween started here,
 * and destroy removes it.
 */
#include "project/dialog/shopDialog/ShopBigItem.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/data/Booster.h"
#include "project/dialog/shopDialog/ItemData.h"
#include "project/localization/Language.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::dialog::shopDialog {

namespace {
using orrinFramework::motion::MainJuggler;
// The five boosters' centres in the card's area, and how far the plates stand off them.
constexpr double ROW_Y = 260;
// Centres the row of five: the third picture stands at 237 + 2 * 170 = 577, half of the area's
// width of 1154.
constexpr double ROW_FIRST_X = 237, ROW_STEP = 170;
constexpr double PLATE_DX = 46, PLATE_HIGH_DY = -90, PLATE_LOW_DY = 90;
constexpr double BOMB_SCALE = 1.12;
constexpr double TITLE_Y = 30;
constexpr double TITLE_SHADOW = 8;
constexpr double BIG_BUTTON_Y = 470;
// Measured from the panel's origin, unlike the row and title offsets, so LEFT and TOP are not
// added.
const std::vector<platform::display::Point> BIG_BLICKS = {
    {154, 540}, {112, 686}, {296, 636}, {296, 748}, {358, 802}, {488, 524},  {512, 688}, {524, 590},
    {540, 500}, {744, 708}, {764, 516}, {878, 776}, {976, 470}, {1040, 746}, {1128, 618}};
}  // namespace

std::shared_ptr<ShopBigItem> ShopBigItem::create(double x, std::shared_ptr<ItemData> itemData,
                                                 std::shared_ptr<platform::core::Random> random) {
    auto item = std::make_shared<ShopBigItem>(x, std::move(itemData), std::move(random));
    // Runs after construction, so that the card is already owned by a shared_ptr while its parts
    // are made.
    item->build();
    return item;
}

void ShopBigItem::build() {
    // The card's own place: the panel's card area (the sparkles are given in panel units).
    content->setPosition(0, 0);
    const auto& library = app().gameLib;
    // The back is optional: without the library or this movie the rest of the card is still built.
    if (library && library->containsStaticMovie("superBack2")) {
        _back = library->createDisplayObject("superBack2");
        _back->setTouchable(false);
        content->addChild(_back);
        // Fitted to the card area (our art is not of the proportions a fixed stretch needs),
        // then centred on it, whatever the art's own origin.
        const auto natural = _back->getBounds(content.get());
        // Guards the divisions below against art with empty bounds. The bounds are taken before
        // any scaling here, so the wanted size over the natural size is the scale: a target of
        // 1000 over a width of 500 gives 2. The axes are scaled separately and the art may be
        // stretched.
        if (natural.width > 0 && natural.height > 0) {
            _back->setScaleX(adaptSize(AREA_WIDTH) / natural.width);
            _back->setScaleY(adaptSize(AREA_HEIGHT) / natural.height);
        }
        // Measured again because scaling changes the bounds. The shift is the wanted centre minus
        // the present one: a centre found at 600 with 621 wanted moves the back by 21.
        const auto b = _back->getBounds(content.get());
        _back->setPosition(_back->x() + adaptSize(LEFT + AREA_WIDTH / 2) - (b.x + b.width / 2),
                           _back->y() + adaptSize(TOP + AREA_HEIGHT / 2) - (b.y + b.height / 2));
        // Fades to the low alpha and back without end, so it must be removed in destroy.
        MainJuggler::get().tween(_back, BACK_FADE_TIME, {{"alpha", BACK_LOW_ALPHA}},
                                 {.repeatCount = 0, .reverse = true});
    }
    const std::string title = localization::Language::getText("super_proposal");
    // 44 + 1154 / 2 = 621, the middle of the area, shared by both title texts.
    const int centre = static_cast<int>(LEFT + AREA_WIDTH / 2);
    // Added first so that it lies under the light copy, 8 units lower, as a shadow. Both use the
    // same width limit, which keeps their letters aligned.
    if (auto dark =
            util::TextUtil::createTxt(centre, static_cast<int>(TOP + TITLE_Y + TITLE_SHADOW), title,
                                      util::TextUtil::ZA_DOD_MAIN, TITLE_SIZE, "center", 0x1B3A6B,
                                      static_cast<int>(AREA_WIDTH - 80)))
        content->addChild(dark);
    if (auto light = util::TextUtil::createTxt(
            centre, static_cast<int>(TOP + TITLE_Y), title, util::TextUtil::ZA_DOD_MAIN, TITLE_SIZE,
            "center", util::TextUtil::WHITE, static_cast<int>(AREA_WIDTH - 80)))
        content->addChild(light);

    // The index ties three things together: the booster, its place in the row and its entry in the
    // record's counts. Changing the order of SUPER_PROPOSAL therefore means changing the counts in
    // the product table too.
    for (std::size_t i = 0; i < data::BoosterOrder::SUPER_PROPOSAL.size(); ++i) {
        const auto booster = data::BoosterOrder::SUPER_PROPOSAL[i];
        const double x = LEFT + ROW_FIRST_X + ROW_STEP * static_cast<double>(i);
        const double y = TOP + ROW_Y;
        auto picture = util::ImageUtil::createImage(
            app().commonAtlas, std::string(data::BoosterOrder::picture(booster)));
        // Puts the pivot at the centre, so scaling and the position below both refer to the
        // picture's middle.
        picture->alignPivot();
        const bool bomb = booster == data::Booster::Bomb || booster == data::Booster::CrossBomb ||
                          booster == data::Booster::ColourBomb;
        picture->setScale(bomb ? BOMB_SCALE : 1);
        picture->setPosition(adaptSize(x), adaptSize(y));
        content->addChild(picture);
        _pictures.push_back(picture);
        // A card without a record, or with too few counts, shows 0 instead of reading past the
        // end.
        const auto count = itemData && i < itemData->counts.size() ? itemData->counts[i] : 0;
        // Even indexes get the high plate and odd ones the low plate. The row stands at y 590, so
        // the plates are at 500 and 680, and the first is at x 281 + 46 = 327.
        addCountPlate(x + PLATE_DX, y + (i % 2 == 0 ? PLATE_HIGH_DY : PLATE_LOW_DY), count);
    }
    addBuyButton(LEFT + AREA_WIDTH / 2, TOP + BIG_BUTTON_Y, BIG_BUTTON_WIDTH);
    addBlicks(BIG_BLICKS);
}

void ShopBigItem::destroy() {
    if (isDisposed)
        return;
    // Stops the endless fade before the base class takes the card apart.
    if (_back)
        MainJuggler::get().removeTweens(_back);
    ShopItem::destroy();
}

}  // namespace project::dialog::shopDialog
