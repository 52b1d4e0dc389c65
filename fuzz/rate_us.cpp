// The rate-us prompt's stored record (the value of "rateUsData" in the save record, as JSON
// text, stored through the device's value encoding) read at a launch by the rate-us manager,
// then a tour of the prompt: the levels done climb (to the largest level a record can hold), the
// dialog opens, each answer of the rating card arrives. The manager never fails on a stored
// record; after every step the record it saved reads back as the state it holds; a second launch
// over the flushed store reads the state and the level the first one left.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Main.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/BoundedJson.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/PhoneServices.h"
#include "platform/net/HttpClient.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/data/rateUs/RateUsData.h"
#include "project/managers/rateUs/RateUsManager.h"
#include "support/device/FakePhoneServices.h"
#include "support/net/FakeHttpClient.h"
#include "support/store/MemoryStore.h"

namespace {

using project::data::AppData;
using project::managers::rateUs::RateUsManager;
using Outcome = RateUsManager::Outcome;

std::shared_ptr<AppData> launch(const std::shared_ptr<support::store::MemoryStore>& store) {
    project::app::Application::resetInstance();
    auto data = std::make_shared<AppData>(store);
    project::app::Application::instance().data = data;
    data->initialize();
    return data;
}

// What the manager saved reads back as what it holds.
void checkSaved(const AppData& data, RateUsManager& manager) {
    const auto saved = project::data::rateUs::RateUsData::fromJSON(data.rateUsData);
    if (saved->state != manager.state() || saved->lastShowAtLevel != manager.lastShowAtLevel())
        std::abort();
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
    platform::core::Clock::setDevice(std::make_shared<platform::core::ManualClock>());
    platform::net::HttpClient::setDevice(support::net::FakeHttpClient::create());
    auto rating = std::make_shared<support::device::FakeRatingDialog>();
    // The card's support follows the record's size, so both starts are reached.
    rating->supported = size % 2 == 0;
    platform::device::PhoneServices::setRating(rating);
    Main::REMOTE_CONFIG = nullptr;

    auto store = support::store::MemoryStore::create();
    try {
        store->putStored(AppData::RECORD_NAME, nlohmann::json{{"rateUsData", *record}});
    } catch (const std::invalid_argument&) {
        return 0;  // nothing the device could have stored
    }
    auto data = launch(store);
    auto manager = std::make_shared<RateUsManager>();
    checkSaved(*data, *manager);

    for (const std::int32_t done : {0, 25, 44, 45, 1000, INT_MAX}) {
        data->setMaxDoneLevel(done);
        manager->canShowRateDialog();
        checkSaved(*data, *manager);
        if (done == 45) {
            manager->dialogShowed();
            checkSaved(*data, *manager);
        }
    }
    for (const Outcome outcome :
         {Outcome::Dismissed, Outcome::Later, Outcome::Declined, Outcome::Rated}) {
        manager->changeState(RateUsManager::NATIVE_SHOW);
        manager->onNativeOutcome(outcome);
        checkSaved(*data, *manager);
    }
    const std::string state = manager->state();
    const std::int32_t level = manager->lastShowAtLevel();
    data->write();
    manager->destroy();

    auto again = launch(store);
    auto second = std::make_shared<RateUsManager>();
    // Only the start's adjustment to the device moves a state read back.
    const std::string expected = !rating->supported ? RateUsManager::RATE_NOT_SUPPORT
                                 : state == RateUsManager::INIT_STATE ||
                                         state == RateUsManager::NATIVE_SHOW
                                     ? RateUsManager::DIALOG_NOT_SHOWED
                                     : state;
    if (second->state() != expected || second->lastShowAtLevel() != level)
        std::abort();
    second->destroy();
    platform::core::ServiceContext::resetForTests();
    return 0;
}
