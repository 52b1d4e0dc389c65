/*
 * Runs a store's purchase flow on two JSON files in one folder. The constructor loads the prices,
 * then the kept purchases; purchase finds the price and shows the card, whose answer reaches
 * onChoice, and a bought purchase is saved before its success is reported. confirm removes it and
 * saves again, while deliverUnconfirmed reports what is still kept. _kept and _next are the memory
 * side of the purchases file. Set the listener before starting or delivering purchases, as report
 * drops what nobody listens to.
 */
#include "platform/purchases/DesktopPurchaseService.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/BoundedJson.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/device/AlertService.h"

namespace platform::purchases {

namespace {
constexpr const char* TAG = "Purchases";
using nlohmann::json;

// Product and purchase ids: short, letters, digits, '_', '-' and '.'.
bool validId(const std::string& id) {
    if (id.empty() || id.size() > DesktopPurchaseService::MAX_ID_CHARS)
        return false;
    // std::isalnum is undefined for negative values other than EOF, so the bytes are taken as
    // unsigned char.
    for (unsigned char c : id)
        if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}

// Has three results: none when there is no file, an empty string with error set when it cannot be
// used, and otherwise the text with error left empty. Callers must look at error before parsing,
// since an empty file also gives an empty string.
std::optional<std::string> readFile(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return std::nullopt;
    // The size is checked before the read, so an oversized file is not loaded into memory.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > DesktopPurchaseService::MAX_FILE_BYTES) {
        error = ec ? "it cannot be read" : "it is longer than the limit";
        return std::string();
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened: the failed open leaves the stream neither good nor
    // at its end.
    if (!in.good() && !in.eof()) {
        error = "it cannot be read";
        return std::string();
    }
    return text.str();
}

// Written beside, then moved over the old file, so a crash leaves the old or the new one.
bool writeFile(const std::filesystem::path& path, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const auto temp = path.string() + ".new";
    {
        // The inner block closes the stream before the rename moves the file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing first lets good() see a write that fails late, as on a full disk; the
        // destructor would close the stream without reporting it.
        out.flush();
        if (!out.good())
            return false;
    }
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

std::optional<json> parseLimited(const std::string& text, std::string& error) {
    return core::BoundedJson::parse(
        text, error, core::BoundedJson::Limits{DesktopPurchaseService::MAX_FILE_BYTES, 4});
}
}  // namespace

DesktopPurchaseService::DesktopPurchaseService(std::filesystem::path folder,
                                               std::map<std::string, double> defaultPrices,
                                               Card card)
    : _folder(std::move(folder)), _card(std::move(card)) {
    loadPrices(defaultPrices);
    loadKept();
}

// All or nothing: one bad id or price refuses the whole list, so a caller does not get a partial
// catalogue.
std::optional<std::map<std::string, double>> DesktopPurchaseService::parsePriceList(
    const std::string& text, std::string& error) {
    auto value = parseLimited(text, error);
    if (!value)
        return std::nullopt;
    if (!value->is_object()) {
        error = "the price list is not an object";
        return std::nullopt;
    }
    if (value->size() > MAX_PRODUCTS) {
        error = "the price list has more than " + std::to_string(MAX_PRODUCTS) + " products";
        return std::nullopt;
    }
    std::map<std::string, double> prices;
    for (const auto& [id, price] : value->items()) {
        if (!validId(id)) {
            error = "a product id is not valid";
            return std::nullopt;
        }
        // is_number must come first, because get<double> throws on a string or an object. Both
        // ends are allowed: 0 and 100000 pass, -0.01 and 100000.01 do not.
        if (!price.is_number() || !std::isfinite(price.get<double>()) || price.get<double>() < 0 ||
            price.get<double>() > MAX_PRICE) {
            // The id has passed validId by now, so the message quotes at most 64 plain characters.
            error = "the price of " + id + " is not a price";
            return std::nullopt;
        }
        prices[id] = price.get<double>();
    }
    return prices;
}

std::optional<DesktopPurchaseService::KeptFile> DesktopPurchaseService::parseKept(
    const std::string& text, std::string& error) {
    auto value = parseLimited(text, error);
    if (!value)
        return std::nullopt;
    if (!value->is_object() || !value->contains("kept") || !(*value)["kept"].is_array()) {
        error = "the purchases file has no list of kept purchases";
        return std::nullopt;
    }
    const json& list = (*value)["kept"];
    // The same bound as in onChoice: 256 entries are accepted here and 256 is the most it lets the
    // list grow to.
    if (list.size() > MAX_KEPT) {
        error = "the purchases file keeps more than " + std::to_string(MAX_KEPT) + " purchases";
        return std::nullopt;
    }
    KeptFile file;
    // A missing, negative or non-integer "next" is no error; the count then starts at the default
    // of 1.
    if (value->contains("next") && (*value)["next"].is_number_unsigned())
        file.next = (*value)["next"].get<std::uint64_t>();
    for (const auto& entry : list) {
        // contains comes before the index because operator[] on a const json must not be given a
        // missing key. A missing or wrongly typed field becomes "", which validId refuses, so one
        // check below covers these cases.
        const auto id = entry.is_object() && entry.contains("id") && entry["id"].is_string()
                            ? entry["id"].get<std::string>()
                            : std::string();
        const auto product =
            entry.is_object() && entry.contains("product") && entry["product"].is_string()
                ? entry["product"].get<std::string>()
                : std::string();
        if (!validId(id) || !validId(product)) {
            error = "a kept purchase has no valid id or product";
            return std::nullopt;
        }
        file.kept.push_back({id, product});
    }
    return file;
}

void DesktopPurchaseService::loadPrices(const std::map<std::string, double>& defaults) {
    const auto path = _folder / PRICE_LIST_FILE;
    std::string error;
    auto text = readFile(path, error);
    // Only a missing file is written with the defaults. One that is present but refused stays as
    // it is, so a tester's edits can still be corrected.
    if (!text) {
        _prices = defaults;
        json list = json::object();
        for (const auto& [id, price] : defaults)
            list[id] = price;
        if (!writeFile(path, list.dump(2) + "\n"))
            core::Log::warning(TAG, "the default price list could not be written");
        return;
    }
    // When readFile has set an error, the empty text is not parsed, which keeps the original
    // reason for the log.
    auto parsed = error.empty() ? parsePriceList(*text, error) : std::nullopt;
    if (!parsed) {
        core::Log::warning(TAG, "the price list was ignored for the defaults: " + error);
        _prices = defaults;
        return;
    }
    _prices = std::move(*parsed);
}

void DesktopPurchaseService::loadKept() {
    const auto path = _folder / PURCHASES_FILE;
    std::string error;
    auto text = readFile(path, error);
    // No file means that nothing was kept yet: _kept stays empty and _next stays 1.
    if (!text)
        return;
    auto parsed = error.empty() ? parseKept(*text, error) : std::nullopt;
    if (!parsed) {
        // Set aside rather than overwritten: whoever looks into it may still recover a purchase.
        std::error_code ec;
        // The error_code overload keeps a failed rename from throwing out of the constructor.
        std::filesystem::rename(path, path.string() + ".bad", ec);
        core::Log::error(TAG, "the kept purchases could not be read and were set aside: " + error);
        return;
    }
    _next = parsed->next;
    _kept = std::move(parsed->kept);
}

// Rewrites the whole file from _kept and _next. Saving _next lets the numbering go on after a
// restart: once purchase 1 is saved the file holds 2, which the next purchase takes.
bool DesktopPurchaseService::saveKept() const {
    json list = json::array();
    for (const auto& k : _kept)
        list.push_back({{"id", k.id}, {"product", k.productId}});
    return writeFile(_folder / PURCHASES_FILE,
                     json{{"next", _next}, {"kept", list}}.dump(2) + "\n");
}

// Has a value even when the catalogue is empty, because the constructor has already loaded the
// prices.
std::optional<std::map<std::string, std::string>> DesktopPurchaseService::formattedPrices() const {
    std::map<std::string, std::string> out;
    for (const auto& [id, price] : _prices)
        out[id] = formatPrice(price);
    return out;
}

// The bare number with two decimals and no currency sign: 1.5 becomes "1.50".
std::optional<std::map<std::string, std::string>> DesktopPurchaseService::prices() const {
    std::map<std::string, std::string> out;
    for (const auto& [id, price] : _prices) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", price);
        out[id] = text;
    }
    return out;
}

// 4.99 becomes "$ 4.99"; a NaN or an infinity is shown as "$ 0.00".
std::string DesktopPurchaseService::formatPrice(double price) const {
    char text[40];
    std::snprintf(text, sizeof text, "$ %.2f", std::isfinite(price) ? price : 0.0);
    return text;
}

void DesktopPurchaseService::purchase(const std::string& productId, const std::string&) {
    if (_inProgress) {
        // The store runs one purchase at a time (the game asks isPurchaseInProgress first); the
        // running one keeps its report.
        core::Log::warning(TAG,
                           "a purchase asked while one is in progress is ignored: " + productId);
        return;
    }
    const auto price = _prices.find(productId);
    // This failure is reported before purchase returns, and _inProgress is not touched.
    if (price == _prices.end() || !_card) {
        core::Log::warning(TAG, "no such product or no purchase card: " + productId);
        report({productId, PurchaseOutcome::Failure, "", false});
        return;
    }
    // Must be set before the card is called: a card may answer within the call, as alertCard does
    // when it can show nothing. Set afterwards, the flag would stay true and block later
    // purchases.
    _inProgress = true;
    // The card may hold its answer callback longer than the service lives; a late answer then
    // finds no owner and is dropped.
    std::weak_ptr<DesktopPurchaseService> weak = weak_from_this();
    // Shared, because std::function copies its captures and every copy of the callback must see
    // the same flag. Otherwise a second answer could run onChoice again and record another
    // purchase.
    auto answered = std::make_shared<bool>(false);
    _card(productId, formatPrice(price->second), [weak, productId, answered](CardChoice choice) {
        if (*answered)
            return;
        *answered = true;
        if (auto self = weak.lock())
            self->onChoice(productId, choice);
    });
}

void DesktopPurchaseService::onChoice(const std::string& productId, CardChoice choice) {
    // Cleared before any report, so a listener can start the next purchase from inside its
    // callback.
    _inProgress = false;
    if (choice == CardChoice::Cancel) {
        report({productId, PurchaseOutcome::Cancelled, "", false});
        return;
    }
    if (choice == CardChoice::Fail) {
        report({productId, PurchaseOutcome::Failure, "", false});
        return;
    }
    const auto ms = core::Clock::device().nowMs();
    // At 1700000000000 ms with _next at 7 the id is "dp-1700000000000-7" and _next becomes 8. Its
    // characters and length satisfy validId, which parseKept applies when the file is read back.
    // The number is used up even if the purchase fails below.
    Kept purchase{"dp-" + std::to_string(ms) + "-" + std::to_string(_next++), productId};
    // A 257th entry would make parseKept refuse the whole file at the next start, so the purchase
    // fails instead.
    if (_kept.size() >= MAX_KEPT) {
        core::Log::error(TAG, "too many purchases wait for their grant; this one fails");
        report({productId, PurchaseOutcome::Failure, "", false});
        return;
    }
    // Added before saving because saveKept writes what _kept holds.
    _kept.push_back(purchase);
    if (!saveKept()) {
        // Not kept on disk, so not charged: a success here could be lost by a crash.
        _kept.pop_back();
        core::Log::error(TAG, "the purchase could not be kept on disk; it fails");
        report({productId, PurchaseOutcome::Failure, "", false});
        return;
    }
    core::Log::info(TAG, "purchased " + productId + " as " + purchase.id);
    report({productId, PurchaseOutcome::Success, purchase.id, false});
}

// An unknown or already confirmed id removes nothing and causes no write. After a failed save the
// purchase is gone from memory but still in the file, until a later save rewrites the list without
// it.
void DesktopPurchaseService::confirm(const std::string& purchaseId) {
    const auto before = _kept.size();
    std::erase_if(_kept, [&](const Kept& k) { return k.id == purchaseId; });
    if (_kept.size() != before && !saveKept())
        core::Log::warning(TAG,
                           "a confirmed purchase stays on disk and comes again: " + purchaseId);
}

// Covers whatever is still in _kept, including purchases bought during this run and not yet
// confirmed.
void DesktopPurchaseService::deliverUnconfirmed() {
    const auto kept = _kept;  // a listener may confirm while we walk
    for (const auto& k : kept)
        report({k.productId, PurchaseOutcome::Success, k.id, true});
}

// Without a listener the report is lost, but a bought purchase stays in _kept and can be delivered
// later.
void DesktopPurchaseService::report(PurchaseReport r) {
    if (_listener)
        _listener(r);
}

DesktopPurchaseService::Card DesktopPurchaseService::alertCard(
    std::shared_ptr<device::AlertService> alerts) {
    // answer is copied into the sheet's callback, so it can still be called here when no sheet
    // appears. The index follows the button list: 0 buys, 1 fails, and any other value counts as a
    // cancel.
    return [alerts](const std::string& productId, const std::string& priceText,
                    std::function<void(CardChoice)> answer) {
        const bool shown =
            alerts && alerts->isSupported() &&
            alerts->showActionSheet(CARD_TITLE, productId + " for " + priceText,
                                    {CARD_BUY, CARD_FAIL}, CARD_CANCEL, [answer](int index) {
                                        answer(index == 0   ? CardChoice::Buy
                                               : index == 1 ? CardChoice::Fail
                                                            : CardChoice::Cancel);
                                    });
        // Without this answer _inProgress would stay set, since no sheet exists to give one.
        if (!shown)
            answer(CardChoice::Fail);
    };
}

}  // namespace platform::purchases
