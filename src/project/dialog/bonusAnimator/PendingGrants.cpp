/*
 * Keeps one array of five counts for each source inside AppData's JSON value. Stored counts are
 * read through read(), which accepts a record whole or not at all, and changed ones go back
 * through store(). Nothing here calls write(), so a caller can join these changes with others in
 * one write.
 */
#include "project/dialog/bonusAnimator/PendingGrants.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "project/data/AppData.h"
#include "project/dialog/bonusAnimator/BoosterCredit.h"

namespace project::dialog::bonusAnimator {

using data::AppData;
using data::GiftBoosterData;
using nlohmann::json;

namespace {
// Taken from NAMES, so a name added there also changes the array length that read() accepts, and
// records stored with the old length would read as absent.
constexpr std::size_t KINDS = std::size(PendingGrants::NAMES);
using Counts = std::array<std::int32_t, KINDS>;

std::optional<std::size_t> indexOf(std::string_view name) {
    for (std::size_t i = 0; i < KINDS; ++i)
        if (name == PendingGrants::NAMES[i])
            return i;
    return std::nullopt;
}

// The stored counts of the source; none when absent or not a valid record.
std::optional<Counts> read(const AppData& data, std::string_view source) {
    const json& all = data.pendingGrants;
    // The limit covers the whole object: 16 sources pass, while 17 make every source read as
    // absent.
    if (!all.is_object() || all.size() > PendingGrants::MAX_SOURCES)
        return std::nullopt;
    const auto it = all.find(std::string(source));
    if (it == all.end() || !it->is_array() || it->size() != KINDS)
        return std::nullopt;
    Counts counts{};
    for (std::size_t i = 0; i < KINDS; ++i) {
        const json& c = (*it)[i];
        // A float such as 2.0 fails this test too, and one bad entry rejects the whole record.
        if (!c.is_number_integer())
            return std::nullopt;
        // Read as 64 bits so that the range is checked before the value is narrowed.
        const auto v = c.get<std::int64_t>();
        if (v < 0 || v > PendingGrants::MAX_COUNT)
            return std::nullopt;
        counts[i] = static_cast<std::int32_t>(v);
    }
    return counts;
}

void store(AppData& data, std::string_view source, const Counts& counts) {
    if (!data.pendingGrants.is_object())
        data.pendingGrants = json::object();
    data.pendingGrants[std::string(source)] = json(counts);
}
}  // namespace

void PendingGrants::set(AppData& data, std::string_view source,
                        const std::vector<GiftBoosterData>& gifts) {
    // Starts from zero, so an earlier record of the source is replaced and not added to.
    Counts counts{};
    // The sum is made in 64 bits and then capped: 999,999 plus 5 is stored as 1,000,000. Zero and
    // negative counts are skipped.
    for (const auto& g : gifts)
        if (const auto i = indexOf(g.bonusName); i && g.count > 0)
            counts[*i] = std::min<std::int64_t>(MAX_COUNT, std::int64_t(counts[*i]) + g.count);
    store(data, source, counts);
}

std::vector<GiftBoosterData> PendingGrants::owed(const AppData& data, std::string_view source) {
    std::vector<GiftBoosterData> gifts;
    // An invalid record and a fully paid one both give an empty list; has() tells them apart.
    if (const auto counts = read(data, source))
        for (std::size_t i = 0; i < KINDS; ++i)
            if ((*counts)[i] > 0)
                gifts.emplace_back(NAMES[i], (*counts)[i]);
    return gifts;
}

bool PendingGrants::has(const AppData& data, std::string_view source) {
    return read(data, source).has_value();
}

bool PendingGrants::creditUnit(AppData& data, std::string_view source, std::string_view booster) {
    // Checked first, so an unknown name leaves the record as it was.
    if (!BoosterCredit::add(data, booster, 1))
        return false;
    if (auto counts = read(data, source)) {
        // A unit that isn't owed still goes to the stock, but the record never falls below zero.
        if (const auto i = indexOf(booster); i && (*counts)[*i] > 0) {
            --(*counts)[*i];
            store(data, source, *counts);
        }
    }
    return true;
}

void PendingGrants::clear(AppData& data, std::string_view source) {
    // Erasing an absent source changes nothing.
    if (data.pendingGrants.is_object())
        data.pendingGrants.erase(std::string(source));
}

}  // namespace project::dialog::bonusAnimator
