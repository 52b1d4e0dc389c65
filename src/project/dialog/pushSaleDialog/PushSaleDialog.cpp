/*
 * Shows a time-limited pack offer with its countdown, goods and prices, and starts the purchase.
 * The constructor reduces the offer to a base product and a number of minutes; build() then
 * creates the parts in order, with the prices computed before they are drawn. A repeating tick
 * compares the clock with a fixed end time and closes the dialog when the time is up, as does the
 * event that reports the purchase. The _closing flag ties these paths together, so buying and a
 * second closing are refused once one has begun.
 */
#include "project/dialog/pushSaleDialog/PushSaleDialog.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "DIZeroroRezor.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/Clock.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/purchases/PurchaseService.h"
#include "platform/tween/DelayedCall.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"
#include "project/data/iaps/Purchasable.h"
#include "project/data/purchase/PurchaseManager.h"
#include "project/dialog/pushSaleDialog/PushSaleItem.h"
#include "project/dialog/shopDialog/PushSalesDiamondItemData.h"
#include "project/screen/levelPack/IconsPanel.h"
#include "project/sound/SoundAssets.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"

namespace project::dialog::pushSaleDialog {

using orrinFramework::motion::MainJuggler;
using shopDialog::PushSalesDiamondItemData;
using orrinFramework::util::DeviceAdapt;
using util::TextUtil;

namespace {
// The ending that tells an offer's discounted product from its base: the pack tables use the base
// name, the purchase uses the offer's full name.
constexpr const char* SALE_SUFFIX = "_sale";
constexpr double TEXT_BAND_X = 44;
constexpr double TEXT_BAND_Y = 454;
constexpr double TEXT_BAND_WIDTH = 1158;
constexpr double TEXT_BAND_HEIGHT = 538;
constexpr int TITLE_X = 632;
constexpr int TEXT_X = 620;
constexpr double EXPIRES_SIZE = 60;
constexpr double EXPIRES_Y = 166;
constexpr double PLATE_X = 474;
constexpr double PLATE_Y = 224;
constexpr double PLATE_WIDTH = 292;
constexpr double PLATE_HEIGHT = 70;
constexpr double COUNTDOWN_SIZE = 54;
constexpr double DESCRIPTION_SIZE = 58;
constexpr double DESCRIPTION_Y = 322;
constexpr int DESCRIPTION_MAX_WIDTH = 1100;
constexpr int PRICE_X = 302;
constexpr double STANDARD_LABEL_SIZE = 54;
constexpr double STANDARD_LABEL_Y = 996;
constexpr double STANDARD_PRICE_SIZE = 80;
constexpr double STANDARD_PRICE_Y = 1092;
constexpr double STRIKE_THICKNESS = 8;
constexpr double STRIKE_OVERHANG = 20;
// A share of the price text's height measured from its top: with a height of 80 the line crosses
// 48 below the top, a little under the middle.
constexpr double STRIKE_AT = 0.6;
constexpr double STRIKE_DEGREES = -4.7;
constexpr int BUY_WIDTH = 388;
constexpr double BUY_X = 552;
constexpr double BUY_Y = 1010;
// The label's lines closer together (stage units per scale factor).
constexpr double LABEL_LEADING_4X = -16;
constexpr double LABEL_LEADING_2X = -52;

// Ties a base product to the text ids of its title and description. The table also decides what
// isPushSaleProduct accepts, so a new pack needs a row here.
struct PackTexts {
    const char* pack;
    const char* title;
    const char* description;
};
constexpr PackTexts PACK_TEXTS[] = {
    {PushSalesDiamondItemData::PUSH_SALES_PACK_1, "limited_offer_1", "limited_offer_desc_1"},
    {PushSalesDiamondItemData::PUSH_SALES_PACK_2, "limited_offer_2", "limited_offer_desc_2"},
    {PushSalesDiamondItemData::PUSH_SALES_PACK_3, "limited_offer_3", "limited_offer_desc_3"},
};

// A number as the price tables write it: "2.99", "10".
std::string numberText(double value) {
    // Fifteen significant digits hide the binary remainder of a double, so 2.99 does not print as
    // 2.9900000000000002, and %g drops trailing zeros. The longest result, with sign, point and
    // exponent, fits well within 32 bytes.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

// An unknown product falls back to the first pack, in step with the constructor's default texts.
// That lookup may itself give null, so callers check the result.
std::shared_ptr<PushSalesDiamondItemData> packOf(const std::string& product) {
    if (auto pack = PushSalesDiamondItemData::getObjectData(product))
        return pack;
    return PushSalesDiamondItemData::getObjectData(PushSalesDiamondItemData::PUSH_SALES_PACK_1);
}
}  // namespace

// 1. The offer's product -------------------------------------------------------------------------
std::string PushSaleDialog::baseProduct(const std::string& product) {
    std::string base = product;
    // Cuts out the first "_sale" wherever it stands and keeps what follows; a name without it
    // comes back unchanged. So "pack_sale" and "pack" both give "pack".
    if (const auto at = base.find(SALE_SUFFIX); at != std::string::npos)
        base.erase(at, std::char_traits<char>::length(SALE_SUFFIX));
    return base;
}

bool PushSaleDialog::isPushSaleProduct(const std::string& product) {
    const std::string base = baseProduct(product);
    for (const auto& texts : PACK_TEXTS)
        if (base == texts.pack)
            return true;
    return false;
}

// 2. Making --------------------------------------------------------------------------------------
PushSaleDialog::PushSaleDialog(nlohmann::json offer) : _offer(std::move(offer)) {
    _product = baseProduct(DIZeroroRezor::offerProduct(_offer));
    // An offer that is not an object yields end() here and is tested again below, so the iterator
    // is never read in that case.
    const auto left = _offer.is_object() ? _offer.find("timeremaining") : _offer.end();
    // A missing, non-numeric, infinite or zero time leaves _minutesLeft at its default. A negative
    // one is taken over and puts the end in the past, so the first tick closes the dialog.
    if (_offer.is_object() && left != _offer.end() && left->is_number() &&
        std::isfinite(left->get<double>()) && left->get<double>() != 0)
        _minutesLeft = left->get<double>();
    // The first pack's texts stand unless the loop finds the product, so the ids are set for an
    // unknown offer too.
    _titleId = PACK_TEXTS[0].title;
    _descriptionId = PACK_TEXTS[0].description;
    for (const auto& texts : PACK_TEXTS)
        if (_product == texts.pack) {
            _titleId = texts.title;
            _descriptionId = texts.description;
        }
    // Settled before the adapt calls that give the window its size; keep this order.
    iphoneScale = 1;
    const auto& data = appData();
    if (orrinFramework::device::DeviceInfo::isPhone && data && data->wasAnyPurchase)
        iphoneScale = PHONE_SCALE_AFTER_PURCHASE;
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
}

PushSaleDialog::~PushSaleDialog() = default;

void PushSaleDialog::build() {
    // Stays registered until destroy(), which removes it with the same object and method.
    if (const auto& data = appData())
        data->pushSalePurchased->addListener(this, &PushSaleDialog::closeNow);
    // Kept ahead of computePrices and createItems, which both read the pack data.
    PushSalesDiamondItemData::updateFromAppStore();
    createBlackBack();
    createPanel();
    createDialogNew();
    createDialogTextBg({TEXT_BAND_X, TEXT_BAND_Y}, {TEXT_BAND_WIDTH, TEXT_BAND_HEIGHT});
    createTitle(getText(_titleId), TITLE_X);

    if (auto expires = TextUtil::createTxt(TEXT_X, 0, getText("expires_in"), TextUtil::ZA_DOD_MAIN,
                                           EXPIRES_SIZE, "center")) {
        // createTxt gets 0 for y because the height is known only once the text exists; half of it
        // is then taken off, so EXPIRES_Y is the line's middle, not its top.
        expires->setY(adapt(EXPIRES_Y) - expires->height() / 2);
        _panel->addChild(expires);
    }
    createCountdown();
    if (auto description =
            TextUtil::createTxt(TEXT_X, 0, getText(_descriptionId), TextUtil::ZA_DOD_MAIN,
                                DESCRIPTION_SIZE, "center", TextUtil::WHITE, DESCRIPTION_MAX_WIDTH)) {
        description->setY(adapt(DESCRIPTION_Y) - description->height() / 2);
        _panel->addChild(description);
    }
    // Fills the two price strings that createPrices puts on the panel, so it has to run first.
    computePrices();
    createPrices();
    createCloseButton();
    // Comes before the first tick, which may close the dialog at once and should find the parts in
    // place.
    createItems();
    // An offer already over closes at once.
    tick();
}

// 3. Countdown -----------------------------------------------------------------------------------
void PushSaleDialog::createCountdown() {
    const auto& atlas = app().commonAtlas;
    auto plate = platform::display::Sprite::create();
    plate->setPosition(adapt(PLATE_X), adapt(PLATE_Y));
    auto left = createGraphics("TopUi_Bg_e1", false, atlas);
    auto right = createGraphics("TopUi_Bg_e1", false, atlas);
    auto middle = createGraphics("TopUi_Bg_e2", false, atlas);
    // If a piece of the art is missing the plate stays empty, but the countdown text is still
    // made.
    if (left && right && middle) {
        const double h = adapt(PLATE_HEIGHT);
        for (const auto& end : {left, right}) {
            // Both ends are scaled to the plate's height with their proportions kept; a height of
            // zero would divide by zero, so it gets a scale of 1.
            const double scale = end->height() > 0 ? h / end->height() : 1;
            end->setScale(scale);
        }
        // Read after the scaling, because the middle piece fills what the ends leave: with a plate
        // of 292 and ends of 35 it is 222 wide. The max keeps the width from going negative when
        // the ends are wider than the plate.
        const double endWidth = left->width();
        middle->setWidth(std::max(0.0, adapt(PLATE_WIDTH) - 2 * endWidth));
        middle->setHeight(h);
        middle->setX(endWidth);
        // The same picture serves for both ends. Mirrored by a negative scale, it extends to the
        // left of its x, so x is the plate's right edge.
        right->setScaleX(-right->scaleX());
        right->setX(adapt(PLATE_WIDTH));
        plate->addChild(left);
        plate->addChild(middle);
        plate->addChild(right);
    }
    _panel->addChild(plate);
    _countdownText = TextUtil::createTxt(0, 0, "00:00:00", TextUtil::ZA_DOD_MAIN, COUNTDOWN_SIZE,
                                         "center");
    if (_countdownText) {
        // The plate's centre: 474 + 146 = 620, which is also TEXT_X, and 224 + 35 = 259.
        _countdownText->setPosition(adapt(PLATE_X + PLATE_WIDTH / 2),
                                    adapt(PLATE_Y + PLATE_HEIGHT / 2) -
                                        _countdownText->height() / 2);
        _panel->addChild(_countdownText);
    }
    // The end is kept as a point in time, not as a count of ticks, so a late or skipped tick does
    // not lengthen the offer. Ninety minutes, for example, put it 5,400,000 ms ahead.
    _endMs = static_cast<double>(platform::core::Clock::device().nowMs()) + _minutesLeft * 60'000;
    const std::weak_ptr<PushSaleDialog> weak = weakSelf<PushSaleDialog>();
    _timer = MainJuggler::get().repeatCall(
        [weak] {
            // The timer holds the dialog weakly, so a running timer does not keep a closed dialog
            // alive.
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->tick();
        },
        1.0);
}

void PushSaleDialog::tick() {
    if (isDisposed)
        return;
    const double left = _endMs - static_cast<double>(platform::core::Clock::device().nowMs());
    // An empty result means that the time is up: the text then shows zeros and the closing below
    // follows.
    const auto text = screen::levelPack::IconsPanel::countdownText(left);
    _countdown = text ? *text : "00:00:00";
    if (_countdownText) {
        _countdownText->setText(_countdown);
        // The pivot depends on the text's width, so it is set again after each change to keep the
        // digits centred. The vertical pivot stays at the top, which is what the y set in
        // createCountdown counts on.
        _countdownText->alignPivot(platform::display::HAlign::Center,
                                   platform::display::VAlign::Top);
    }
    if (text)
        return;
    stopTimer();
    closeNow();
}

void PushSaleDialog::stopTimer() {
    if (!_timer)
        return;
    // The juggler lets go before the pointer is dropped; the empty pointer then makes later calls
    // from startDestroy and destroy do nothing.
    MainJuggler::get().remove(_timer.get());
    _timer.reset();
}

// 4. Prices --------------------------------------------------------------------------------------
void PushSaleDialog::computePrices() {
    // Works in steps from the weakest source to the best: the pack's own dollar prices first, then
    // the store's formatted prices where it has them. Each early return leaves the strings as far
    // as they have been improved.
    const auto pack = packOf(_product);
    const double price = pack ? pack->price : 0;
    // The grant gives the pack's goods whatever the offer says, so the dialog shows the pack.
    const double discount = pack ? std::trunc(pack->discount) : 0;
    // Works back from the reduced price to the full one, rounded to a whole number: 2.99 at a
    // discount of 70 is 299 / 30 = 9.97, shown as "$10". A discount of 100 or more would divide by
    // zero or turn the price negative, so the price itself is used.
    const double standard = discount < 100 ? std::floor(price * 100 / (100 - discount) + 0.5) : price;
    _offerPriceText = "$" + numberText(price);
    _standardPriceText = "$" + numberText(standard);

    const auto store = platform::purchases::PurchaseService::shared();
    const auto formatted = store ? store->formattedPrices() : std::nullopt;
    if (!formatted)
        return;
    // The offer's full product name, suffix included, since that is the item being sold; _product
    // is the base name.
    const std::string offerProduct = DIZeroroRezor::offerProduct(_offer);
    const auto find = [&](const std::string& id) -> const std::string* {
        const auto it = formatted->find(id);
        return it == formatted->end() ? nullptr : &it->second;
    };
    // When the store lists the sale product, both prices come from its own list and nothing is
    // worked out. A price it does not list keeps its dollar text.
    if (find(_product + SALE_SUFFIX)) {
        if (const auto* offerPrice = find(offerProduct))
            _offerPriceText = *offerPrice;
        if (const auto* basePrice = find(_product))
            _standardPriceText = *basePrice;
        return;
    }
    const auto* offerPrice = find(offerProduct);
    if (!offerPrice)
        return;
    _offerPriceText = *offerPrice;
    // The formatted strings cannot be calculated with, so the standard price needs the store's
    // numeric list as well.
    const auto numeric = store->prices();
    // The default-made iterator only gives the conditional a value when there is no list; the next
    // test checks numeric first, so that iterator is never compared.
    const auto it = numeric ? numeric->find(offerProduct) : decltype(numeric->find(""))();
    if (!numeric || it == numeric->end())
        return;
    const double value = data::iaps::Purchasable::readStorePrice(it->second);
    if (std::isfinite(value) && discount < 100)
        _standardPriceText = store->formatPrice(std::floor(value * 100 / (100 - discount) + 0.5));
}

void PushSaleDialog::createPrices() {
    const auto& atlas = app().commonAtlas;
    if (auto label = TextUtil::createTxt(PRICE_X, 0, getText("standard_price"),
                                         TextUtil::ZA_DOD_MAIN, STANDARD_LABEL_SIZE, "center")) {
        // Set before the height is read below, because closer lines make the label less tall and
        // would shift its centre.
        label->setLeading(DeviceAdapt::scaleFactor() >= 4 ? LABEL_LEADING_4X : LABEL_LEADING_2X);
        label->setY(adapt(STANDARD_LABEL_Y) - label->height() / 2);
        _panel->addChild(label);
    }
    _standardPrice = TextUtil::createTxt(PRICE_X, 0, _standardPriceText, TextUtil::ZA_DOD_MAIN,
                                         STANDARD_PRICE_SIZE, "center");
    if (_standardPrice) {
        _standardPrice->setY(adapt(STANDARD_PRICE_Y) - _standardPrice->height() / 2);
        _panel->addChild(_standardPrice);
        // Measured in the panel's coordinates after the text has its final place, since the strike
        // line is a child of the panel and not of the text.
        const auto bounds = _standardPrice->getBounds(_panel.get());
        if (atlas && atlas->getTexture("price_e1")) {
            auto strike = util::ImageUtil::createImage(atlas, "price_e1");
            strike->setWidth(bounds.width + 2 * adapt(STRIKE_OVERHANG));
            strike->setHeight(adapt(STRIKE_THICKNESS));
            // The pivot moves to the line's centre, so the position below names the centre and the
            // line turns about it.
            strike->alignPivot();
            strike->setPosition(bounds.x + bounds.width / 2, bounds.y + bounds.height * STRIKE_AT);
            // Rotation is in radians, so -4.7 degrees become about -0.082.
            strike->setRotation(STRIKE_DEGREES * std::numbers::pi / 180);
            _panel->addChild(strike);
        }
    }
    const std::weak_ptr<PushSaleDialog> weak = weakSelf<PushSaleDialog>();
    _buyBtn = buttons::LargeButton::create(
        true, BUY_WIDTH, platform::display::Point{adapt(BUY_X), adapt(BUY_Y)}, _offerPriceText,
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onBuyTouched();
        },
        true);
    _panel->addChild(_buyBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_buyBtn));
}

