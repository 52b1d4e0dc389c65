#pragma once
// Which asset folder each screen loads: "levelPack" the level map's, "mainMenu" the menu's;
// the other screens have none.
#include <optional>
#include <string>
#include <string_view>

namespace project::preloader {

class ResourceMapper {
public:
    // A static class: constructing it fails with "Static class".
    ResourceMapper();

    static constexpr const char* LEVEL_MAP = "/levelMap";
    static constexpr const char* MENU = "/menu";

    // The folder path ("/levelMap", "/menu"), or nothing for a screen without a folder.
    static std::optional<std::string> getPathByClassRef(std::string_view screenName);
};

}  // namespace project::preloader
