/*
 * Fills the scale factor into asset paths by plain text replacement.
 */
#include "project/preloader/AssetPath.h"

namespace project::preloader {

std::string AssetPath::forFactor(std::string_view path, int scaleFactor) {
    std::string out(path);
    const std::string factor = std::to_string(scaleFactor);
    // The search resumes behind the inserted digits; "assets/{0}x" with 2 gives "assets/2x".
    for (auto at = out.find("{0}"); at != std::string::npos;
         at = out.find("{0}", at + factor.size()))
        out.replace(at, 3, factor);
    return out;
}

}  // namespace project::preloader
