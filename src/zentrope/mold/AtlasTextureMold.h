#pragma once
// One image symbol: its name (also its region's name in the loaded atlas), its rectangle in the
// atlas picture and its pivot.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace zentrope::mold {

class AtlasTextureMold {
public:
    std::string symbol;
    platform::display::Rectangle bounds;  // "rect": x, y, width, height in atlas pixels
    platform::display::Point origin;      // the pivot in atlas pixels
    std::uint32_t tint_color = 0;         // kept with the record; building does not apply it

    static AtlasTextureMold fromJSON(const nlohmann::json& o);
    nlohmann::json toJSON() const;
};

}  // namespace zentrope::mold
