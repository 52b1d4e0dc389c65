/*
 * Builds the gift quest's record, either fresh or from stored JSON. Parse() starts from the
 * default record and overwrites it field by field through small readers that fall back when a
 * value is missing or of the wrong kind, so a damaged entry costs that value and not the whole
 * record. Limits on list length and text size bound what a stored object can bring in.
 */
#include "project/specialEvents/xmasGift/data/SantaQuestSavableDataHelper.h"

#include "orrinFramework/util/DynamicValue.h"

namespace project::specialEvents::xmasGift::data {

using orrinFramework::util::DynamicValue;

namespace {

// Only a JSON boolean counts; the number 1 or the text "true" gives the fallback.
bool readBool(const nlohmann::json& map, const char* key, bool fallback) {
    const auto& v = DynamicValue::get(map, key);
    return v.is_boolean() ? v.get<bool>() : fallback;
}

// Only JSON numbers are converted; a text of digits such as "5" gives the fallback.
std::int32_t readInt(const nlohmann::json& map, const char* key, std::int32_t fallback) {
    const auto& v = DynamicValue::get(map, key);
    return v.is_number() ? DynamicValue::toInt(v) : fallback;
}

// Stored texts are cut to the limit, while the fallback is returned exactly as passed.
std::string readText(const nlohmann::json& map, const char* key, const std::string& fallback) {
    const auto& v = DynamicValue::get(map, key);
    if (!v.is_string())
        return fallback;
    return SantaQuestSavableDataHelper::cutText(v.get<std::string>());
}

}  // namespace

std::string SantaQuestSavableDataHelper::cutText(std::string text) {
    if (text.size() <= MAX_TEXT)
        return text;
    // text[end] is the first byte to be dropped, and it exists because the text is longer than the
    // limit. If a three-byte character fills bytes 255 to 257, byte 256 is a continuation byte and
    // 255 is its lead, so end stops at 255 and the whole character goes.
    std::size_t end = MAX_TEXT;
    // Back to the first byte of the character that would be split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

// levelIndx starts at 0 in a new slot, so without this numbering all the slots would share index
// 0.
std::vector<EventLevelData> SantaQuestSavableDataHelper::ClearEventLevelsData() {
    std::vector<EventLevelData> out(SLOT_COUNT);
    for (int i = 0; i < SLOT_COUNT; ++i)
        out[static_cast<std::size_t>(i)].levelIndx = i;
    return out;
}

std::vector<EventChestData> SantaQuestSavableDataHelper::ClearEventChestsData() {
    std::vector<EventChestData> out(SLOT_COUNT);
    for (int i = 0; i < SLOT_COUNT; ++i)
        out[static_cast<std::size_t>(i)].chestIndx = i;
    return out;
}

// Each call makes a new record, so Parse() can overwrite its copy without changing one handed out
// before.
std::shared_ptr<SantaQuestSavableData> SantaQuestSavableDataHelper::DefineDefaultData() {
    auto out = std::make_shared<SantaQuestSavableData>();
    out->levelsData = ClearEventLevelsData();
    out->chestsData = ClearEventChestsData();
    return out;
}

// The result refers to one of the two arguments, so it must not be kept longer than they live; a
// temporary default is gone after the calling statement.
const nlohmann::json& SantaQuestSavableDataHelper::safeSetShared(
    const nlohmann::json& value, const nlohmann::json& defaultValue) {
    return value.is_discarded() || value.is_null() ? defaultValue : value;
}

std::shared_ptr<SantaQuestSavableData> SantaQuestSavableDataHelper::Parse(
    const nlohmann::json& shared) {
    auto out = DefineDefaultData();
    if (!shared.is_object())
        return out;
    out->wasEventAutoOpened = readBool(shared, "wasEventAutoOpened", false);
    out->isTipsShowed = readBool(shared, "isTipsShowed", false);
    out->board1RecordId = readText(shared, "board1RecordId", "");
    // Records written before the row's iteration was kept: unknown, so the next score makes a
    // row of its own iteration.
    out->board1RecordIteration =
        readInt(shared, "board1RecordIteration", SantaQuestSavableData::UNKNOWN_ITERATION);
    out->lastPlayedEventLevelIndex = readInt(shared, "lastPlayedEventLevelIndex", -1);
    out->goldKeysCount = readInt(shared, "goldKeysCount", 0);
    out->totalUserScore = readInt(shared, "totalUserScore", 0);
    out->lastIterationPlay = readInt(shared, "lastIterationPlay", 0);
    out->cloudEventId = readText(shared, "cloudEventId", "");
    out->eventPlayerName = readText(shared, "eventPlayerName", "player_1_def");

    const auto& levels = DynamicValue::get(shared, "levelsData");
    if (levels.is_array()) {
        // Only a stored list replaces the fresh slots. A missing list keeps those three, while an
        // empty one leaves the record with no level slots.
        out->levelsData.clear();
        for (std::size_t i = 0; i < levels.size() && i < MAX_SLOTS; ++i) {
            const auto& e = levels[i];
            EventLevelData slot;
            // The position is the index until the entry supplies its own. An entry that is not an
            // object still takes its place: a null at position 1 becomes a fresh slot with index
            // 1, and later entries do not shift.
            slot.levelIndx = static_cast<std::int32_t>(i);
            if (e.is_object()) {
                slot.lastPlayTime = readText(e, "lastPlayTime", "");
                slot.levelIndx = readInt(e, "levelIndx", slot.levelIndx);
                slot.playCount = readInt(e, "playCount", 0);
                slot.currentScore = readInt(e, "currentScore", 0);
                slot.isCompleted = readBool(e, "isCompleted", false);
            }
            out->levelsData.push_back(std::move(slot));
        }
    }
    const auto& chests = DynamicValue::get(shared, "chestsData");
    // Chests follow the same rules as levels, including the positional index and the difference
    // between a missing and an empty list.
    if (chests.is_array()) {
        out->chestsData.clear();
        for (std::size_t i = 0; i < chests.size() && i < MAX_SLOTS; ++i) {
            const auto& e = chests[i];
            EventChestData slot;
            slot.chestIndx = static_cast<std::int32_t>(i);
            if (e.is_object()) {
                slot.lastOpenTime = readText(e, "lastOpenTime", "");
                slot.chestIndx = readInt(e, "chestIndx", slot.chestIndx);
            }
            out->chestsData.push_back(std::move(slot));
        }
    }
    return out;
}

}  // namespace project::specialEvents::xmasGift::data
