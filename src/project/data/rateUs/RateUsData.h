#pragma once
// The rate-us prompt's saved state. The save store keeps the stored map as it comes (key
// "rateUsData"); the rate-us manager reads it with fromJSON.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace project::data::rateUs {

class RateUsData {
public:
    static constexpr const char* INIT_STATE = "initState";

    std::string state = INIT_STATE;
    std::int32_t lastShowAtLevel = 0;

    // Both keys are required: null when either is missing or of the wrong kind.
    static std::shared_ptr<RateUsData> fromJSON(const nlohmann::json& map);
    nlohmann::json toJSON() const;
    // The stored map of a fresh record.
    static nlohmann::json freshObject() { return RateUsData().toJSON(); }
};

}  // namespace project::data::rateUs
