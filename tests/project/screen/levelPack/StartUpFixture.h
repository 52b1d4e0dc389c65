#pragma once
// The level map's start-up: the map fixture with the managers its start-up decisions ask (cloud,
// events, rate-us), a manual device clock in a chosen time zone, a recording HTTP client for the
// cloud rows, and helpers that name the dialogs the map opens and close them one by one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DIZeroroRezor.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"
#include "platform/core/TimeZone.h"
#include "platform/net/HttpClient.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/ParseDB.h"
#include "project/dialog/smartDailyBonus/SmartDailyBonusDialog.h"
#include "project/managers/rateUs/RateUsManager.h"
#include "project/screen/levelPack/LevelPackFixture.h"
#include "project/screen/levelPack/StartUpDialogs.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/pot/PotManager.h"
#include "project/util/MobileUtilsHelper.h"
#include "support/common/ZoneGuard.h"
#include "support/game/PromoPictures.h"
#include "support/game/SaleOffers.h"
#include "support/game/ToldRateUsManager.h"
#include "support/net/FakeHttpClient.h"

namespace startup_test {

using Kind = project::screen::levelPack::StartUpDialogs::Kind;

// The process's time zone for one test (a POSIX rule needs no zone files).
using support::common::ZoneGuard;

// The instant of a local wall-clock time in the current zone (month 1-based).
inline std::int64_t localMs(int y, int mo, int d, int h = 0, int mi = 0) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm)) * 1000;
}

class StartUpFixture : public levelpack_test::LevelPackFixture {
protected:
    void SetUp() override {
        LevelPackFixture::SetUp();
        platform::core::ServiceContext::reset<project::screen::levelPack::StartUpDialogs>();
        auto& a = app();
        a.eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
        a.eventsManager->init();
        rateUs = std::make_shared<support::game::ToldRateUsManager>();
        a.rateUsManager = rateUs;
        a.cloudManager = std::make_shared<project::cloud::CloudManager>();
        http = support::net::FakeHttpClient::create();
        http->respond(platform::net::Method::Post, "",
                      support::net::FakeHttpClient::ok(R"({"objectId":"x1"})", 201));
        http->respond(platform::net::Method::Put, "", support::net::FakeHttpClient::ok("{}"));
        platform::net::HttpClient::setDevice(http);
        clock = std::make_shared<platform::core::ManualClock>(localMs(2026, 6, 10, 12));
        platform::core::Clock::setDevice(clock);
        resetStatics();
    }
    void TearDown() override {
        LevelPackFixture::TearDown();
        resetStatics();
        platform::core::ServiceContext::reset<project::screen::levelPack::StartUpDialogs>();
        platform::core::ServiceContext::resetForTests();
        platform::core::TimeZone::setFixed(std::nullopt);
    }
    static void resetStatics() {
        support::game::clearOffers();
        support::game::clearPromo();
        project::util::MobileUtilsHelper::isUpdateForced = false;
        project::util::MobileUtilsHelper::newVersionNum = 0;
    }

    // The player's cloud data as received: the last bonus on the local midnight of that day.
    void bonusGiven(std::int64_t dayMs, int index, bool received = true) {
        const auto day = project::cloud::CloudManager::localDayOf(dayMs);
        app().data->lastSmartDailyBonusTimestamp =
            double(project::cloud::CloudManager::localMidnightMs(day.year, day.month, day.day));
        app().data->smartDailyBonusIndex = index;
        app().cloudManager->wasPlayerDataReceivedAtLeastOnce = received;
    }

    // What the open dialogs are, oldest first: a start-up kind's name, "SmartDailyBonusDialog",
    // or "other".
    std::vector<std::string> openKinds() const {
        std::vector<std::string> names;
        const auto& kinds = project::screen::levelPack::StartUpDialogs::current();
        for (const auto& d : map->dialogs) {
            if (const auto k = kinds.kindOf(*d))
                names.emplace_back(project::screen::levelPack::StartUpDialogs::kindName(*k));
            else if (dynamic_cast<project::dialog::smartDailyBonus::SmartDailyBonusDialog*>(
                         d.get()))
                names.emplace_back("SmartDailyBonusDialog");
            else
                names.emplace_back("other");
        }
        return names;
    }
    // Closes the newest dialog after its slide-in and lets it leave.
    void closeNewest() {
        ASSERT_FALSE(map->dialogs.empty());
        auto d = map->dialogs.back();
        seconds(0.6);
        d->onClose();
        if (d->isResponsive()) {
            // A window without a way out (the forced update) goes as when the player leaves.
            d->removeEvent->dispatch();
            project::dialog::Dialog::onAnyDialogRemovedEvent->dispatch(d);
        }
        seconds(0.8);
    }
    // The names of the dialogs in the order the queue opens them, closing each in turn (a
    // dialog that holds its removal after its exit is named once).
    std::vector<std::string> openOrder(int limit = 20) {
        std::vector<std::string> order;
        frame();
        const project::dialog::Dialog* last = nullptr;
        while (!map->dialogs.empty() && limit-- > 0) {
            if (map->dialogs.back().get() != last)
                order.push_back(openKinds().back());
            last = map->dialogs.back().get();
            closeNewest();
        }
        return order;
    }

    // The JSON bodies of the requests of that method to that class.
    std::vector<nlohmann::json> sentTo(platform::net::Method method,
                                       const std::string& className) const {
        std::vector<nlohmann::json> bodies;
        for (const auto& s : http->sent()) {
            if (s.request.method != method)
                continue;
            if (s.request.url.find("classes/" + className) == std::string::npos)
                continue;
            bodies.push_back(
                nlohmann::json::parse(s.request.body.value_or("null"), nullptr, false));
        }
        return bodies;
    }

    std::shared_ptr<support::net::FakeHttpClient> http;
    std::shared_ptr<support::game::ToldRateUsManager> rateUs;
    std::shared_ptr<platform::core::ManualClock> clock;
};

}  // namespace startup_test
