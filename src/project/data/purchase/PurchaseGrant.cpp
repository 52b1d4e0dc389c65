/*
 * Turns store reports into goods in the save. Reports from the store's listener go into _pending,
 * and runPending takes them out in arrival order while the application is in the foreground: a
 * success goes to grant, any other outcome to answerFailure. grant checks the purchase id against
 * the ledger in the save, credits the goods, writes, and only then confirms to the store. attach
 * must have run before reports can arrive from a store; detach renews the _alive token, which
 * silences the application listeners of an earlier attach.
 */
#include "project/data/purchase/PurchaseGrant.h"

#include <algorithm>
#include <optional>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/DataFolder.h"
#include "platform/device/SdlAlertService.h"
#include "platform/purchases/DesktopPurchaseService.h"
#include "project/app/Application.h"
#include "project/app/GameBlocker.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/ParseDB.h"
#include "project/config/Config.h"
#include "project/data/ActionGE.h"
#include "project/data/AppData.h"
#include "project/data/Booster.h"
#include "project/data/purchase/PurchaseManager.h"
#include "project/dialog/InfoDialog.h"
#include "project/dialog/shopDialog/ItemData.h"
#include "project/dialog/shopDialog/PushSalesDiamondItemData.h"
#include "project/dialog/shopDialog/ShopDialog.h"
#include "project/location/GameLocation.h"
#include "project/location/menu/BonusIcon.h"
#include "project/location/menu/GameMenu.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/specialEvents/pot/PotManager.h"

