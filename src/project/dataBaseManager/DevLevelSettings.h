#pragma once
// A designer's access to the development level server: devLevels.json in the data folder, the
// form `backend/peer devlevels-client PERSON` prints:
//
//     { "gameId": "123456789012", "token": "<the designer's token>", "check": "Ab3" }
//
// "check" (the bulk download's access value) only for the production designer. The file is
// outside input: at most MAX_FILE_BYTES, a JSON object; the game id 12 decimal digits, the token
// TOKEN_MIN to TOKEN_MAX visible ASCII characters, the check 3 letters or digits. A value in any
// other form is refused with the reason, which names the key and never the value: tokens and
// the check are never logged.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "project/managers/LevelsDecodingManager.h"

namespace project::dataBaseManager {

class DevLevelSettings {
public:
    static constexpr const char* FILE_NAME = "devLevels.json";
    static constexpr std::size_t MAX_FILE_BYTES = 4096;
    static constexpr std::size_t GAME_ID_DIGITS = 12;
    static constexpr std::size_t TOKEN_MIN = 16;
    static constexpr std::size_t TOKEN_MAX = 256;
    static constexpr std::size_t CHECK_LENGTH = 3;

    std::string gameId;
    std::string token;
    // Empty for every designer but production.
    std::string check;

    managers::DevServerAccess access() const { return {gameId, token}; }

    // The settings of a file's text, or nothing with the reason in `error`.
    static std::optional<DevLevelSettings> parse(std::string_view text,
                                                 std::string* error = nullptr);
    // The settings of <folder>/devLevels.json, or nothing with the reason in `error`.
    static std::optional<DevLevelSettings> load(const std::filesystem::path& folder,
                                                std::string* error = nullptr);
};

}  // namespace project::dataBaseManager
