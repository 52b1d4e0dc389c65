#pragma once
// One entry of the gift quest's "freeGift" list: a booster name and a count.
#include <cstdint>
#include <string>

namespace project::specialEvents::xmasGift::config {

struct EventGiftData {
    std::string name;
    std::int32_t count = 0;
};

}  // namespace project::specialEvents::xmasGift::config
