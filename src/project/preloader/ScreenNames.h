#pragma once
// The five screen names. Each screen takes one as its display-object name, and the resource
// loader keys on it.
namespace project::preloader {

class ScreenNames {
public:
    ScreenNames() = delete;
    static constexpr const char* LEVELS = "levels";
    static constexpr const char* LEVEL_EDITOR = "levelEditor";
    static constexpr const char* LEVEL_PACK = "levelPack";
    static constexpr const char* LEVEL_SCREEN = "levelScreen";
    static constexpr const char* MAIN_MENU = "mainMenu";
};

}  // namespace project::preloader
