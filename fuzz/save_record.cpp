// A stored save record (as JSON text, stored through the device's value encoding) read at a
// launch, written back and read again by a second launch: start-up never fails, and what the
// first launch read (its level, its stars, the booster gifts still owed) survives the second.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/BoundedJson.h"
#include "platform/core/Clock.h"
#include "platform/net/HttpClient.h"
#include "project/app/Application.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/dialog/bonusAnimator/PendingGrants.h"
#include "support/net/FakeHttpClient.h"
#include "support/store/MemoryStore.h"

namespace {

std::shared_ptr<project::data::AppData> launch(
    const std::shared_ptr<support::store::MemoryStore>& store) {
    project::app::Application::resetInstance();
    auto data = std::make_shared<project::data::AppData>(store);
    project::app::Application::instance().data = data;
    data->initialize();
    return data;
}

// What a launch reads as owed, by source: the stored record's own names and the two the game
// writes. Owed counts stay within the record's limits whatever was stored.
using Owed = std::vector<std::pair<std::string, std::vector<std::int32_t>>>;

Owed owedOf(const project::data::AppData& data, const nlohmann::json& stored) {
    using project::dialog::bonusAnimator::PendingGrants;
    std::vector<std::string> sources = {"santaQuest", "levelUp"};
    if (const auto it = stored.find("pendingGrants"); it != stored.end() && it->is_object()) {
        for (const auto& [name, value] : it->items()) {
            (void)value;
            if (sources.size() < 2 + 2 * PendingGrants::MAX_SOURCES)
                sources.push_back(name);
        }
    }
    Owed owed;
    for (const auto& source : sources) {
        std::vector<std::int32_t> counts;
        for (const auto& gift : PendingGrants::owed(data, source)) {
            if (gift.count <= 0 || gift.count > PendingGrants::MAX_COUNT)
                std::abort();
            counts.push_back(gift.count);
        }
        if (!counts.empty() && !PendingGrants::has(data, source))
            std::abort();  // owed without a started gift
        owed.emplace_back(source, std::move(counts));
    }
    return owed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using project::data::AppData;
    static const bool ready = [] {
        orrinFramework::util::DeviceAdapt::setScaleFactor(4);
        platform::core::Clock::setDevice(std::make_shared<platform::core::ManualClock>());
        return true;
    }();
    (void)ready;
    std::string error;
    auto record = platform::core::BoundedJson::parse(
        std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!record || !record->is_object())
        return 0;
    project::cloud::ParseDB::resetInstance();
    platform::net::HttpClient::setDevice(support::net::FakeHttpClient::create());
    auto store = support::store::MemoryStore::create();
    try {
        store->putStored(AppData::RECORD_NAME, *record);
    } catch (const std::invalid_argument&) {
        return 0;  // nothing the device could have stored
    }
    auto first = launch(store);
    const auto level = first->maxDoneLevel();
    const auto stars = first->getTotalStarCount();
    const auto owed = owedOf(*first, *record);
    first->write();
    auto second = launch(store);
    if (second->maxDoneLevel() != level || second->getTotalStarCount() != stars)
        std::abort();
    // A gift owed at one launch is owed, no more and no less, at the next.
    if (owedOf(*second, *record) != owed)
        std::abort();
    project::app::Application::resetInstance();
    project::cloud::ParseDB::resetInstance();
    platform::net::HttpClient::setDevice(nullptr);
    return 0;
}
