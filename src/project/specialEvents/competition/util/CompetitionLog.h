#pragma once
// The competition's analytics: the economy row of a prize, the iteration ids for logs and the
// level modes of a competition level.
#include <cstdint>

#include <nlohmann/json.hpp>

namespace project::specialEvents::competition::util {

class CompetitionLog {
public:
    // Only static operations.
    CompetitionLog();

    static constexpr std::int32_t ITEM_TYPE_OFFSET = 31;
    // The developer's switch for the competition's developer log lines (which show nothing).
    static inline bool logToDev = false;

    // Adds the last played level and hands the row to the cloud manager's economy log.
    static void logEconomy(nlohmann::json data);
    // The economy row of a prize chest (0 gold .. 3 copper).
    static nlohmann::json prizeEconomyRow(std::int32_t chestType);
    // The current iteration's id, or -1.
    static std::int32_t eventID();
    // The current iteration's id, else the previous one's (the joined one's while the cloud's
    // rows of the ended iteration are not known), else -1.
    static std::int32_t lastEventID();
    // 32 for a gift-quest level (mode 2), 31 for any other.
    static std::int32_t convertLevelMode(std::int32_t mode);
    // Sends nothing.
    static void logDialogShowing(const char* dialogId,
                                 const char* dialogType = "Competition_event");
};

}  // namespace project::specialEvents::competition::util
