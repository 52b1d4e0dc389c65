/*
 * Every answer is worked out on demand from one JSON object in the application's save data, so the
 * counts, the last type and the seen flags have no second copy to keep in step. Reads go through
 * saveData() and replace damaged values with defaults, and without application data they report an
 * empty pot. Wins and purchases write the store themselves, while the flag setters change memory
 * and leave the write to their caller. A purchase moves the counts into the stock and empties the
 * record, which also starts the automatic openings afresh.
 */
#include "project/specialEvents/pot/PotManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "project/abstract/Controller.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/data/Booster.h"
#include "project/dialog/shopDialog/ItemData.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/specialEvents/pot/DiamondsInPotDialog.h"
#include "project/specialEvents/pot/PotConfig.h"
#include "project/specialEvents/pot/PotDialog.h"

namespace project::specialEvents::pot {

namespace {
constexpr const char* LAST_ADDED_KEY = "lastBoosterAdded";
constexpr const char* SEEN_EMPTY_KEY = "seenEmptyPot";
constexpr const char* SEEN_HALF_KEY = "seenHalfFullPot";
constexpr const char* SEEN_FULL_KEY = "seenFullPot";
constexpr const char* SEEN_FULL_DATE_KEY = "seenFullPotDateTS";
// In milliseconds since the epoch this is about two seconds after its start, so to a present-day
// clock a missing date counts as decades old.
constexpr std::int64_t LONG_AGO_MS = 2010;

const std::shared_ptr<data::AppData>& appData() {
    return app::Application::instance().data;
}

std::string countKey(std::int32_t type) {
    return "booster" + std::to_string(type);
}

bool validType(std::int32_t type) {
    return type >= 1 && type <= PotConfig::BOOSTERS_QUANTITY;
}

// An integer of the record; anything else reads as 0.
std::int64_t integerOf(const nlohmann::json& r, const std::string& key) {
    // The type is checked before get, which would throw on a string or an object. A fraction such
    // as 2.0 is not an integer to the JSON library and reads as 0 too.
    const auto it = r.find(key);
    if (it == r.end() || !it->is_number_integer())
        return 0;
    return it->get<std::int64_t>();
}

bool flag(const char* key) {
    const auto* r = PotManager::saveData();
    if (!r)
        return false;
    const auto it = r->find(key);
    return it != r->end() && it->is_boolean() && it->get<bool>();
}

// Changes the record in memory; without application data the value is dropped silently.
void setFlag(const char* key, bool value) {
    if (auto* r = PotManager::saveData())
        (*r)[key] = value;
}

void writeStore() {
    if (const auto& data = appData())
        data->write();
}
}  // namespace

// 1. Availability ---------------------------------------------------------------------------------

bool PotManager::isAvailable() {
    const auto& data = appData();
    return data && data->maxDoneLevel() >= PotConfig::POT_FROM_LEVEL;
}

// isAvailable() has to come first, because it also proves that data is not null before levelNum is
// read. With the pot available and 40 levels done, only level 41 passes; a replay of level 12 does
// not.
bool PotManager::isRunningOnLevel() {
    const auto& data = appData();
    return isAvailable() && data->levelNum == data->maxDoneLevel() + 1;
}

// 2. Counts and states ----------------------------------------------------------------------------

std::int32_t PotManager::getBoostersWonCount(std::int32_t type) {
    // The type is checked before the record is fetched, so a wrong type throws even when there is
    // no save data. The clamp further down works on 64 bits, before the cast, so a huge saved
    // number cannot wrap into a small or negative one.
    if (!validType(type))
        throw std::invalid_argument(WRONG_TYPE_MESSAGE);
    const auto* r = saveData();
    if (!r)
        return 0;
    // An edited or damaged record: one type never holds more than a full pot, nor less than none.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(integerOf(*r, countKey(type)), 0, PotConfig::MAX_BOOSTERS_IN_POT));
}

PotManager::Counts PotManager::boostersWonCounts() {
    Counts counts{};
    for (std::int32_t type = 1; type <= PotConfig::BOOSTERS_QUANTITY; ++type)
        counts[static_cast<std::size_t>(type - 1)] = getBoostersWonCount(type);
    return counts;
}

// The sum itself is not capped: five damaged counts of 35 each would give 175. That is why
// isAllWon() tests for at least 35 and not for exactly 35.
std::int32_t PotManager::totalBoostersWonCount() {
    std::int32_t total = 0;
    for (std::int32_t type = PotConfig::BOOSTERS_QUANTITY; type >= 1; --type)
        total += getBoostersWonCount(type);
    return total;
}

// The three tests split all totals without gap or overlap: 24 is still nothing won, 25 and 34 are
// half won, 35 is all won. Nothing won therefore does not mean an empty pot.
bool PotManager::isNothingWon() {
    return totalBoostersWonCount() < PotConfig::MIDDLE_BOOSTERS_IN_POT;
}

bool PotManager::isHalfWon() {
    const auto n = totalBoostersWonCount();
    return n >= PotConfig::MIDDLE_BOOSTERS_IN_POT && n < PotConfig::MAX_BOOSTERS_IN_POT;
}

bool PotManager::isAllWon() {
    return totalBoostersWonCount() >= PotConfig::MAX_BOOSTERS_IN_POT;
}

// 3. Filling --------------------------------------------------------------------------------------

void PotManager::winNextBooster() {
    if (isAllWon())
        return;
    const std::int32_t last = lastBoosterWon();
    // Both 0 (none yet) and -1 (a win into a full pot) start the round at type 1.
    std::int32_t type = validType(last) ? last : 0;
    // Below a full pot some type is below its cap, so at most five steps find it.
    for (std::int32_t steps = 0; steps < PotConfig::BOOSTERS_QUANTITY; ++steps) {
        // Steps forward before testing, so the last type is tried again only after the other four:
        // 3 gives 4, 5 gives 1, and the start value 0 gives 1.
        type = type % PotConfig::BOOSTERS_QUANTITY + 1;
        // MAX_WIN_QUANTITY is indexed by the type itself, unlike Counts, which is indexed by type
        // - 1.
        if (getBoostersWonCount(type) < PotConfig::MAX_WIN_QUANTITY[static_cast<std::size_t>(type)]) {
            winBooster(type);
            return;
        }
    }
}

// Looks at the pot's total but not at the type's own cap, which is applied by winNextBooster().
// The pointer r stays good across the count calls, because saveData() replaces the record only
// when it is not an object, and the first call has already settled that.
void PotManager::winBooster(std::int32_t type) {
    if (!validType(type))
        throw std::invalid_argument(WRONG_TYPE_MESSAGE);
    auto* r = saveData();
    if (!r)
        return;
    if (isAllWon()) {
        (*r)[LAST_ADDED_KEY] = -1;
    } else {
        (*r)[countKey(type)] = getBoostersWonCount(type) + 1;
        (*r)[LAST_ADDED_KEY] = type;
    }
    // Written for a full pot as well, since the last type has changed to -1.
    writeStore();
}

std::int32_t PotManager::lastBoosterWon() {
    const auto* r = saveData();
    if (!r)
        return 0;
    const std::int64_t last = integerOf(*r, LAST_ADDED_KEY);
    // The range is tested on the 64-bit value before it is narrowed; anything outside -1 to 5
    // counts as no last type.
    return last >= -1 && last <= PotConfig::BOOSTERS_QUANTITY ? static_cast<std::int32_t>(last) : 0;
}

// 4. Seen flags -----------------------------------------------------------------------------------

bool PotManager::seenEmptyPot() {
    return flag(SEEN_EMPTY_KEY);
}
void PotManager::setSeenEmptyPot(bool value) {
    setFlag(SEEN_EMPTY_KEY, value);
}
bool PotManager::seenHalfFullPot() {
    return flag(SEEN_HALF_KEY);
}
void PotManager::setSeenHalfFullPot(bool value) {
    setFlag(SEEN_HALF_KEY, value);
}
bool PotManager::seenFullPot() {
    return flag(SEEN_FULL_KEY);
}
void PotManager::setSeenFullPot(bool value) {
    setFlag(SEEN_FULL_KEY, value);
}

std::int64_t PotManager::seenFullPotDate() {
    const auto* r = saveData();
    if (!r)
        return LONG_AGO_MS;
    const auto it = r->find(SEEN_FULL_DATE_KEY);
    if (it == r->end() || !it->is_number())
        return LONG_AGO_MS;
    // Read as a double because the record may hold a whole number or a fraction. Whole
    // milliseconds survive this exactly, as doubles are exact up to about 9.007e15, beyond the
    // limit tested below.
    const double ms = it->get<double>();
    // Beyond what a date can hold reads as unreadable too.
    if (ms == 0 || !std::isfinite(ms) || std::abs(ms) > 8.64e15)
        return LONG_AGO_MS;
    return static_cast<std::int64_t>(ms);
}

void PotManager::setSeenFullPotDate(std::int64_t ms) {
    if (auto* r = saveData())
        (*r)[SEEN_FULL_DATE_KEY] = ms;
}

// The first rule that holds wins and the others wait for a later call, so one call asks for at
// most one opening. A pot that goes from below 25 straight to 35 between two calls gets the full
// opening and skips the half-full one.
bool PotManager::takeAutomaticOpening(std::int64_t nowMs) {
    if (!isAvailable())
        return false;
    if (!seenFullPot() && isAllWon()) {
        setSeenFullPot(true);
        setSeenFullPotDate(nowMs);
    } else if (!seenHalfFullPot() && isHalfWon()) {
        setSeenHalfFullPot(true);
    } else if (!seenEmptyPot() && isNothingWon()) {
        // Holds for any total below 25, not just for 0.
        setSeenEmptyPot(true);
    } else if (isAllWon() && nowMs - seenFullPotDate() >= PotConfig::POT_DIALOG_SHOW_INTERVAL) {
        // Reached once the full pot has been seen. Storing nowMs restarts the interval, and a gap
        // of exactly POT_DIALOG_SHOW_INTERVAL is enough. A clock set back before the stored date
        // gives a negative gap and no opening.
        setSeenFullPot(true);
        setSeenFullPotDate(nowMs);
    } else {
        return false;
    }
    return true;
}

// 5. Record and purchase --------------------------------------------------------------------------

nlohmann::json* PotManager::saveData() {
    // The pointer leads into the application data, so changes through it are changes to the save
    // data, but they reach the store only with write(). Replacing a record that is not an object
    // keeps later key access from throwing.
    const auto& data = appData();
    if (!data)
        return nullptr;
    if (!data->potSaveData.is_object())
        data->potSaveData = nlohmann::json::object();
    return &data->potSaveData;
}

void PotManager::clearData() {
    const auto& data = appData();
    if (!data)
        return;
    data->potSaveData = nlohmann::json::object();
    data->write();
}

PotManager::Counts PotManager::creditBoostersToStock() {
    const auto& data = appData();
    if (!data)
        return {};
    // The counts are copied out first, because the record they come from is emptied below and the
    // caller still needs them. A second call straight afterwards finds an empty pot and credits
    // zeros.
    const Counts counts = boostersWonCounts();
    data->setHammerCount(data->hammerCount() + counts[0]);
    data->setBomb1Count(data->bomb1Count() + counts[1]);
    data->setBomb2Count(data->bomb2Count() + counts[2]);
    data->setBomb3Count(data->bomb3Count() + counts[3]);
    data->setTimeCount(data->timeCount() + counts[4]);
    data->potSaveData = nlohmann::json::object();
    data->write();
    return counts;
}

// 6. Events and seams -----------------------------------------------------------------------------

void PotManager::openPotDialog() {
    const auto& screens = app::Application::instance().screenManager;
    // Without a live screen there is nothing to hold the dialog, so the request is dropped, not
    // queued.
    if (!screens || !screens->currentScreen || screens->currentScreen->isDisposed)
        return;
    // A second tap while one is open (or still sliding in) opens nothing more.
    if (screens->currentScreen->isHaveDialogByClass<PotDialog>())
        return;
    screens->currentScreen->addDialog(dialog::Dialog::create<PotDialog>());
}

std::shared_ptr<project::abstract::Controller> PotManager::createPotElement() {
    if (potElementFactory)
        return potElementFactory();
    return DiamondsInPotDialog::create();
}

namespace {
std::shared_ptr<dialog::shopDialog::ItemData> goodsOf(const PotManager::Counts& counts) {
    auto goods = std::make_shared<dialog::shopDialog::ItemData>();
    goods->price = PotConfig::STORE_PRICE;
    // The index comes from potType(), so the order in which POT_TYPES lists the boosters does not
    // matter.
    for (auto booster : data::BoosterOrder::POT_TYPES)
        goods->setBundleCount(
            booster, counts[static_cast<std::size_t>(data::BoosterOrder::potType(booster) - 1)]);
    return goods;
}
}  // namespace

// A plain look at the pot: it changes nothing and can be called repeatedly before the purchase.
std::shared_ptr<dialog::shopDialog::ItemData> PotManager::getPurchasedData() {
    return goodsOf(boostersWonCounts());
}

// Empties the pot as it builds the goods, so it belongs to one purchase and is not a getter.
// Asking getPurchasedData() afterwards would show zeros, which is why the goods are made from the
// credited counts.
std::shared_ptr<dialog::shopDialog::ItemData> PotManager::grantPurchasedPot() {
    return goodsOf(creditBoostersToStock());
}

}  // namespace project::specialEvents::pot
