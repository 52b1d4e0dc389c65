#pragma once
// The competition's configuration manager, as far as the remote configuration reaches it: the
// holder of the "competition_config" section. The configuration itself arrives with the
// competition.
#include <nlohmann/json.hpp>

namespace project::specialEvents::competition::config {

class CompConfigManager {
public:
    // The last "competition_config" value of a reply that had the key (null included).
    static inline nlohmann::json ExternalSettings = nullptr;
};

}  // namespace project::specialEvents::competition::config
