/*
 * Runs the shop dialog: it refreshes the product prices, builds the panel and then swaps cards as
 * tabs are tapped. Each card reports a tap through its buyEvent, and onBuy passes the product id
 * to PurchaseManager; crediting goes through PurchaseGrant, which may hold this dialog as its
 * visible shop. While the shop is open the level's star countdown is stopped, and each way out
 * starts it again. Closing goes through startDestroy, and destroy also copes with a dialog that
 * was removed without it. Callbacks hold the dialog weakly, so a late one does not keep it alive.
 */
#include "project/dialog/shopDialog/ShopDialog.h"

#include <algorithm>

#include "DIZeroroRezor.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/buttons/ShopButton.h"
#include "project/data/AppData.h"
#include "project/data/purchase/PurchaseGrant.h"
#include "project/data/purchase/PurchaseManager.h"
#include "project/dialog/shopDialog/ItemData.h"
#include "project/dialog/shopDialog/ShopBigItem.h"
#include "project/dialog/shopDialog/ShopItem.h"
#include "project/location/GameLocation.h"
#include "project/location/menu/StarProgress.h"
#include "project/screen/LevelScreenDialogs.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/sound/SoundAssets.h"
#include "project/util/ButtonUtil.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"

namespace project::dialog::shopDialog {

namespace {
using data::purchase::PurchaseGrant;
using orrinFramework::motion::MainJuggler;

constexpr const char* ACTIVE_BACK = "shopPart1";
constexpr const char* INACTIVE_BACK = "shopDialogPart2";
constexpr const char* BADGE = "superProposalIconPart";
// Indexed by tab - 1, so the order must follow the tab numbers used by the product table.
constexpr const char* TAB_ICONS[ShopDialog::TAB_COUNT] = {
    "bomb1", "bomb2", "bomb3", "hammerStrike", "shop_time_icon", "superProposalIcon"};
// Ids and labels are paired by index, and the ids are those of the push-sale packs.
constexpr const char* TEST_PRODUCTS[3] = {"gfl_starter", "gfl_awesome", "gfl_ultimate"};
constexpr const char* TEST_LABELS[3] = {"Starter", "Awesome", "Ultimate"};
// The band behind the cards.
constexpr double BAND_X = 40, BAND_Y = 330, BAND_W = 1162, BAND_H = 540;
// The sparkles' draws: fixed, so the same shop shows the same sparkles on every run.
constexpr std::uint64_t SPARKLE_SEED = 0x5A9E11;
}  // namespace

// A tab outside 1 to TAB_COUNT opens the first one, so 0 or 7 gives tab 1. Later code indexes
// arrays with _tab - 1 and relies on this range.
ShopDialog::ShopDialog(std::int32_t tab) : _tab(tab >= 1 && tab <= TAB_COUNT ? tab : 1) {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    // One generator serves all the cards in turn. Returning to a tab therefore continues the
    // sequence and shows other sparkles than before.
    _random = std::make_shared<platform::core::Random>(SPARKLE_SEED);
}

ShopDialog::~ShopDialog() = default;

// Gives an empty pointer when no shop is registered, when it has gone, or when the registered
// object is not a ShopDialog.
std::weak_ptr<ShopDialog> ShopDialog::visibleInstance() {
    return std::dynamic_pointer_cast<ShopDialog>(PurchaseGrant::current().visibleShop.lock());
}

void ShopDialog::itemPurchased(const std::string& productId) {
    PurchaseGrant::current().grant(productId);
}

const std::shared_ptr<orrinFramework::util::EventSender>& ShopDialog::onPurchaseSucceeded() {
    return PurchaseGrant::onPurchaseSucceeded;
}

const std::shared_ptr<orrinFramework::util::EventSender>& ShopDialog::onPurchaseFailed() {
    return PurchaseGrant::onPurchaseFailed;
}

// Order matters for layering, since later children cover earlier ones: the band lies under the
// cards, and the badge is made with the tabs and raised again by createCards.
void ShopDialog::build() {
    // The cards show the store's current prices.
    ItemData::updateFromAppStore();
    createBlackBack();
    createPanel();
    createDialogNew();
    createDialogTextBg({BAND_X, BAND_Y}, {BAND_W, BAND_H});
    createTitle(getText("get_boosters"), -1, TITLE_MAX_WIDTH);
    createTabs();
    createCloseButton();
    const auto& data = appData();
    // The note is shown until a purchase is recorded, and also when there is no app data.
    if (!(data && data->wasAnyPurchase)) {
        _note = util::TextUtil::createTxt(static_cast<int>(NOTE_X), 0, getText("ads_desc"),
                                          util::TextUtil::ZA_DOD_MAIN, NOTE_SIZE, "center",
                                          util::TextUtil::WHITE, static_cast<int>(WIDTH - 120));
        if (_note) {
            // NOTE_Y is the note's vertical centre. The height is known only once the text exists,
            // so the note is created at 0 and moved here.
            _note->setY(adapt(NOTE_Y) - _note->height() / 2);
            _panel->addChild(_note);
        }
    }
    // Stops the star countdown of a level in play; startDestroy or destroy must start it again.
    setLevelCountdown(false);
    createCards();
    if (DIZeroroRezor::showHiddenIAPs())
        createTestButtons();
}

void ShopDialog::createTabs() {
    for (std::int32_t tab = 1; tab <= TAB_COUNT; ++tab) {
        _tabs[static_cast<std::size_t>(tab - 1)] = makeTab(tab, tab == _tab);
        _panel->addChild(_tabs[static_cast<std::size_t>(tab - 1)]);
    }
    // Added after the tabs so that it lies over them, and not touchable so that taps reach the tab
    // beneath.
    _badge = util::ImageUtil::createImage(app().commonAtlas, BADGE);
    _badge->alignPivot();
    _badge->setTouchable(false);
    _badge->setPosition(adapt(BADGE_X), adapt(BADGE_Y));
    _panel->addChild(_badge);
    // The pulse repeats without end, so both startDestroy and destroy remove it.
    MainJuggler::get().tween(_badge, BADGE_PULSE_TIME, {{"scale", BADGE_PULSE_SCALE}},
                             {.repeatCount = 0, .reverse = true});
}

// The back is chosen when the button is made, so a change of state means a new button. Tab 3
// stands at TAB_FIRST_X + 2 * TAB_STEP.
std::shared_ptr<buttons::ShopButton> ShopDialog::makeTab(std::int32_t tab, bool active) {
    const std::weak_ptr<ShopDialog> weak = weakSelf<ShopDialog>();
    return util::ButtonUtil::createShopButton(
        tab, active ? ACTIVE_BACK : INACTIVE_BACK, TAB_ICONS[tab - 1],
        platform::display::Point{TAB_FIRST_X + TAB_STEP * (tab - 1), TAB_Y}, [weak, tab] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onTabTapped(tab);
        });
}

