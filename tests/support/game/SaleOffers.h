#pragma once
// Puts remote sale offers into the publisher utility's record, so that its offer rules find them
// active at the device clock's present time (tests of the screens that open offers).
#include <cstdint>

#include <nlohmann/json.hpp>

#include "DIZeroroRezor.h"
#include "platform/core/Clock.h"
#include "platform/store/Record.h"
#include "support/game/PublisherRecord.h"

namespace support::game {

inline std::shared_ptr<platform::store::Record> publisherRecord() {
    auto r = DIZeroroRezor::saveRecord();
    return r ? r : openPublisherRecord();
}

// A deal that began a minute ago and ends minutesLeft from now; fields add "product", "text",
// "level", "allusers" ... (they may also replace "start" and "end").
inline void putDealOffer(nlohmann::json fields, double minutesLeft = 60) {
    auto r = publisherRecord();
    const std::int64_t now = platform::core::Clock::device().nowMs();
    nlohmann::json deal = {{"start", now - 60'000},
                           {"end", now + static_cast<std::int64_t>(minutesLeft * 60'000)},
                           {"allusers", true}};
    deal.update(fields);
    r->set("iapsaledata", deal);
}

// A push-sale offer whose cycle starts now and lasts minutesLeft (one cycle only, unless fields
// give "repeat").
inline void putPushSaleOffer(nlohmann::json fields, double minutesLeft = 60) {
    auto r = publisherRecord();
    const double now = static_cast<double>(platform::core::Clock::device().nowMs());
    const double first = r->value("firstlaunchtime", 0.0);
    nlohmann::json offer = {{"start", (now - first) / 86'400'000.0},
                            {"duration", minutesLeft / (24.0 * 60)}};
    offer.update(fields);
    r->set("iappushdata", nlohmann::json::array({offer}));
}

inline void clearDealOffer() {
    if (auto r = DIZeroroRezor::saveRecord())
        r->set("iapsaledata", nullptr);
}

inline void clearPushSaleOffer() {
    if (auto r = DIZeroroRezor::saveRecord())
        r->set("iappushdata", nullptr);
}

inline void clearOffers() {
    if (auto r = DIZeroroRezor::saveRecord()) {
        r->set("iapsaledata", nullptr);
        r->set("iappushdata", nullptr);
    }
}

}  // namespace support::game