void PushSaleDialog::createItems() {
    const auto pack = packOf(_product);
    // The order must match ITEM_STR and ITEM_POS, since one index picks the name, place and count
    // of an item. Without a pack each count is 0.
    const std::array<std::int32_t, 5> counts = {
        pack ? pack->bomb1Count : 0, pack ? pack->bomb2Count : 0, pack ? pack->bomb3Count : 0,
        pack ? pack->mittenCount : 0, pack ? pack->timeCount : 0};
    for (std::size_t i = 0; i < _items.size(); ++i) {
        auto item = PushSaleItem::create(ITEM_STR[i], counts[i]);
        item->content->setPosition(adapt(ITEM_POS[i].x), adapt(ITEM_POS[i].y));
        _panel->addChild(item->content);
        _items[i] = item;
    }
}

// 5. Buying and closing --------------------------------------------------------------------------
void PushSaleDialog::onBuyTouched() {
    // Refuses a purchase once closing has begun. Otherwise the offer's full product name is
    // bought, not the shortened _product.
    if (_closing)
        return;
    playSound(sound::assets::ClickS);
    data::purchase::PurchaseManager::buy(DIZeroroRezor::offerProduct(_offer));
}

void PushSaleDialog::onClose() {
    // A close by the player waits until the dialog is responsive; closeNow, used by the countdown
    // and the purchase event, skips that test.
    if (!isResponsive() || _closing)
        return;
    Dialog::onClose();
}