namespace project::data::purchase {

namespace {
constexpr const char* TAG = "PurchaseGrant";
using nlohmann::json;
using platform::purchases::PurchaseOutcome;
using platform::purchases::PurchaseReport;
using ShopItem = dialog::shopDialog::ItemData;
using PushItem = dialog::shopDialog::PushSalesDiamondItemData;

// Static events outlive a test's reset of the process; their listeners must not.
const bool eventsReset = platform::core::ServiceContext::atReset([] {
    PurchaseGrant::onPurchaseSucceeded->removeAllListeners();
    PurchaseGrant::onPurchaseFailed->removeAllListeners();
});

// Null when there is no manager or no screen. The callers rely on that: a dynamic_cast of null is
// null, so the map checks in grant simply fail.
screen::Screen* currentScreen() {
    const auto& manager = app::Application::instance().screenManager;
    return manager ? manager->currentScreen.get() : nullptr;
}

// The price of the purchase log: a deal's variant logs the remote deal's new price when it
// has one (present and not zero).
double loggedPrice(const std::string& productId, double recordPrice) {
    // With a record price of 4.99, a sale id and a newPrice of 2.99 log 2.99; a newPrice of 0, a
    // newPrice written as text, or an id without the suffix logs 4.99.
    if (productId.find(ShopItem::SALE_SUFFIX) == std::string::npos)
        return recordPrice;
    const json& config = Main::REMOTE_CONFIG;
    // Each level is checked before it is indexed, because operator[] on a const json does not
    // tolerate a missing key.
    if (!config.is_object() || !config.contains("iapsale") || !config["iapsale"].is_object())
        return recordPrice;
    const json& sale = config["iapsale"];
    if (!sale.contains("newPrice") || !sale["newPrice"].is_number())
        return recordPrice;
    const double price = sale["newPrice"].get<double>();
    return price != 0 ? price : recordPrice;
}
}  // namespace

PurchaseGrant& PurchaseGrant::current() {
    (void)eventsReset;
    return platform::core::ServiceContext::current().get<PurchaseGrant>();
}

// Calling it again replaces the store. detach has to come first: it renews the token that the
// listeners below copy, so a later detach would silence them at once. A null store leaves the
// service detached.
void PurchaseGrant::attach(std::shared_ptr<platform::purchases::PurchaseService> store) {
    detach();
    _store = std::move(store);
    if (!_store)
        return;
    // Held weakly on purpose. A strong copy inside the listeners would keep the token alive, and
    // they would go on running after detach.
    std::weak_ptr<bool> alive = _alive;
    auto& app = app::Application::instance();
    app.onDeActivatedEvent->addListener([this, alive] {
        if (alive.lock())
            _inBackground = true;
    });
    // The flag is cleared before runPending, whose loop stops while it is set.
    app.onActivatedEvent->addListener([this, alive] {
        if (!alive.lock())
            return;
        _inBackground = false;
        runPending();
    });
    _store->setListener([this, alive](const PurchaseReport& report) {
        if (alive.lock())
            onStoreReport(report);
    });
    // The sale offers carry this store's price texts, and the old sale alert buys through it.
    std::weak_ptr<platform::purchases::PurchaseService> weakStore = _store;
    // The lookup keeps only a weak pointer, so it does not prolong the store's life. A store that
    // is gone, one without prices yet and an unknown product all give no price text.
    DIZeroroRezor::setPriceLookup(
        [weakStore](const std::string& product) -> std::optional<std::string> {
            const auto store = weakStore.lock();
            const auto prices = store ? store->formattedPrices() : std::nullopt;
            if (!prices)
                return std::nullopt;
            const auto it = prices->find(product);
            return it == prices->end() ? std::nullopt : std::optional<std::string>(it->second);
        });
    // Going through buy gives the sale alert the same in-progress warning and blocker as other
    // purchases; the returned bool is dropped.
    DIZeroroRezor::setPurchaseStarter(
        [](const std::string& product) { PurchaseManager::buy(product); });
    // Last, so that the listener is in place when the repeated reports arrive.
    _store->deliverUnconfirmed();
}

std::shared_ptr<platform::purchases::PurchaseService> PurchaseGrant::startStore() {
    if (auto store = platform::purchases::PurchaseService::shared())
        return store;
    // The alert service is a shared object that this pointer does not own, hence the deleter that
    // does nothing: releasing the pointer must not delete it.
    auto store = std::make_shared<platform::purchases::DesktopPurchaseService>(
        platform::device::DataFolder::get(), defaultPrices(),
        platform::purchases::DesktopPurchaseService::alertCard(
            std::shared_ptr<platform::device::AlertService>(
                &platform::device::SdlAlertService::shared(),
                [](platform::device::AlertService*) {})));
    platform::purchases::PurchaseService::setShared(store);
    return store;
}

std::map<std::string, double> PurchaseGrant::defaultPrices() {
    std::map<std::string, double> prices;
    // The price is looked up by base id but stored under the full id, so a sale variant gets an
    // entry of its own at its product's price. The shop table is asked first, then the push-sale
    // table, then the golden pot; an id that none of them knows gets no entry.
    for (const auto& id : config::Config::iapIds()) {
        const auto base = ShopItem::baseId(id);
        if (const auto shop = ShopItem::getObjectData(base))
            prices[id] = shop->price;
        else if (const auto push = PushItem::getObjectData(base))
            prices[id] = push->price;
        else if (base == GOLDEN_POT_ID)
            prices[id] = GOLDEN_POT_PRICE;
    }
    return prices;
}

// Also works with no store set; then only the token is renewed. _pending and _inBackground are
// left as they are, so reports still waiting are handled after a new attach, and their
// confirmations go to the new store.
void PurchaseGrant::detach() {
    if (_store) {
        _store->setListener(nullptr);
        DIZeroroRezor::setPriceLookup(nullptr);
        DIZeroroRezor::setPurchaseStarter(nullptr);
    }
    _store.reset();
    // Listeners given to the application's events die with this token.
    _alive = std::make_shared<bool>(true);
}

// The report is queued even when it can be handled at once, so it cannot overtake earlier ones
// still waiting.
void PurchaseGrant::onStoreReport(const PurchaseReport& report) {
    _pending.push_back(report);
    if (!_inBackground)
        runPending();
}

void PurchaseGrant::runPending() {
    // The background flag is read again for each report: if the application is deactivated during
    // a grant, the remaining reports stay queued until it is active again.
    while (!_pending.empty() && !_inBackground) {
        // Copied and removed before it is handled, so that a report arriving from inside a grant,
        // which enters this loop again, neither meets the same entry nor invalidates this one.
        const auto report = _pending.front();
        _pending.pop_front();
        if (report.outcome == PurchaseOutcome::Success)
            grant(report.productId, report.purchaseId);
        else
            answerFailure(report);
    }
}

void PurchaseGrant::answerFailure(const PurchaseReport& report) {
    auto& app = app::Application::instance();
    if (app.gameBlocker)
        app.gameBlocker->destroyBlock();
    auto message = dialog::Dialog::create<dialog::InfoDialog>(
        "purchase_failed", report.outcome == PurchaseOutcome::Cancelled ? "purchase_failed_desc2"
                                                                        : "purchase_failed_desc1");
    // Without a screen the message is not shown, but the event below still carries it to the
    // listeners.
    if (auto* screen = currentScreen())
        screen->addDialog(message);
    onPurchaseFailed->dispatch(std::static_pointer_cast<dialog::Dialog>(message));
}

// A purchase without an id, or one handled with no store attached, has nothing to confirm and
// passes silently.
void PurchaseGrant::confirm(const std::string& purchaseId) {
    if (_store && !purchaseId.empty())
        _store->confirm(purchaseId);
}

// The order of steps matters: the id is remembered together with the goods, the save is written,
// and only then is the purchase confirmed. A stop at any point before the confirmation leads to a
// repeated report, which the ledger check answers.
void PurchaseGrant::grant(const std::string& productId, const std::string& purchaseId) {
    auto& app = app::Application::instance();
    const auto data = app.data;
    if (!data) {
        // Not confirmed: the store reports it again at the next start.
        platform::core::Log::error(TAG, "no save store: the grant of " + productId + " waits");
        return;
    }
    // A reference into the save data, so an id added to it is part of the next write.
    auto& ledger = data->grantedPurchases;
    if (!purchaseId.empty() &&
        std::find(ledger.begin(), ledger.end(), purchaseId) != ledger.end()) {
        // Its goods are in the store already; only its confirmation was lost.
        if (app.gameBlocker)
            app.gameBlocker->destroyBlock();
        // A repeated report ends here: no sound, no events, no goods and no log row.
        confirm(purchaseId);
        return;
    }
    // Called right before the goods are credited, so that id and goods reach the save in the same
    // write. The paths that return early never call it.
    const auto remember = [&] {
        if (purchaseId.empty())
            return;
        ledger.push_back(purchaseId);
        // Drops from the front, where the oldest ids are: with 101 entries and a limit of 100, the
        // first one goes.
        if (ledger.size() > LEDGER_SIZE)
            ledger.erase(ledger.begin(), ledger.end() - LEDGER_SIZE);
    };

    // 1. Sound and the start event.
    if (app.snd)
        app.snd->playSound(sound::assets::BuyS);
    // Listeners run before the stock changes, so they still see the old booster counts. It is also
    // raised for a product that turns out to be unknown below.
    onPurchaseSucceeded->dispatch();
    // 2. A deal's variant.
    if (productId.find(ShopItem::SALE_SUFFIX) != std::string::npos && data->awesomeDealPurchased)
        data->awesomeDealPurchased->dispatch();
    // Sale variants share the record of their product, so the tables are searched by base id; the
    // price rule and the log keep the full id.
    const std::string baseId = ShopItem::baseId(productId);
    // 3. The shop table.
    const std::shared_ptr<ShopItem> shopRecord = ShopItem::getObjectData(baseId);
    // 4. The blocker goes.
    if (app.gameBlocker)
        app.gameBlocker->destroyBlock();

    std::shared_ptr<iaps::Purchasable> goods;
    // Set only for a push-sale pack, and so also the sign for step 13 to raise pushSalePurchased.
    std::shared_ptr<PushItem> pushRecord;
    double recordPrice = 0;
    if (baseId == GOLDEN_POT_ID) {
        // 5. The pot's boosters into the stock and the pot emptied, in one store write.
        remember();
        // remember has to precede this call, since the pot's own store write must already contain
        // the id.
        goods = specialEvents::pot::PotManager::grantPurchasedPot();
        recordPrice = GOLDEN_POT_PRICE;
        // One economy row for each pot booster type; if the pot returned no goods, the amounts are
        // logged as 0.
        if (app.cloudManager)
            for (auto b : BoosterOrder::POT_TYPES)
                app.cloudManager->logGameEconomy({{"action", ActionGE::Bought},
                                                  {"itemType", BoosterOrder::economyItemType(b)},
                                                  {"itemAmount", goods ? goods->bundleCount(b) : 0},
                                                  {"location", GOLDEN_POT_LOCATION},
                                                  {"levelNum", data->levelNum}});
        specialEvents::pot::PotManager::goldenPotPurchaseSuccessEvent->dispatch();
    } else {
        // 6. A push-sale pack.
        if (!shopRecord)
            pushRecord = PushItem::getObjectData(baseId);
        if (!shopRecord && !pushRecord) {
            // The store reports only products of the catalogue; an id from elsewhere is
            // reported and its purchase finished without goods.
            platform::core::Log::error(TAG, "a purchase of an unknown product: " + productId);
            cloud::ParseDB::instance().saveErrorData(config::Config::VERSION,
                                                     "PurchaseGrant: unknown product " + productId,
                                                     "no record credits it; nothing granted");
            // Confirmed although nothing was given, since otherwise the store would report it
            // again at each start. The return skips the ads, the save and the purchase log.
            confirm(purchaseId);
            return;
        }
        // 7. The goods.
        remember();
        if (shopRecord) {
            recordPrice = shopRecord->price;
            // A record with a booster adds its count to that one. Otherwise counts[i] goes to
            // SUPER_PROPOSAL[i], and the equal sizes keep the index in range. A record with
            // neither changes no stock.
            if (shopRecord->booster)
                BoosterOrder::addToStock(*data, *shopRecord->booster, shopRecord->count);
            else if (shopRecord->counts.size() == BoosterOrder::SUPER_PROPOSAL.size())
                for (std::size_t i = 0; i < shopRecord->counts.size(); ++i)
                    BoosterOrder::addToStock(*data, BoosterOrder::SUPER_PROPOSAL[i],
                                             shopRecord->counts[i]);
        } else {
            recordPrice = pushRecord->price;
            for (auto b : BoosterOrder::ALL)
                BoosterOrder::addToStock(*data, b, pushRecord->bundleCount(b));
        }
    }

    // 8. The first purchase.
    bool firstPurchase = false;
    if (!data->wasAnyPurchase) {
        const json gameData = DIZeroroRezor::getGameData();
        // Only a real boolean true switches the test on; a missing key, a number or a text counts
        // as off, and disableAds then already runs before wasAnyPurchase is read for the player's
        // row.
        const bool offersTest = gameData.is_object() && gameData.contains("specialofferstest") &&
                                gameData["specialofferstest"].is_boolean() &&
                                gameData["specialofferstest"].get<bool>();
        if (baseId == ShopItem::REMOVE_ADS || !offersTest)
            app.disableAds();
        cloud::ParseDB::instance().updatePlayer({{"isPaid", data->wasAnyPurchase}});
        firstPurchase = true;
    }
    // 9. Ads off, on every grant.
    app.disableAds();
    // 10.
    data->write();
    auto* level = location::GameLocation::instance();
    // 11. The layout without the bottom banner, and the message.
    if (firstPurchase) {
        // On the map there is no level to lay out again, but the message is still shown.
        if (level) {
            if (level->gameMenu)
                level->gameMenu->refresh();
            level->alignLayers();
        }
        app.showAdsAreRemovedDialog();
    }
    // 12. The map's icon column.
    if (auto* map = dynamic_cast<screen::levelPack::LevelPack*>(currentScreen()))
        map->reCreateRightPanel();
    // 13.
    if (pushRecord && data->pushSalePurchased)
        data->pushSalePurchased->dispatch();
    // 14. Written; once on disk the store may forget the purchase.
    data->write();
    // While the write has not reached the disk the purchase stays unconfirmed. At the next start
    // the store reports it again: if the id was saved after all it is only confirmed, if not the
    // goods are granted anew.
    if (!data->notFlushed)
        confirm(purchaseId);
    // 15. The level's booster icons.
    level = location::GameLocation::instance();
    // The level was fetched again because listeners of the events above may have changed what is
    // on screen. Each icon can be missing on its own.
    if (level) {
        for (const auto& icon : {level->hammerIcon, level->bomb1Icon, level->bomb2Icon,
                                 level->bomb3Icon, level->timeIcon})
            if (icon)
                icon->updateTextField();
        if (level->buyEvent)
            level->buyEvent->dispatch();
    }
    // 16. The shop that started the purchase.
    if (auto shop = std::dynamic_pointer_cast<dialog::shopDialog::ShopDialog>(visibleShop.lock())) {
        // Cleared before the shop closes, so that nothing reached from the closing finds it still
        // marked as the shop to close.
        visibleShop.reset();
        shop->closeAfterPurchase();
    }
    // 17. The purchase log.
    json row = {{"price", loggedPrice(productId, recordPrice)},
                {"levelNum", level ? json(data->levelNum) : json(nullptr)},
                {"product", productId},
                {"maxDoneLevel", data->maxDoneLevel()}};
    // The first match wins: an active promo hides the level or map behind it. The flag is cleared
    // here, so it marks one logged purchase only.
    if (app.isIAPPromoActive) {
        row["location"] = "IAPPromo";
        app.isIAPPromoActive = false;
    } else if (level) {
        row["location"] = level->isPreDefeated ? "preDefeat" : "inLevel";
    } else if (dynamic_cast<screen::levelPack::LevelPack*>(currentScreen())) {
        row["location"] = "levelMap";
    } else {
        row["location"] = "";
    }
    if (app.cloudManager)
        app.cloudManager->logIAP(row);
    else
        platform::core::Log::warning(
            TAG, "no cloud manager: the purchase of " + productId + " is not logged");
}

}  // namespace project::data::purchase
