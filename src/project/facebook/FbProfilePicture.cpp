#include "project/facebook/FbProfilePicture.h"

#include <algorithm>

namespace project::facebook {

std::int32_t FbProfilePicture::pictureLevel(std::int32_t maxDoneLevel,
                                            std::int32_t maxLevelCount) {
    const std::int32_t done = std::clamp(maxDoneLevel, 0, std::max(maxLevelCount, 1));
    return done >= maxLevelCount ? std::max(maxLevelCount, 1) : done + 1;
}

double FbProfilePicture::pictureScale(double width, double height) {
    const double longer = width > height ? width : height;
    return longer > 0 ? PICTURE_SIDE / longer : 1;
}

std::string FbProfilePicture::cellName(const std::string& utf8) {
    // Walk the characters, counting UTF-16 code units (two for characters beyond U+FFFF).
    std::size_t units = 0, cut = 0;
    bool cutSet = false;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        const std::size_t charUnits = len == 4 ? 2 : 1;
        if (!cutSet && units + charUnits > NAME_UNITS) {
            cut = i;
            cutSet = true;
        }
        units += charUnits;
        i += std::min(len, utf8.size() - i);
    }
    if (units <= NAME_UNITS)
        return utf8;
    return utf8.substr(0, cut) + "..";
}

double FbProfilePicture::stretchX(double x, double a, double d, double w) {
    return (a * (w - d) - x * w + 2 * a * x) / (2 * a - d);
}

FbProfilePicture::Point FbProfilePicture::mapPosition(Point layout, double stageWidth,
                                                      double unitsPerDesign) {
    const double k = unitsPerDesign;
    const double x = stretchX((layout.x - 100) * k, 400 * k, 2048 * k, stageWidth);
    return {x + 118 * k, (layout.y + 7680 - 80) * k};
}

}  // namespace project::facebook
