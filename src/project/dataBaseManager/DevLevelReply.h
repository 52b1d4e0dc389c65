#pragma once
// The replies of the development level server, read with pugixml. Every reply is outside input
// and is held to limits: a reply to a save or a removal at most MAX_REPLY_BYTES, its message cut
// to MAX_MESSAGE_BYTES (at a character boundary); the bulk download at most MAX_DOWNLOAD_BYTES
// and MAX_DOWNLOAD_LEVELS levels, each level checked as the level decoder would take it before
// it is sent back.
//
// Sections: 1. one reply  2. the bulk download and its levels
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace project::dataBaseManager {

// A stored level of the bulk download, ready to be saved again: its ids and the element's XML
// text (its version attribute taken off).
struct StoredLevel {
    std::int32_t levelId = 0;
    std::int32_t num = 0;
    std::int32_t treeStarTime = 0;
    std::string xml;
};

class DevLevelReply {
public:
    static constexpr std::size_t MAX_REPLY_BYTES = 64 * 1024;
    static constexpr std::size_t MAX_MESSAGE_BYTES = 200;
    static constexpr std::size_t MAX_DOWNLOAD_BYTES = 16u << 20;
    static constexpr std::size_t MAX_DOWNLOAD_LEVELS = 20000;
    // What the server takes: level numbers, three-star seconds, level ids.
    static constexpr std::int32_t MAX_LEVEL_NUM = 100000;
    static constexpr std::int32_t MAX_SECONDS = 900;

    // 1. One reply -----------------------------------------------------------------------------
    // The root's attributes (its name is not read).
    std::string status;
    std::string msg;
    std::optional<std::int32_t> levelId;
    std::int32_t count = 0;

    bool isError() const { return status == "error"; }

    // The reply of a body, or nothing with the reason in `error` (too large, not XML, no root).
    static std::optional<DevLevelReply> parse(std::string_view body, std::string* error = nullptr);

    // 2. The bulk download ---------------------------------------------------------------------
    struct Download {
        std::vector<StoredLevel> levels;
        // One line per level left out, naming its position and the rule it broke.
        std::vector<std::string> skipped;
    };
    // The root's `level` children in order, after every `version="1" ` of the text is removed;
    // nothing with the reason when the body is too large or not XML.
    static std::optional<Download> parseDownload(std::string_view body,
                                                 std::string* error = nullptr);
};

}  // namespace project::dataBaseManager
