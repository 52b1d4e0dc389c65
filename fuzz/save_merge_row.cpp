// The two merge steps of a sync with their replies already read: one player row into the save
// record, then the score rows into the level lists. Much faster than save_merge (no requests,
// no second sync), so it reaches far more shapes of row and of local record; the local record
// takes any value its reader accepts (whole-range counts, a damaged daily-bonus time).
//
// What must hold: the record's highest level never drops and takes the row's where the row is
// ahead, and the update brings the row up to the record; each valid server gift is credited
// once, less what was credited before and not claimed yet, the update claims exactly the
// amount the row showed, and a merge of the same row again (the claim failed) credits nothing;
// the daily bonus keeps the later side; the session count of this install reaches the row;
// scores and stars never drop, reach at least the cloud's valid values, and after the uploads
// the cloud holds the best of each level this install has played.
//
// Input (read in order): the local record, the player row's fields (each a value of any JSON
// type or left out), the local scores and stars of the first levels, the score rows.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"
#include "platform/core/TimeZone.h"
#include "platform/device/DeviceFacts.h"
#include "platform/net/HttpClient.h"
#include "platform/store/Store.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "support/device/FakeDeviceFacts.h"
#include "support/net/FakeHttpClient.h"

namespace {

using nlohmann::json;
using project::cloud::CloudManager;
using project::data::AppData;

constexpr int LEVELS = 48;
constexpr std::int64_t INT32_TOP = std::numeric_limits<std::int32_t>::max();

// A text as a parsed reply holds one: valid UTF-8, short.
std::string text(FuzzedDataProvider& in, std::size_t most) {
    static const char* const PIECES[] = {
        "a", "Z", "0", " ", "\"", "\\", "\xC3\xA9", "\xF0\x9F\x98\x80", "7", "-", "_"};
    std::string out;
    const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, most);
    for (std::size_t i = 0; i < n; ++i)
        out += PIECES[in.ConsumeIntegralInRange<std::size_t>(0, std::size(PIECES) - 1)];
    return out;
}

// A value of any shape; whole numbers in [lo, hi] most of the time.
json anyValue(FuzzedDataProvider& in, std::int64_t lo, std::int64_t hi) {
    switch (in.ConsumeIntegralInRange<int>(0, 13)) {
        case 0:
            return nullptr;
        case 1:
            return in.ConsumeBool();
        case 2:
            return text(in, 6);
        case 3:
            return in.ConsumeIntegral<std::int64_t>();
        case 4:
            return double(in.ConsumeIntegralInRange<std::int64_t>(lo, hi)) + 0.5;
        case 5:
            return -in.ConsumeIntegralInRange<std::int64_t>(1, 1000);
        case 6:
            return double(in.ConsumeIntegralInRange<std::int64_t>(lo, hi));  // whole real
        case 7:
            return in.ConsumeIntegral<std::uint64_t>();
        case 8:
            return in.ConsumeFloatingPoint<double>();
        case 9:
            return json::array({in.ConsumeIntegralInRange<std::int64_t>(lo, hi)});
        case 10:
            return json{{"value", in.ConsumeIntegralInRange<std::int64_t>(lo, hi)}};
        default:
            return in.ConsumeIntegralInRange<std::int64_t>(lo, hi);
    }
}

// A count as the save record's reader may hand it over: small most of the time, any 32-bit
// value otherwise.
std::int32_t anyCount(FuzzedDataProvider& in, std::int32_t lo, std::int32_t hi) {
    return in.ConsumeBool() ? in.ConsumeIntegralInRange<std::int32_t>(lo, hi)
                            : in.ConsumeIntegral<std::int32_t>();
}

// What the merge counts as a number in [lo, hi]: finite, whole, in range.
std::optional<std::int64_t> wholeIn(const json& row, const char* key, std::int64_t lo,
                                    std::int64_t hi) {
    if (!row.is_object())
        return std::nullopt;
    auto it = row.find(key);
    if (it == row.end() || !it->is_number())
        return std::nullopt;
    const double v = it->get<double>();
    if (!std::isfinite(v) || v != std::floor(v) || v < double(lo) || v > double(hi))
        return std::nullopt;
    return std::int64_t(v);
}

