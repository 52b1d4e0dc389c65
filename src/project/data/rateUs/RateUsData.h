#pragma once
// The rate-us prompt's saved state (save-store key "rateUsData"): the state of the prompt and
// the highest level done when the rate-us dialog last opened.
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

    // Both keys are mandatory: fails with the message of require when either is absent.
    // lastShowAtLevel is taken as an int; a state that is not text is read as its text.
    static std::shared_ptr<RateUsData> fromJSON(const nlohmann::json& map);
    nlohmann::json toJSON() const;
    // The stored map of a fresh record.
    static nlohmann::json freshObject() { return RateUsData().toJSON(); }
};

}  // namespace project::data::rateUs
