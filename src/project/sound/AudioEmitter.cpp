/*
 * Keeps what follows the last '.' or ':', or the whole name if neither occurs.
 */
#include "project/sound/AudioEmitter.h"

namespace project::sound {

std::string AudioEmitter::getClassName(std::string_view asset) {
    const auto cut = asset.find_last_of(".:");
    if (cut == std::string_view::npos)
        return std::string(asset);
    return std::string(asset.substr(cut + 1));
}

}  // namespace project::sound
