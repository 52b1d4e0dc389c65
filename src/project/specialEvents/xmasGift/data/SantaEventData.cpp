/*
 * Reads the quest's settings, works out from the device clock which iteration is running, and
 * keeps the player's keys, level slots and leaderboard row in the saved record. ParseEventData
 * fills the settings; updateData derives the iteration, its times and its levels from them;
 * CheckIteration then opens a new iteration, so it needs updateData first. A victory changes the
 * record, stores it and sends the score to the cloud, whose replies come back through callbacks.
 * The record belongs to the app data, not to this object, and without app data the methods that
 * use it do nothing or return an empty result.
 */
#include "project/specialEvents/xmasGift/data/SantaEventData.h"

#include <cmath>

#include "orrinFramework/util/DynamicValue.h"
#include "platform/core/Clock.h"
#include "platform/core/DateText.h"
#include "project/cloud/CloudManager.h"
#include "project/data/AppData.h"
#include "project/specialEvents/xmasGift/config/SantaQuestEventConfig.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableDataHelper.h"

namespace project::specialEvents::xmasGift::data {

using config::SantaQuestEventConfig;
using orrinFramework::util::DynamicValue;
using orrinFramework::util::EventSender;

namespace {

std::string cut(std::string text) {
    return SantaQuestSavableDataHelper::cutText(std::move(text));
}

// Gives the start in milliseconds, from a date text or a number; everything else becomes NaN,
// which makes the comparison in updateData false, so the event never starts.
double readStart(const nlohmann::json& v) {
    if (v.is_string()) {
        if (auto ms = platform::core::DateText::parse(v.get_ref<const std::string&>()))
            return static_cast<double>(*ms);
        return SantaEventData::NaN;
    }
    if (v.is_number()) {
        const double ms = v.get<double>();
        return std::isfinite(ms) ? ms : SantaEventData::NaN;
    }
    return SantaEventData::NaN;
}

}  // namespace

SantaEventData::SantaEventData()
    : increasingKeysEvent(EventSender::create()),
      decreasingKeysEvent(EventSender::create()),
      keysCountChanged(EventSender::create()) {}

// ---- settings ---------------------------------------------------------------------------
std::shared_ptr<SantaEventData> SantaEventData::ParseEventData(const nlohmann::json& o) {
    auto out = std::make_shared<SantaEventData>();
    if (!o.is_object())
        return out;
    auto get = [&o](const char* key) -> const nlohmann::json& { return DynamicValue::get(o, key); };
    out->name = cut(DynamicValue::toText(get("name")));
    out->idPrefix = cut(DynamicValue::toText(get("idPrefix")));
    out->startTime = readStart(get("startTime"));
    out->serverTimeStamp = cut(DynamicValue::toText(get("ServerTime")));
    out->duration = DynamicValue::toInt(get("duration"));
    out->delay = DynamicValue::toInt(get("delay"));
    out->availableFromLevel = DynamicValue::toInt(get("availableFromLevel"));
    out->repeatCount = DynamicValue::toInt(get("repeatCount"));
    const auto& levels = get("levelsId");
    if (levels.is_array()) {
        // Tells a list that was sent empty from one that is absent; entries past MAX_LEVELS are
        // dropped.
        out->hasLevelsId = true;
        for (std::size_t i = 0; i < levels.size() && i < MAX_LEVELS; ++i)
            out->levelsId.push_back(DynamicValue::toInt(levels[i]));
    }
    out->useFirst = DynamicValue::toBool(get("useFirst"));
    out->useGift = DynamicValue::toBool(get("useGift"));
    const auto& gifts = get("freeGift");
    if (gifts.is_array()) {
        out->hasFreeGift = true;
        for (std::size_t i = 0; i < gifts.size() && i < MAX_GIFTS; ++i) {
            // An entry that is not an object still takes its place, with an empty name and a count
            // of 0.
            config::EventGiftData gift;
            if (gifts[i].is_object()) {
                gift.name = cut(DynamicValue::toText(DynamicValue::get(gifts[i], "name")));
                gift.count = DynamicValue::toInt(DynamicValue::get(gifts[i], "count"));
            }
            out->freeGift.push_back(std::move(gift));
        }
    }
    out->levels_delay = DynamicValue::toNumber(get("levels_delay"));
    out->level_repeats = DynamicValue::toInt(get("level_repeats"));
    out->chests_delay = DynamicValue::toNumber(get("chests_delay"));
    return out;
}

// ---- timing -----------------------------------------------------------------------------
void SantaEventData::updateData() {
    const double now = static_cast<double>(platform::core::Clock::device().nowMs()) / 1000.0;
    // Times here are in seconds. With duration 48 and delay 24 hours, D is 172800 and P 259200;
    // 300000 seconds after the start, q is 1 and p 40800, so iteration 2 runs with 132000 seconds
    // left and 218400 until the next.
    const double D = static_cast<double>(duration) * 3600.0;
    const double P = D + static_cast<double>(delay) * 3600.0;
    const double S = startTime / 1000.0;
    if (now >= S) {
        if (!(P > 0)) {
            // An iteration without length (or a negative one) never opens its window.
            _iteration = 1;
            chooseLevels(0);
            _timeForNew = 0;
            _valid = false;
            _timeLeft = 0;
            return;
        }
        const double e = now - S;
        double q = std::floor(e / P);
        double p = e - q * P;
        // Rounding in the division can leave p just outside 0 to P; one step moves it back and
        // keeps q in line.
        if (p < 0) {
            q -= 1;
            p += P;
        } else if (p >= P) {
            q += 1;
            p -= P;
        }
        // Beyond any date a player meets; kept within the iteration counter.
        const double iteration = std::min(q + 1, 2147483647.0);
        _iteration = static_cast<std::int32_t>(iteration);
        _timeForNew = std::trunc(P - p) * 1000.0;
        chooseLevels(static_cast<std::int64_t>(iteration) - 1);
        if (p <= D) {
            _valid = true;
            _timeLeft = std::trunc(D - p) * 1000.0;
        } else {
            _valid = false;
            _timeLeft = 0;
        }
        return;
    }
    // Before the first start (or a start that did not read: every comparison is false).
    _iteration = 0;
    chooseLevels(0);
    _timeForNew = (S - now) * 1000.0;
    _valid = false;
}

// Picks the levels of iteration k + 1, walking through levelsId and wrapping at its end: with
// three ids and one level per iteration, k = 4 takes index 1. With useFirst every iteration gets
// the start of the list.
void SantaEventData::chooseLevels(std::int64_t k) {
    _levels.clear();
    const auto n = static_cast<std::int64_t>(levelsId.size());
    // The empty check also protects the remainder by n below from dividing by zero; a list that
    // does not split into whole iterations yields no levels.
    if (n == 0 || n % SantaQuestEventConfig::LevelsPerEvent != 0)
        return;
    std::int64_t first = useFirst ? 0 : (k * SantaQuestEventConfig::LevelsPerEvent) % n;
    if (first < 0)
        first += n;
    for (std::int64_t i = 0; i < SantaQuestEventConfig::LevelsPerEvent; ++i)
        _levels.push_back(levelsId[static_cast<std::size_t>((first + i) % n)]);
}

// ---- keys -------------------------------------------------------------------------------
std::shared_ptr<SantaQuestSavableData> SantaEventData::record() {
    // Creates the default record on first use. The result is the stored record itself, shared with
    // the app data; changes to it last only once writeStore has run.
    auto data = appData();
    if (!data)
        return nullptr;
    if (!data->santaQuestEventData)
        data->santaQuestEventData = SantaQuestSavableDataHelper::DefineDefaultData();
    return data->santaQuestEventData;
}

void SantaEventData::writeStore() {
    if (auto data = appData())
        data->write();
}

std::int32_t SantaEventData::KeysCount() {
    auto r = record();
    return r ? r->goldKeysCount : 0;
}

void SantaEventData::setKeysCount(std::int32_t value) {
    auto r = record();
    if (!r)
        return;
    // The direction events are raised before the change, so a listener reading the count then
    // still gets the old one; keysCountChanged follows once the new one is stored, and also when
    // the value is unchanged.
    if (value > r->goldKeysCount)
        increasingKeysEvent->dispatch();
    else if (value < r->goldKeysCount)
        decreasingKeysEvent->dispatch();
    r->goldKeysCount = value;
    writeStore();
    keysCountChanged->dispatch();
}

// ---- victory and the cloud row ------------------------------------------------------------
std::int32_t SantaEventData::GetScoreByRepeats(std::int32_t repeats) {
    if (repeats == 1)
        return SantaQuestEventConfig::GoldCupScore;
    if (repeats == 2)
        return SantaQuestEventConfig::SilverCupScore;
    return SantaQuestEventConfig::BronzeCupScore;
}

std::int32_t SantaEventData::progressIteration() const {
    auto r = record();
    // The slots belong to the iteration whose progress was started last; before any, to the
    // iteration running now.
    return r && r->lastIterationPlay > 0 ? r->lastIterationPlay : _iteration;
}

void SantaEventData::SetLevelVictory(std::int32_t levelScore) {
    auto r = record();
    if (!r)
        return;
    // Without a last played slot the time and score are skipped, but the key is still earned.
    if (auto* slot = GetLastPlayedEventLevelData()) {
        slot->SetTimeForLevelVictory();
        slot->currentScore = levelScore;
    }
    // Stops at the largest value instead of overflowing; the count is changed directly, so no key
    // events are raised here.
    if (r->goldKeysCount < std::numeric_limits<std::int32_t>::max())
        ++r->goldKeysCount;
    writeStore();
    // Comes last, so the score it sends is taken from the changed record.
    updateEventRecord();
}

void SantaEventData::updateEventRecord() {
    auto r = record();
    auto cloud = cloudManager();
    if (!r || !cloud)
        return;
    const std::int32_t iteration = progressIteration();
    // A row is reused just for the iteration it was made for, so a later iteration cannot
    // overwrite an earlier one's score.
    if (r->board1RecordId.empty() || r->board1RecordIteration != iteration) {
        createRow(iteration);
        return;
    }
    // If this object is gone when the reply comes, no replacement is made; the iteration is fixed
    // at sending, so a new row belongs to the same one.
    std::weak_ptr<SantaEventData> weak = weak_from_this();
    cloud->updateEvent1Record({{"name", r->eventPlayerName}, {"scores", r->GetOneEventScore()}},
                              r->board1RecordId, [weak, iteration](const nlohmann::json& reply) {
                                  const bool failed =
                                      !reply.is_object() ||
                                      DynamicValue::toBool(DynamicValue::get(reply, "error"));
                                  if (!failed)
                                      return;
                                  // The row is gone or unreachable: a new one takes its place.
                                  if (auto self = weak.lock())
                                      self->createRow(iteration);
                              });
}

void SantaEventData::createRow(std::int32_t iteration) {
    auto r = record();
    auto cloud = cloudManager();
    if (!r || !cloud)
        return;
    // The callback does not hold this object: it fetches the record afresh, so the id is saved
    // even if the object is gone by then.
    cloud->createEvent1Record(
        {{"eventNum", iteration}, {"scores", r->GetOneEventScore()}, {"name", r->eventPlayerName}},
        [iteration](const nlohmann::json& reply) {
            const auto& id = DynamicValue::get(reply, "objectId");
            if (!reply.is_object() || !id.is_string() || id.get_ref<const std::string&>().empty())
                return;  // nothing was made: the next victory makes one again
            auto saved = record();
            if (!saved)
                return;
            // A late reply for an older iteration never replaces a newer row.
            if (saved->board1RecordIteration > iteration)
                return;
            // An equal iteration gets this far, so a replacement row takes over from the one that
            // failed to update.
            saved->board1RecordId = cut(id.get<std::string>());
            saved->board1RecordIteration = iteration;
            writeStore();
        });
}

void SantaEventData::CheckIteration() {
    auto r = record();
    // An iteration no newer than the last opened one changes nothing, so repeated calls do not
    // clear progress again.
    if (!r || _iteration <= r->lastIterationPlay)
        return;
    r->lastIterationPlay = _iteration;
    r->levelsData = SantaQuestSavableDataHelper::ClearEventLevelsData();
    // Follows the clearing of the slots, so the new row is sent with the score of the cleared
    // record.
    createRow(_iteration);
    writeStore();
}

// ---- lookups ------------------------------------------------------------------------------
EventLevelData* SantaEventData::GetEventLevelDataByIndex(std::int32_t levelIndx) {
    auto r = record();
    if (!r)
        return nullptr;
    // The result points into the record's slots, so it should not be held across CheckIteration,
    // which replaces them.
    for (auto& slot : r->levelsData)
        if (slot.levelIndx == levelIndx)
            return &slot;
    return nullptr;
}

EventChestData* SantaEventData::GetEventChestDataByIndex(std::int32_t indx) {
    auto r = record();
    if (!r)
        return nullptr;
    for (auto& slot : r->chestsData)
        if (slot.chestIndx == indx)
            return &slot;
    return nullptr;
}

EventLevelData* SantaEventData::GetLastPlayedEventLevelData() {
    auto r = record();
    if (!r || r->lastPlayedEventLevelIndex == -1)
        return nullptr;
    return GetEventLevelDataByIndex(r->lastPlayedEventLevelIndex);
}

bool SantaEventData::IsAllEventLevelsDone() {
    auto r = record();
    if (!r)
        return false;
    // With no slots at all the answer is true; without a record it is false.
    for (const auto& slot : r->levelsData)
        if (!slot.isCompleted)
            return false;
    return true;
}

}  // namespace project::specialEvents::xmasGift::data