bool isObjectId(const json& id) {
    if (!id.is_string())
        return false;
    const auto& s = id.get_ref<const std::string&>();
    if (s.empty() || s.size() > 64)
        return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              c == '_' || c == '-'))
            return false;
    return true;
}

std::array<std::int32_t, 5> stocks(const AppData& d) {
    return {d.bomb1Count(), d.bomb2Count(), d.bomb3Count(), d.hammerCount(), d.timeCount()};
}

void setStocks(AppData& d, const std::array<std::int32_t, 5>& s) {
    d.setBomb1Count(s[0]);
    d.setBomb2Count(s[1]);
    d.setBomb3Count(s[2]);
    d.setHammerCount(s[3]);
    d.setTimeCount(s[4]);
}

// A store that keeps nothing: nothing here reads a stored copy back.
class NullStore final : public platform::store::Store {
public:
    platform::store::FlushResult save(const std::string&, const nlohmann::json&) override {
        return platform::store::FlushResult::success();
    }

protected:
    std::optional<nlohmann::json> load(const std::string&) override { return std::nullopt; }
};

struct World {
    std::shared_ptr<AppData> data;
    std::shared_ptr<CloudManager> cloud;
    std::vector<std::array<std::int32_t, 5>> rewards;
};

// Made once: the merge reads the record and the application object, and every input sets the
// fields it reads before it runs.
World& world() {
    static World w = [] {
        World made;
        orrinFramework::util::DeviceAdapt::setScaleFactor(4);
        platform::core::Clock::setDevice(std::make_shared<platform::core::ManualClock>());
        platform::core::TimeZone::setFixed(0);
        platform::device::DeviceFacts::setShared(
            std::make_shared<support::device::FakeDeviceFacts>());
        platform::net::HttpClient::setDevice(support::net::FakeHttpClient::create());
        auto& app = project::app::Application::instance();
        made.data = std::make_shared<AppData>(std::make_shared<NullStore>());
        app.data = made.data;
        made.data->initialize();
        made.data->setPlayerId("fuzzPlayer01");
        made.cloud = std::make_shared<CloudManager>();
        app.cloudManager = made.cloud;
        // The device row is sent once per process; the merge's requests are not under test.
        app.isIFAUpdated = true;
        CloudManager::rewardUserWithBonus = [](const std::array<std::int32_t, 5>& g) {
            world().rewards.push_back(g);
        };
        return made;
    }();
    return w;
}