void ShopDialog::onTabTapped(std::int32_t tab) {
    // Tapping the open tab, or tapping during closing, gives neither sound nor rebuild.
    if (tab == _tab || _closing)
        return;
    playSound(sound::assets::ClickS);
    showTab(tab);
}

void ShopDialog::showTab(std::int32_t tab) {
    if (tab < 1 || tab > TAB_COUNT || tab == _tab || isDisposed)
        return;
    // Both buttons are made again in place with their new backs, under the badge.
    for (std::int32_t t : {_tab, tab}) {
        auto& slot = _tabs[static_cast<std::size_t>(t - 1)];
        // The depth is read before removal, because the new button must take the same place among
        // the panel's children; adding it at the end would put it over the badge.
        const int index = slot ? _panel->getChildIndex(slot.get()) : -1;
        if (slot) {
            _panel->removeChild(slot.get());
            slot->destroy();
        }
        // Of the two tabs handled, only the new one compares equal, so the old one gets the
        // inactive back.
        slot = makeTab(t, t == tab);
        if (index >= 0)
            _panel->addChildAt(slot, index);
        else
            _panel->addChild(slot);
    }
    // Must be set before createCards, which picks its records by _tab.
    _tab = tab;
    createCards();
}

void ShopDialog::clearCards() {
    for (auto& card : _cards) {
        // Listeners go first, so a card being taken down can no longer reach onBuy.
        card->buyEvent->removeAllListeners();
        card->destroy();
    }
    _cards.clear();
}

// Replaces all the cards with those of the current tab, and serves both the first build and each
// tab change.
void ShopDialog::createCards() {
    clearCards();
    const auto records = ItemData::forTab(_tab);
    const std::weak_ptr<ShopDialog> weak = weakSelf<ShopDialog>();
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The last tab gets the large card. On the others the place index stops at 2, so a fourth
        // record would share the third card's place instead of reading past the array.
        std::shared_ptr<ShopItem> card =
            _tab == TAB_COUNT
                ? ShopBigItem::create(CARD_X[0], records[i], _random)
                : ShopItem::create(CARD_X[std::min<std::size_t>(i, 2)], records[i], _random);
        card->buyEvent->addListener([weak](const orrinFramework::util::EventSender::Sender&,
                                           const orrinFramework::util::EventSender::Argument& a) {
            auto self = weak.lock();
            // The pointer form of any_cast gives null for another type, so an event with an
            // unexpected argument is ignored. The type must be exactly shared_ptr of ShopItem,
            // even when the card is a ShopBigItem.
            const auto* item = std::any_cast<std::shared_ptr<ShopItem>>(&a);
            if (self && !self->isDisposed && item)
                self->onBuy(*item);
        });
        _panel->addChild(card->content);
        _cards.push_back(card);
    }
    // The badge stays over the tabs.
    if (_badge)
        _panel->setChildIndex(_badge.get(), _panel->numChildren() - 1);
}

