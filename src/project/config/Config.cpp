/*
 * Supplies the app's configuration record and the lists it is built from. build() assembles the
 * record from the constants, the purchase ids and the notification lists; it runs when a
 * RecordSlot is created, and CONFIG() hands out the record of the context's slot until a reset
 * drops it. The lists are function statics, so a reset does not rebuild them.
 */
#include "project/config/Config.h"
#include "platform/core/ServiceContext.h"

namespace project::config {

namespace {

// An ordered_json keeps its keys in the order of assignment, so moving these lines changes the key
// order of the record. Calling CONFIG() from here would ask for the slot while it is still being
// built.
nlohmann::ordered_json build() {
    nlohmann::ordered_json c;
    c["gameid"] = Config::GAME_ID;
    c["googleid"] = Config::GOOGLE_ID;
    c["version"] = Config::VERSION;
    // Identifiers of the ad network, the push service and the ad mediation. They are public
    // identifiers of the app (not secrets); the desktop stand-ins of those services ignore them.
    c["admobid"] = "ca-app-pub-0000000000000000~0000000000";
    c["pushsenderid"] = "000000000000";
    c["adsProviderAppKey"] = "000000000";
    c["iapids"] = Config::iapIds();
    nlohmann::ordered_json n;
    n["autoregister"] = true;
    n["title"] = "Come back!";
    n["days"] = Config::notificationDays();
    n["texts"] = Config::notificationTexts();
    c["notifications"] = n;
    return c;
}

struct RecordSlot {
    nlohmann::ordered_json record = build();
};

// The record is built anew with every other service, or alone by
// ServiceContext::reset<Config>().
[[maybe_unused]] const bool registered = platform::core::ServiceContext::atReset<Config>(
    [] { platform::core::ServiceContext::current().drop<RecordSlot>(); });

}  // namespace

// The reference leads into the slot, so writes through it are seen by later callers and are lost
// on a reset.
nlohmann::ordered_json& Config::CONFIG() {
    return platform::core::ServiceContext::current().get<RecordSlot>().record;
}

const std::vector<std::string>& Config::iapIds() {
    static const std::vector<std::string> ids = {
        "gfl_bomb1",         "gfl_bomb2",      "gfl_bomb3",      "gfl_bomb3_sale",
        "gfl_crossbomb1",    "gfl_crossbomb2", "gfl_crossbomb3", "gfl_crossbomb3_sale",
        "gfl_colorbomb1",    "gfl_colorbomb2", "gfl_colorbomb3", "gfl_colorbomb3_sale",
        "gfl_hammer1",       "gfl_hammer2",    "gfl_hammer3",    "gfl_hammer3_sale",
        "gfl_time1",         "gfl_time2",      "gfl_time3",      "gfl_time3_sale",
        "gfl_superproposal", "gfl_starter",    "gfl_awesome",    "gfl_ultimate",
        "gfl_golden_pot",    "gfl_remove_ads"};
    return ids;
}

const std::vector<std::string>& Config::notificationTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t = {
            "Play today to get your daily bonus!",
            "Come play another level, it feels like opening a Christmas present!",
            "Exciting levels are waiting for you in Glimmerfall 2!",
            "It's been a while, feel like matching some Christmas presents?",
            "Santa is missing you! Come play Glimmerfall!"};
        // Repeats entries 1 to 4 but not the daily bonus text at 0, giving 5 + 4 = 9 texts, as
        // many as notificationDays() has days.
        for (int i = 1; i <= 4; ++i)
            t.push_back(t[static_cast<std::size_t>(i)]);
        return t;
    }();
    return texts;
}

const std::vector<int>& Config::notificationDays() {
    static const std::vector<int> days = {1, 2, 4, 7, 10, 14, 18, 23, 28};
    return days;
}

}  // namespace project::config
