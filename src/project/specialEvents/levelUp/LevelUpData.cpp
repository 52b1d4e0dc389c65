/*
 * Keeps the event's saved progress, derives levels and deadlines from it, and converts it to and
 * from JSON. Stored dates are start points; the durations added to them come from the host's
 * current settings at each call, so a changed configuration shifts the deadlines without touching
 * the record. The host is held weakly, and a record without one still works, with durations of 0
 * and levels of -1. A freshly parsed record is in that condition until setHost is called, which
 * therefore has to come before the time correction if any date is set.
 */
#include "project/specialEvents/levelUp/LevelUpData.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "orrinFramework/util/DynamicValue.h"
#include "orrinFramework/util/NumberRules.h"
#include "orrinFramework/util/TimeUtils.h"
#include "platform/store/Date.h"
#include "project/specialEvents/levelUp/LevelUpConfig.h"

namespace project::specialEvents::levelUp {

using nlohmann::json;
using orrinFramework::util::DynamicValue;
using orrinFramework::util::NumberRules;
using orrinFramework::util::TimeUtils;

namespace {

double nowMs() { return static_cast<double>(LevelUpConfig::nowDate()); }

// The instant of 2010-01-01 00:00 in the device's zone now in force.
std::int64_t unsetLimit() {
    std::tm tm{};
    tm.tm_year = 2010 - 1900;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    // A negative value lets mktime work out whether daylight saving applies. Its result is in
    // seconds, hence the factor of 1000.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm)) * 1000;
}

// A stored date: the store's date value, or a plain number of milliseconds.
bool readDate(const json& o, const char* key, std::int64_t& field) {
    // On false the field is left as it was, so a missing or unreadable date keeps the cleared
    // value the record was built with.
    const auto it = o.find(key);
    if (it == o.end())
        return false;
    if (const auto ms = platform::store::dateMs(*it)) {
        field = *ms;
        return true;
    }
    if (it->is_number()) {
        const double d = DynamicValue::toNumber(*it);
        if (NumberRules::isFiniteNumber(d)) {
            field = NumberRules::toInt64(d);
            return true;
        }
    }
    return false;
}

// Null counts as absent and leaves the field alone. The result tells the caller whether there is a
// new value to range-check.
bool readInt(const json& o, const char* key, std::int32_t& field) {
    const auto it = o.find(key);
    if (it == o.end() || it->is_null())
        return false;
    field = DynamicValue::toInt(*it);
    return true;
}

// Moves a set date forward by whole cycles until it lies less than one cycle before now.
std::int64_t corrected(std::int64_t date, double cycle, double now) {
    const double behind = now - static_cast<double>(date);
    // Written as a negation so that a NaN also returns the date unchanged. A date ahead of now
    // gives a negative distance and stays too.
    if (!(behind >= cycle))
        return date;
    // With a cycle of 100, a date of 0 and now at 250, floor(2.5) is 2, so the date moves to 200
    // and lies 50 behind.
    double moved = static_cast<double>(date) + std::floor(behind / cycle) * cycle;
    // Rounding of very long absences or tiny cycles: settle on the rule in a few steps, and
    // where the reals cannot express it, on now itself.
    for (int i = 0; i < 4 && now - moved >= cycle; ++i)
        moved += cycle;
    for (int i = 0; i < 4 && moved > now; ++i)
        moved -= cycle;
    if (!(now - moved < cycle) || moved > now)
        moved = now;
    return NumberRules::toInt64(moved);
}

}  // namespace

double LevelUpData::keyDurationMs() const {
    // The lock keeps the host alive while its settings pointer is in use. No host or no settings
    // gives a duration of 0.
    const auto host = _host.lock();
    const LevelUpConfig* c = host ? host->currentConfig() : nullptr;
    return c ? TimeUtils::minutesToMs(c->keyFoundDuration) : 0.0;
}

double LevelUpData::restoreMs() const {
    const auto host = _host.lock();
    const LevelUpConfig* c = host ? host->currentConfig() : nullptr;
    return c ? TimeUtils::hoursToMS(c->keyRestore) : 0.0;
}

double LevelUpData::chestDelayMs() const {
    const auto host = _host.lock();
    const LevelUpConfig* c = host ? host->currentConfig() : nullptr;
    return c ? TimeUtils::hoursToMS(c->chestDelay) : 0.0;
}

std::int64_t LevelUpData::getChestLevelNumber() const {
    const auto host = _host.lock();
    const LevelUpConfig* c = host ? host->currentConfig() : nullptr;
    // Widened before adding, because the cleared start is the largest 32-bit value and would
    // overflow. Cleared plus 3 gives 2147483650, which is above any 32-bit level count and so
    // reads as -1.
    const std::int64_t level =
        static_cast<std::int64_t>(levelStartNum) + (c ? c->levelsFoundChest : 0);
    return host && level <= host->maxLevelCount() ? level : -1;
}

std::int64_t LevelUpData::getKeyLevelNumber() const {
    const auto host = _host.lock();
    const LevelUpConfig* c = host ? host->currentConfig() : nullptr;
    // With keyLevel 20 and levelsFoundKey 4 the key stands on level 25.
    const std::int64_t level =
        static_cast<std::int64_t>(keyLevel) + (c ? c->levelsFoundKey : 0) + 1;
    return host && level <= host->maxLevelCount() ? level : -1;
}

double LevelUpData::getTimeTillKeyEnd() const {
    const double now = nowMs();
    // The comparison is strict, so the very instant of keyShowTime still gives -1.
    // isKeyValidByTime treats that -1 and the 0 after the end alike, as not valid.
    if (!(now > static_cast<double>(keyShowTime)))
        return -1;
    const double end = getTimeWhenKeyEndsMs();
    return now < end ? end - now : 0;
}

double LevelUpData::getTimeWhenKeyEndsMs() const {
    return static_cast<double>(keyShowTime) + keyDurationMs();
}

double LevelUpData::getTimeWhenKeyRestoresMs() const {
    return static_cast<double>(keyStartRestoreTime) + restoreMs();
}

double LevelUpData::getTimeTillKeyRestore() const {
    const double left = getTimeWhenKeyRestoresMs() - nowMs();
    return left > 0 ? left : 0;
}

// Strict as well: at the exact restore instant the time left is already 0, but this is still
// false.
bool LevelUpData::isKeyRestored() const { return nowMs() > getTimeWhenKeyRestoresMs(); }

bool LevelUpData::isChestRestore() const {
    return nowMs() > static_cast<double>(chestOpenTime) + chestDelayMs();
}

bool LevelUpData::isUnsetDate(std::int64_t date) { return date <= unsetLimit(); }

void LevelUpData::changeState(std::int32_t newState) {
    // Stored before the notice, so a host that reads the record in its handler sees the new state.
    // The value is not range-checked, and the state changes even when the host is gone.
    chestState = newState;
    if (const auto host = _host.lock())
        host->onStateChanged();
}

void LevelUpData::clearProgress() {
    levelStartNum = CLEARED_LEVEL_START;
    // Assigned directly, not through changeState, which is why the host hears nothing.
    chestState = STATE_NONE;
    chestOpenTime = CLEARED_DATE;
    keyShowTime = CLEARED_DATE;
    keyStartRestoreTime = CLEARED_DATE;
    welcomeShowed = false;
    userSegment = -1;
    userSegmentDate = CLEARED_DATE;
    userSegmentRecordId.clear();
    prizeSetId = 0;
}

bool LevelUpData::updateTimeValues() {
    const double cycle = keyDurationMs() + restoreMs();
    // Read once, so both dates are measured against the same instant.
    const double now = nowMs();
    const bool showSet = !isUnsetDate(keyShowTime);
    const bool restoreSet = !isUnsetDate(keyStartRestoreTime);
    // The correction divides by the cycle, so it must be positive once there is a date to move.
    // With both dates unset a zero cycle is harmless, as nothing is divided.
    if ((showSet || restoreSet) && !(cycle > 0))
        throw std::runtime_error(CORRECTION_ERROR);
    // Both results are worked out before either field is written, and each date moves by its own
    // number of cycles.
    const std::int64_t show = showSet ? corrected(keyShowTime, cycle, now) : keyShowTime;
    const std::int64_t restore =
        restoreSet ? corrected(keyStartRestoreTime, cycle, now) : keyStartRestoreTime;
    if (show == keyShowTime && restore == keyStartRestoreTime)
        return false;
    keyShowTime = show;
    keyStartRestoreTime = restore;
    return true;
}

std::shared_ptr<LevelUpData> LevelUpData::parseFromObject(const json& o) {
    auto d = std::make_shared<LevelUpData>();
    if (!o.is_object())
        return d;
    readInt(o, "levelStartNum", d->levelStartNum);
    // The raw value lands in the field first and is then reset if out of range: 19 becomes
    // STATE_NONE. A missing key skips the check and keeps the default.
    if (readInt(o, "chestState", d->chestState) &&
        (d->chestState < STATE_NONE || d->chestState > STATE_KEY_LOST_INFO))
        d->chestState = STATE_NONE;
    readInt(o, "chestLevel", d->chestLevel);
    readInt(o, "keyLevel", d->keyLevel);
    readDate(o, "chestOpenTime", d->chestOpenTime);
    readDate(o, "keyShowTime", d->keyShowTime);
    readDate(o, "keyStartRestoreTime", d->keyStartRestoreTime);
    if (const auto it = o.find("welcomeShowed"); it != o.end())
        d->welcomeShowed = DynamicValue::toBool(*it);
    if (readInt(o, "userSegment", d->userSegment) && (d->userSegment < -1 || d->userSegment > 6))
        d->userSegment = -1;
    readDate(o, "userSegmentDate", d->userSegmentDate);
    // Type and length are tested before copying: 64 bytes are kept, while 65 leave the id empty.
    if (const auto it = o.find("userSegmentRecordId"); it != o.end() && it->is_string() &&
                                                       it->get_ref<const std::string&>().size() <=
                                                           MAX_RECORD_ID_LENGTH)
        d->userSegmentRecordId = it->get<std::string>();
    if (readInt(o, "prizeSetId", d->prizeSetId) && (d->prizeSetId < 0 || d->prizeSetId > 2))
        d->prizeSetId = 0;
    return d;
}

json LevelUpData::toObject() const {
    using platform::store::makeDate;
    // These key names must match those in parseFromObject; one that differs would silently load as
    // its default. The host is not part of the stored form.
    return {{"levelStartNum", levelStartNum},
            {"chestState", chestState},
            {"chestLevel", chestLevel},
            {"keyLevel", keyLevel},
            {"chestOpenTime", makeDate(chestOpenTime)},
            {"keyShowTime", makeDate(keyShowTime)},
            {"keyStartRestoreTime", makeDate(keyStartRestoreTime)},
            {"welcomeShowed", welcomeShowed},
            {"userSegment", userSegment},
            {"userSegmentDate", makeDate(userSegmentDate)},
            {"userSegmentRecordId", userSegmentRecordId},
            {"prizeSetId", prizeSetId}};
}

}  // namespace project::specialEvents::levelUp
