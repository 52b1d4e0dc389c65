// The play statistics' stored days (the value of "statisticData" in the save record, as JSON
// text, stored through the device's value encoding) read at a launch by the statistics manager,
// then six days of play, each a day later on the device clock: wins and losses of both kinds
// counted, the averages the level-up event reads asked for every limit. Nothing fails; the days
// held never exceed the days kept once a day is counted; an average lies within the totals it
// is taken from; a second launch, from the bytes the device would keep of the record the first
// one holds at the end, reads the days the first one left.
//
// Speed: a flush keeps nothing and the record is encoded once, when the second launch starts
// (encoding or copying the whole record, with its two lists of 4297 levels, at each of the two
// dozen flushes an input makes was half the program's time). Every write of the days flushes,
// so the record at the end is the one last flushed (no change after the last flush showed in
// 91 000 inputs).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/BoundedJson.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"
#include "platform/net/HttpClient.h"
#include "platform/store/RecordError.h"
#include "platform/store/Store.h"
#include "platform/store/ValueCodec.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/managers/statistic/StatisticManager.h"
#include "support/net/FakeHttpClient.h"

namespace {

using project::data::AppData;
using project::managers::statistic::StatisticManager;
using project::managers::statistic::data::OneDayData;

constexpr std::int64_t DAY_MS = 24LL * 3600 * 1000;
// 2026-01-05, midday UTC.
constexpr std::int64_t START_MS = 1767614400000LL;

using platform::store::ValueCodec;

// The device's store at a launch: what a launch reads is the encoded bytes of the record, decoded
// as at a restart; a flush is taken as written.
class LaunchStore final : public platform::store::Store {
public:
    explicit LaunchStore(std::string bytes) : _bytes(std::move(bytes)) {}

    platform::store::FlushResult save(const std::string&, const nlohmann::json&) override {
        return platform::store::FlushResult::success();
    }

protected:
    std::optional<nlohmann::json> load(const std::string& name) override {
        if (name != AppData::RECORD_NAME)
            return std::nullopt;
        try {
            return ValueCodec::decode(_bytes);
        } catch (const platform::store::RecordError& e) {
            throw platform::store::RecordError("record '" + name +
                                               "' does not decode: " + e.what());
        }
    }

private:
    std::string _bytes;
};

std::shared_ptr<AppData> launch(const std::shared_ptr<LaunchStore>& store) {
    project::app::Application::resetInstance();
    auto data = std::make_shared<AppData>(store);
    project::app::Application::instance().data = data;
    data->initialize();
    return data;
}

// Every average within the smallest and largest total win count of the days held.
void checkAverages(StatisticManager& manager) {
    const auto& days = manager.pastDaysData();
    double low = 0, high = 0;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const double wins = static_cast<double>(days[i].totalWinCount());
        low = i == 0 ? wins : std::min(low, wins);
        high = i == 0 ? wins : std::max(high, wins);
    }
    for (const bool today : {false, true}) {
        if (manager.getSavedDaysCount(today) < 0 ||
            manager.getSavedDaysCount(true) != static_cast<int>(days.size()))
            std::abort();
        for (const int limit : {INT_MIN, -1, 0, 1, 3, 4, 100, INT_MAX}) {
            const double average = manager.getAveragePassedLevelsCount(today, limit);
            if (!std::isfinite(average))
                std::abort();
            if (average != 0 && (average < std::floor(low) || average > std::ceil(high) + 1))
                std::abort();
        }
    }
}

bool sameDays(const std::vector<OneDayData>& a, const std::vector<OneDayData>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].date != b[i].date || a[i].winCount != b[i].winCount ||
            a[i].looseCount != b[i].looseCount || a[i].winCountEvents != b[i].winCountEvents ||
            a[i].looseCountEvents != b[i].looseCountEvents)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string error;
    auto record = platform::core::BoundedJson::parse(
        std::string_view(reinterpret_cast<const char*>(bytes), size), error);
    if (!record)
        return 0;
    platform::core::ServiceContext::resetForTests();
    orrinFramework::util::DeviceAdapt::setScaleFactor(4);
    auto clock = std::make_shared<platform::core::ManualClock>();
    clock->setNowMs(START_MS);
    platform::core::Clock::setDevice(clock);
    platform::net::HttpClient::setDevice(support::net::FakeHttpClient::create());

    std::shared_ptr<LaunchStore> store;
    try {
        store = std::make_shared<LaunchStore>(
            ValueCodec::encode(nlohmann::json{{"statisticData", *record}}));
    } catch (const std::invalid_argument&) {
        return 0;  // nothing the device could have stored
    }
    auto data = launch(store);
    auto manager = std::make_shared<StatisticManager>();
    checkAverages(*manager);

    for (int day = 0; day < 6; ++day) {
        if (day > 0)
            clock->setNowMs(START_MS + day * DAY_MS);
        for (int i = 0; i <= day; ++i)
            manager->onCommonLevelWon();
        manager->onCommonLevelFail();
        if (day % 2 == 0) {
            manager->onEventLevelWon();
            manager->onEventLevelFail();
        }
        if (manager->pastDaysData().size() > StatisticManager::DAYS_TO_STORE)
            std::abort();
        checkAverages(*manager);
    }
    const std::vector<OneDayData> days = manager->pastDaysData();
    manager->destroy();

    // A restart: a new store over the bytes the device keeps. The game made the record itself,
    // so the device must be able to store it (or every flush would fail from now on).
    std::shared_ptr<LaunchStore> restarted;
    try {
        restarted = std::make_shared<LaunchStore>(ValueCodec::encode(data->sharedObject->values()));
    } catch (const std::exception&) {
        std::abort();
    }
    launch(restarted);
    auto second = std::make_shared<StatisticManager>();
    if (!sameDays(second->pastDaysData(), days))
        std::abort();
    second->destroy();
    platform::core::ServiceContext::resetForTests();
    return 0;
}