void playerRow(FuzzedDataProvider& in, World& w) {
    AppData& d = *w.data;

    // The local record.
    const std::int32_t startLevel = in.ConsumeBool()
                                        ? in.ConsumeIntegralInRange<std::int32_t>(0, LEVELS)
                                        : in.ConsumeIntegral<std::int32_t>();
    d.setMaxDoneLevel(startLevel);
    std::array<std::int32_t, 5> startStocks{}, pending{};
    for (auto& s : startStocks)
        s = anyCount(in, 0, 50);
    for (auto& p : pending)
        p = in.ConsumeBool() ? 0 : std::max(anyCount(in, 1, 30), 1);
    setStocks(d, startStocks);
    d.giftsAwaitingClaim = pending;
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
        case 0:
            d.lastSmartDailyBonusTimestamp = std::numeric_limits<double>::quiet_NaN();
            break;
        case 1:
            d.lastSmartDailyBonusTimestamp = double(
                CloudManager::localMidnightMs(in.ConsumeIntegralInRange<std::int32_t>(1990, 2100),
                                              in.ConsumeIntegralInRange<std::int32_t>(0, 11),
                                              in.ConsumeIntegralInRange<std::int32_t>(1, 28)));
            break;
        default:
            // Any time the save reader lets through: a date's reach from 1970 either way.
            d.lastSmartDailyBonusTimestamp = in.ConsumeFloatingPointInRange(-8.64e15, 8.64e15);
    }
    const double startDay = d.lastSmartDailyBonusTimestamp;
    d.smartDailyBonusIndex = anyCount(in, 1, 10);
    d.offlineSessionsCount = anyCount(in, 0, 5);
    d.wasUserNameSavedOnline = in.ConsumeBool();
    d.setUserName(text(in, 20));
    d.wasAnyPurchase = in.ConsumeBool();
    d.appleActive = in.ConsumeBool();
    d.appleUserId = in.ConsumeBool() ? "" : text(in, 8);
    d.isFacebookConnected = in.ConsumeBool();
    const std::size_t startNameBytes = d.storedUserName().size();

    // The player row.
    json row = json::object();
    const auto field = [&](const char* key, std::int64_t lo, std::int64_t hi) {
        if (in.ConsumeBool())
            row[key] = anyValue(in, lo, hi);
    };
    row["objectId"] = "fuzzPlayer01";
    field("maxDoneLevel", 0, LEVELS + 20);
    for (const char* gift : CloudManager::GIFT_FIELDS)
        field(gift, 0, 30);
    field("sessionsCount", 0, 100);
    field("IAPs", 0, 10);
    field("version", 0, 100);
    field("isPaid", 0, 1);
    field("iOS", 0, 1);
    field("android", 0, 1);
    field("appleActive", 0, 1);
    for (const char* key : {"nickname", "createdAt", "appleUID", "fbId"})
        if (in.ConsumeBool())
            row[key] = in.ConsumeBool() ? json(text(in, 300)) : anyValue(in, 0, 9);
    if (in.ConsumeBool())
        row["SmartDailyBonusDate"] = {{"fullYear", anyValue(in, 1960, 2100)},
                                      {"month", anyValue(in, -1, 12)},
                                      {"date", anyValue(in, 0, 32)}};
    else if (in.ConsumeBool())
        row["SmartDailyBonusDate"] = anyValue(in, 0, 1);
    field("SmartDailyBonusIndex", 0, 10);

    w.rewards.clear();
    const auto merged = w.cloud->mergePlayerFields(row);
    const auto& update = merged.update;

    // The highest level: never below the local one, the row's where it is ahead and fits this
    // install, and the update leaves both sides on the same level.
    const auto cloudLevel = wholeIn(row, "maxDoneLevel", 0, INT32_TOP);
    const std::int64_t fitting =
        cloudLevel ? std::min<std::int64_t>(*cloudLevel, d.maxLevelCount()) : 0;
    const std::int32_t level = d.maxDoneLevel();
    if (level < startLevel || level < fitting ||
        level > std::max<std::int64_t>(startLevel, fitting))
        std::abort();
    if (update.contains("maxDoneLevel") ? update["maxDoneLevel"] != level : level != fitting)
        std::abort();

    // The gifts: each valid one credited less what awaits its claim, claimed in full; shown as
    // credited; nothing else moves the stocks.
    std::array<std::int32_t, 5> want{};
    const auto after = stocks(d);
    for (std::size_t i = 0; i < 5; ++i) {
        const auto gift = wholeIn(row, CloudManager::GIFT_FIELDS[i], 1, CloudManager::MAX_GIFT);
        if (gift) {
            want[i] = std::int32_t(std::max<std::int64_t>(*gift - pending[i], 0));
            if (merged.claim[i] != *gift || d.giftsAwaitingClaim[i] != *gift ||
                update.value(CloudManager::GIFT_FIELDS[i], json()) !=
                    project::cloud::ParseDB::increment(-*gift))
                std::abort();
        } else if (merged.claim[i] != 0 || update.contains(CloudManager::GIFT_FIELDS[i])) {
            std::abort();
        }
        if (std::int64_t(after[i]) != std::min(INT32_TOP, std::int64_t(startStocks[i]) + want[i]))
            std::abort();
    }
    const bool anyWant = want != std::array<std::int32_t, 5>{};
    if (w.rewards.size() != (anyWant ? 1u : 0u) || (anyWant && w.rewards[0] != want))
        std::abort();

    // The daily bonus: the later side.
    const json* rowDay =
        row.contains("SmartDailyBonusDate") && row["SmartDailyBonusDate"].is_object()
            ? &row["SmartDailyBonusDate"]
            : nullptr;
    const auto y = rowDay ? wholeIn(*rowDay, "fullYear", 1970, 9999) : std::nullopt;
    const auto m = rowDay ? wholeIn(*rowDay, "month", 0, 11) : std::nullopt;
    const auto dd = rowDay ? wholeIn(*rowDay, "date", 1, 31) : std::nullopt;
    const auto index = wholeIn(row, "SmartDailyBonusIndex", 1, 100000);
    if (y && m && dd && index) {
        const double rowMs = double(
            CloudManager::localMidnightMs(std::int32_t(*y), std::int32_t(*m), std::int32_t(*dd)));
        const double later = std::isnan(startDay) || startDay < rowMs ? rowMs : startDay;
        if (d.lastSmartDailyBonusTimestamp != later)
            std::abort();
    } else if ((rowDay || index) &&
               !(d.lastSmartDailyBonusTimestamp == startDay ||
                 (std::isnan(startDay) && std::isnan(d.lastSmartDailyBonusTimestamp)))) {
        std::abort();  // a damaged day on the row never replaces the local one
    }

    // The sessions of this install reach the row, in the update or as the update's increment.
    const auto cloudSessions = wholeIn(row, "sessionsCount", 0, INT32_TOP).value_or(0);
    if (merged.sessionsInside != update.contains("sessionsCount") ||
        (d.offlineSessionsCount != 0 && !merged.sessionsInside) ||
        (merged.sessionsInside &&
         update["sessionsCount"] != cloudSessions + std::int64_t(d.offlineSessionsCount)))
        std::abort();

    // A name from the row is taken only within its limit.
    if (d.storedUserName().size() > std::max(startNameBytes, CloudManager::MAX_NAME_BYTES))
        std::abort();

    // The claim failed: the same row again credits nothing more.
    w.rewards.clear();
    (void)w.cloud->mergePlayerFields(row);
    if (stocks(d) != after || !w.rewards.empty() || d.maxDoneLevel() != level)
        std::abort();
}