void ShopDialog::onBuy(const std::shared_ptr<ShopItem>& card) {
    // A tap that arrives while the dialog is closing starts no purchase.
    if (!card || !card->itemData || _closing)
        return;
    const std::weak_ptr<ShopDialog> weak = weakSelf<ShopDialog>();
    data::purchase::PurchaseManager::buy(card->itemData->name, [weak] {
        // The dialog registers itself from this callback, not when it opens. The grant's reference
        // is weak, so it does not prolong the dialog's life.
        if (auto self = weak.lock())
            PurchaseGrant::current().visibleShop = self;
    });
}

void ShopDialog::createTestButtons() {
    for (int i = 0; i < 3; ++i) {
        // Copied into the callback, which uses nothing of the dialog and so needs no weak pointer
        // to it.
        const std::string product = TEST_PRODUCTS[i];
        // The position is the button's top-left corner.
        auto button = buttons::LargeButton::create(
            true, TEST_BUTTON_WIDTH,
            platform::display::Point{adapt(TEST_BUTTON_X[i]), adapt(TEST_BUTTON_Y)}, TEST_LABELS[i],
            [product] {
                playSound(sound::assets::ClickS);
                openPushSaleTest(product);
            });
        _panel->addChild(button);
        _testButtons.push_back(button);
    }
}

void ShopDialog::openPushSaleTest(const std::string& productId) {
    const auto& make = screen::LevelScreenDialogs::current().makeOffer;
    const auto& manager = app().screenManager;
    const auto screen = manager ? manager->currentScreen : nullptr;
    // Needs both an offer maker and a live current screen to hold the new dialog; otherwise the
    // tap only makes its sound.
    if (!make || !screen || screen->isDisposed)
        return;
    // The product id travels as JSON, for example with product set to "gfl_starter". A null offer
    // is not added.
    if (auto offer = make(screen::LevelScreenDialogs::Kind::PushSale,
                          nlohmann::json{{"product", productId}}))
        screen->addDialog(offer);
}

// Does nothing outside a level or when the level has no star progress, so callers need not check
// where the shop was opened.
void ShopDialog::setLevelCountdown(bool running) {
    if (auto* level = location::GameLocation::instance(); level && level->starProgress)
        level->starProgress->isActive = running;
}

void ShopDialog::closeAfterPurchase() {
    if (_closing || isDisposed)
        return;
    // The button's listener goes before closing begins, so a tap during the closing cannot act.
    if (_closeBtn)
        _closeBtn->removeListener();
    startDestroy();
}

void ShopDialog::startDestroy() {
    if (_closing)
        return;
    // Set before the rest, so a repeated call returns early and taps on tabs and cards are refused
    // from here on.
    _closing = true;
    auto& grant = PurchaseGrant::current();
    // Clears the registration only if it is this dialog's own; another shop registered meanwhile
    // stays.
    if (grant.visibleShop.lock().get() == this)
        grant.visibleShop.reset();
    setLevelCountdown(true);
    if (_badge)
        MainJuggler::get().removeTweens(_badge);
    Dialog::startDestroy();
}

void ShopDialog::destroy() {
    if (isDisposed)
        return;
    if (!_closing) {
        // Gone without closing (its screen went): the level it stopped is gone or runs again.
        _closing = true;
        setLevelCountdown(true);
    }
    // Needed here as well, because a dialog removed without closing never ran startDestroy.
    if (_badge)
        MainJuggler::get().removeTweens(_badge);
    // Cards, tabs and test buttons are taken down before the base class disposes of the dialog.
    // The cards' own destroy also stops their tweens, such as the large card's fade.
    clearCards();
    for (auto& tab : _tabs)
        if (tab)
            tab->destroy();
    for (auto& button : _testButtons)
        button->destroy();
    _testButtons.clear();
    Dialog::destroy();
}

}  // namespace project::dialog::shopDialog
