/*
 * Draws a pack card and reports taps on its price button. create makes the card in two phases: the
 * constructor prepares the content, then build fills it, because the button's callback needs a
 * shared handle that does not exist during construction. build adds its pieces from back to front,
 * and a tap runs through a weak handle to onBuy, which passes the card itself to the listeners of
 * buyEvent. destroy ends the sparkles, the button and the event before the base class tears down
 * the rest.
 */
#include "project/dialog/shopDialog/ShopItem.h"

#include <cmath>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/dialog/shopDialog/ItemBlick.h"
#include "project/dialog/shopDialog/ItemData.h"
#include "project/localization/Language.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::dialog::shopDialog {

namespace {
constexpr double BACK_HEIGHT = 400;
constexpr double PLATE_X = 84, PLATE_Y = 52;
constexpr double SAVE_Y = 300;
// Equal to BACK_HEIGHT, so the button is centred on the lower edge of the back and half of it
// hangs below.
constexpr double BUTTON_Y = 400;
const std::vector<platform::display::Point> BLICKS = {{238, 62}, {70, 204}, {92, 254}, {258, 252}};
}  // namespace

void ShopItem::centreOn(platform::display::TextField& text, double x, double y) {
    // By the visible glyphs: the field's box has room above and below them.
    const auto glyphs = text.textBounds();
    // The pivot becomes the middle of the glyphs, so the position set below is where that middle
    // lands. Glyphs starting at 4 and 40 wide give a pivot of 24. The pivot is worked out once: a
    // later change of the text needs another call.
    text.setPivotX(glyphs.x + glyphs.width / 2);
    text.setPivotY(glyphs.y + glyphs.height / 2);
    text.setPosition(adaptSize(x), adaptSize(y));
}

std::shared_ptr<ShopItem> ShopItem::create(double x, std::shared_ptr<ItemData> itemData,
                                           std::shared_ptr<platform::core::Random> random) {
    auto item = std::make_shared<ShopItem>(x, std::move(itemData), std::move(random));
    // Not callable from the constructor: shared_from_this in addBuyButton would throw before a
    // shared_ptr owns the card.
    item->build();
    return item;
}

ShopItem::ShopItem(double x, std::shared_ptr<ItemData> data,
                   std::shared_ptr<platform::core::Random> random)
    : itemData(std::move(data)), _x(x), _random(std::move(random)) {
    createContent();
}

ShopItem::~ShopItem() = default;

// A null record still gives a card: count 0, an empty price label, no badge and no pictures.
void ShopItem::build() {
    content->setPosition(adaptSize(_x), adaptSize(Y));
    addBack("ShopItemBack", WIDTH, BACK_HEIGHT);
    addCountPlate(PLATE_X, PLATE_Y, itemData ? itemData->count : 0);
    if (itemData && itemData->save > 0) {
        if (auto badge = util::ImageUtil::createImage(app().commonAtlas, "shopItemPart4")) {
            badge->alignPivot();
            badge->setPosition(adaptSize(WIDTH / 2), adaptSize(SAVE_Y));
            content->addChild(badge);
        }
        // The cast cuts a fraction instead of rounding it: 12.7 would read as 12%.
        const std::string text = localization::Language::getText("save") + " " +
                                 std::to_string(static_cast<long long>(itemData->save)) + "%";
        _saveText = util::TextUtil::createTxt(static_cast<int>(WIDTH / 2), 0, text,
                                              util::TextUtil::ZA_DOD_MAIN, SAVE_SIZE, "center",
                                              util::TextUtil::WHITE, SAVE_MAX_WIDTH);
        if (_saveText) {
            centreOn(*_saveText, WIDTH / 2, SAVE_Y);
            content->addChild(_saveText);
        }
    }
    addBuyButton(WIDTH / 2, BUTTON_Y, BUTTON_WIDTH);
    if (itemData)
        for (const auto& image : itemData->images) {
            auto picture = util::ImageUtil::createImage(app().commonAtlas, image.name);
            // With the pivot aligned, the record's x and y give the picture's centre in the card,
            // not its corner.
            picture->alignPivot();
            picture->setScale(image.scale);
            picture->setPosition(adaptSize(image.x), adaptSize(image.y));
            content->addChild(picture);
            _pictures.push_back(picture);
        }
    addBlicks(BLICKS);
}

void ShopItem::addBack(const char* movie, double width, double height) {
    const auto& library = app().gameLib;
    // Without the library or the movie the card goes without a back; the other pieces do not
    // depend on it.
    if (!library || !library->containsStaticMovie(movie))
        return;
    _back = library->createDisplayObject(movie);
    _back->setTouchable(false);
    // Measured in its own space, then stretched separately in width and height to fill the wanted
    // size. The offset cancels the movie's own origin: bounds starting at -10 and 167 wide,
    // stretched to 334, give scale 2 and position 20, so the left edge falls on 0.
    const auto bounds = _back->getBounds(_back.get());
    if (bounds.width > 0 && bounds.height > 0) {
        _back->setScaleX(adaptSize(width) / bounds.width);
        _back->setScaleY(adaptSize(height) / bounds.height);
        _back->setPosition(-bounds.x * _back->scaleX(), -bounds.y * _back->scaleY());
    }
    content->addChild(_back);
}

void ShopItem::addCountPlate(double x, double y, std::int32_t count) {
    if (auto plate = util::ImageUtil::createImage(app().commonAtlas, "shopItemPart1")) {
        plate->alignPivot();
        plate->setPosition(adaptSize(x), adaptSize(y));
        content->addChild(plate);
    }
    auto text = util::TextUtil::createTxt(static_cast<int>(x), 0, std::to_string(count),
                                          util::TextUtil::ZA_DOD_MAIN, COUNT_SIZE, "center");
    if (text) {
        centreOn(*text, x, y);
        content->addChild(text);
        _countTexts.push_back(text);
    }
}

void ShopItem::addBuyButton(double x, double y, int width) {
    // The card owns the button and the button owns the callback, so a strong handle here would be
    // a cycle that keeps the card alive.
    const std::weak_ptr<ShopItem> weak = std::static_pointer_cast<ShopItem>(shared_from_this());
    _buyButton = buttons::LargeButton::create(
        true, width, platform::display::Point{0, 0},
        itemData ? itemData->priceLabel : std::string(),
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onBuy();
        },
        true);
    // Made at the origin, its pivot in its middle: (x, y) is the button's centre.
    _buyButton->setPosition(adaptSize(x), adaptSize(y));
    // 388 wide at 0.8 is about 310, which fits within the card's 334.
    _buyButton->setScale(BUTTON_SCALE);
    content->addChild(_buyButton);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_buyButton));
}

void ShopItem::addBlicks(const std::vector<platform::display::Point>& positions) {
    for (const auto& p : positions) {
        auto blick = ItemBlick::create(p, _random);
        content->addChild(blick->content);
        // Adding the content shows the sparkle; the object itself is kept so that destroy can end
        // it.
        _blicks.push_back(blick);
    }
}

void ShopItem::onBuy() {
    buyEvent->dispatch(std::static_pointer_cast<ShopItem>(shared_from_this()));
}

void ShopItem::destroy() {
    // A second call must stop here, as the event and the base have already been torn down.
    if (isDisposed)
        return;
    for (auto& blick : _blicks)
        blick->destroy();
    _blicks.clear();
    if (_buyButton)
        _buyButton->destroy();
    _buyButton.reset();
    buyEvent->destroy();
    View::destroy();
}

}  // namespace project::dialog::shopDialog