// The checks over every level of the lists, left out of coverage (they guide nothing) and so
// never inlined into a function that is not.

// Never below the start, and raised exactly where the merge says it raised something.
[[gnu::noinline]] void checkEveryLevelRaised(const std::vector<std::int32_t>& scores,
                                             const std::vector<std::int32_t>& stars,
                                             const std::vector<std::int32_t>& startScores,
                                             const std::vector<std::int32_t>& startStars,
                                             const CloudManager::ScoreMerge& merged) {
    bool scoresRaised = false, starsRaised = false;
    for (std::size_t n = 0; n < scores.size(); ++n) {
        if (scores[n] < startScores[n] || stars[n] < startStars[n])
            std::abort();
        scoresRaised |= scores[n] != startScores[n];
        starsRaised |= stars[n] != startStars[n];
    }
    if (scoresRaised != merged.scoresRaised || starsRaised != merged.starsRaised)
        std::abort();
}

// After the uploads the cloud holds the best of every played level, unless the only rows
// naming it cannot be updated.
[[gnu::noinline]] void checkEveryLevelHeld(const std::vector<std::int32_t>& scores,
                                           const std::vector<std::int32_t>& stars,
                                           const std::vector<char>& unreachable,
                                           const std::vector<std::int64_t>& cloudScore,
                                           const std::vector<std::int64_t>& cloudStars) {
    for (std::size_t n = 0; n < scores.size(); ++n)
        if (scores[n] != 0 && !unreachable[n] &&
            (cloudScore[n] < scores[n] || cloudStars[n] < stars[n]))
            std::abort();
}

