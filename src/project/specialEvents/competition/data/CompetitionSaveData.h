#pragma once
// The competition's saved record (key "competitionData"): three parts, each kept as its stored
// map until the competition brings the typed parts (iteration configuration, event
// configuration, progress). A fresh part is an empty map, which the competition's readers take
// as their defaults.
#include <memory>

#include <nlohmann/json.hpp>

namespace project::specialEvents::competition::data {

class CompetitionSaveData {
public:
    nlohmann::json iterationConfig = nlohmann::json::object();
    nlohmann::json eventConfig = nlohmann::json::object();
    nlohmann::json progressData = nlohmann::json::object();

    // Each of the three parts that the map holds as a map; fresh parts for the others, and a
    // fresh record for anything that is not a map.
    static std::shared_ptr<CompetitionSaveData> fromObject(const nlohmann::json& map) {
        auto out = std::make_shared<CompetitionSaveData>();
        if (!map.is_object())
            return out;
        auto take = [&map](const char* key, nlohmann::json& part) {
            auto it = map.find(key);
            if (it != map.end() && it->is_object())
                part = *it;
        };
        take("iterationConfig", out->iterationConfig);
        take("eventConfig", out->eventConfig);
        take("progressData", out->progressData);
        return out;
    }
    nlohmann::json toObject() const {
        return {{"iterationConfig", iterationConfig},
                {"eventConfig", eventConfig},
                {"progressData", progressData}};
    }
};

}  // namespace project::specialEvents::competition::data