void PushSaleDialog::closeNow() {
    // The countdown and the purchase event can both arrive, and only the first may start the
    // closing.
    if (_closing || isDisposed)
        return;
    startDestroy();
}

void PushSaleDialog::startDestroy() {
    // Raised first, so that anything called during the steps below already sees the dialog as
    // closing.
    _closing = true;
    // The button stays visible while the dialog closes but no longer takes taps; destroy() removes
    // it for good.
    if (_buyBtn)
        _buyBtn->removeListener();
    if (_closeBtn)
        _closeBtn->removeListener();
    stopTimer();
    Dialog::startDestroy();
}

void PushSaleDialog::destroy() {
    if (isDisposed)
        return;
    // A later shop purchase is not the promotion's (the grant has read the flag by now).
    app().isIAPPromoActive = false;
    if (const auto& data = appData())
        data->pushSalePurchased->removeListener(this, &PushSaleDialog::closeNow);
    // Does nothing after startDestroy; it matters when the dialog is destroyed directly.
    stopTimer();
    // The slots are empty if build() never ran, hence the check.
    for (auto& item : _items)
        if (item)
            item->destroy();
    if (_buyBtn)
        _buyBtn->destroy();
    _buyBtn.reset();
    Dialog::destroy();
}

}  // namespace project::dialog::pushSaleDialog