void scoreRows(FuzzedDataProvider& in, World& w) {
    const std::size_t levels = std::size_t(w.data->maxLevelCount());
    std::vector<std::int32_t> scores(levels, 0), stars(levels, 0);
    for (int i = 0; i < LEVELS; ++i) {
        scores[std::size_t(i)] = in.ConsumeBool() ? 0 : anyCount(in, 0, 5000);
        stars[std::size_t(i)] = anyCount(in, 0, 3);
    }
    const auto startScores = scores, startStars = stars;

    json rows = json::array();
    const int count = in.ConsumeIntegralInRange<int>(0, 40);
    for (int r = 0; r < count; ++r) {
        json s = json::object();
        switch (in.ConsumeIntegralInRange<int>(0, 5)) {
            case 0:
                break;  // no id
            case 1:
                s["objectId"] = anyValue(in, 0, 9);
                break;
            case 2:
                s["objectId"] = text(in, 12);
                break;
            default:
                s["objectId"] = "row" + std::to_string(r);
        }
        if (in.ConsumeIntegralInRange<int>(0, 7) != 0)
            s["num"] = anyValue(in, -2, LEVELS + 2);
        if (in.ConsumeIntegralInRange<int>(0, 7) != 0)
            s["score"] = anyValue(in, 0, 8000);
        if (in.ConsumeIntegralInRange<int>(0, 7) != 0)
            s["stars"] = anyValue(in, 0, 4);
        rows.push_back(in.ConsumeIntegralInRange<int>(0, 15) == 0 ? anyValue(in, 0, 3) : s);
    }
    json reply;
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
        case 0:
            reply = rows;  // not the shape of the reply
            break;
        case 1:
            reply = {{"results", anyValue(in, 0, 3)}};
            break;
        default:
            reply = {{"results", rows}};
    }

    const auto merged = CloudManager::mergeScores(reply, scores, stars);

    // Never below the local lists, at least every valid cloud row, nothing else moved.
    checkEveryLevelRaised(scores, stars, startScores, startStars, merged);
    // For each level: whether some row names it, and the best valid values the cloud holds.
    std::vector<char> named(levels, 0), unreachable(levels, 0);
    std::vector<std::int64_t> cloudScore(levels, -1), cloudStars(levels, -1);
    const bool listed =
        reply.is_object() && reply.contains("results") && reply["results"].is_array();
    if (listed)
        for (const auto& s : reply["results"]) {
            const auto num = wholeIn(s, "num", 0, std::int64_t(levels) - 1);
            if (!num)
                continue;
            const auto n = std::size_t(*num);
            named[n] = 1;
            if (!isObjectId(s.value("objectId", json())))
                unreachable[n] = 1;  // a row no update can name
            const auto score = wholeIn(s, "score", 0, CloudManager::MAX_SCORE);
            const auto star = wholeIn(s, "stars", 0, CloudManager::MAX_STARS);
            if (!score || !star)
                continue;
            if (scores[n] < *score || stars[n] < *star)
                std::abort();
            cloudScore[n] = std::max(cloudScore[n], *score);
            cloudStars[n] = std::max(cloudStars[n], *star);
        }
    // The uploads: in level order, only of played levels, new rows only for unnamed levels,
    // updates only of rows that name the level.
    std::int64_t last = -1;
    for (const auto& u : merged.uploads) {
        if (u.index <= last || std::size_t(u.index) >= levels || scores[std::size_t(u.index)] == 0)
            std::abort();
        last = u.index;
        const auto n = std::size_t(u.index);
        if (u.rowId.empty() ? named[n] != 0 : named[n] == 0)
            std::abort();
        if (!u.rowId.empty()) {
            bool found = false;
            for (const auto& s : reply["results"])
                found |= s.is_object() && s.value("objectId", json()) == u.rowId &&
                         wholeIn(s, "num", 0, std::int64_t(levels) - 1) == std::int64_t(n);
            if (!found)
                std::abort();
        }
        cloudScore[n] = scores[n];
        cloudStars[n] = stars[n];
    }
    checkEveryLevelHeld(scores, stars, unreachable, cloudScore, cloudStars);
    if (CloudManager::uploadRequests(merged.uploads, scores, stars).size() != merged.uploads.size())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    World& w = world();
    FuzzedDataProvider in(bytes, size);
    playerRow(in, w);
    scoreRows(in, w);
    return 0;
}
