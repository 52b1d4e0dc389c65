/*
 * Finds a screen's asset folder by its name in a fixed table with entries for two screens.
 */
#include "project/preloader/ResourceMapper.h"

#include <map>
#include <stdexcept>

#include "project/preloader/ScreenNames.h"

namespace project::preloader {

ResourceMapper::ResourceMapper() {
    throw std::logic_error("Static class");
}

std::optional<std::string> ResourceMapper::getPathByClassRef(std::string_view screenName) {
    // std::less<> lets find() take the string_view directly, without building a std::string.
    static const std::map<std::string, std::string, std::less<>> paths = {
        {ScreenNames::LEVEL_PACK, LEVEL_MAP}, {ScreenNames::MAIN_MENU, MENU}};
    auto it = paths.find(screenName);
    if (it == paths.end())
        return std::nullopt;
    return it->second;
}

}  // namespace project::preloader
