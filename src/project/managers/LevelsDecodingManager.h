#pragma once
// The level decoder: reads the level file and decodes single levels on demand.
//
// What stands here reads the level file packed with the application ("assets/levels.xml" in
// the application directory): each `level` element's num, version, treeStarTime (seconds) and
// matrix (one bracketed row per line). The newer downloaded copy and the development server's
// lists arrive with the board subsystem.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "project/data/LevelData.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace project::managers {

class LevelsDecodingManager {
public:
    static constexpr const char* PACKED_FILE = "assets/levels.xml";

    LevelsDecodingManager();
    ~LevelsDecodingManager();
    // Loads the level data (the newer cached file when it holds the last level, else the packed
    // one); nothing when already loaded and no newer file waits.
    void createLevelDataFromXML();
    // Holds the given level file text instead of the packed file (tools and tests).
    bool loadFromText(std::string_view xml);
    // The decoded authored level of that number; the same object on every ask. Null when the
    // level is not known.
    std::shared_ptr<data::LevelData> decodeSingleLevelFromXML(std::int32_t levelNum);
    bool isLoaded() const { return _loaded; }
    std::size_t levelCount() const;

    // One `matrix` attribute value as rows of codes (a piece that is not a number becomes 0).
    static std::vector<std::vector<std::string>> parseMatrix(std::string_view matrix);

private:
    std::optional<std::size_t> findPosition(std::int32_t num) const;

    bool _loaded = false;
    std::unique_ptr<pugi::xml_document> _doc;
    std::vector<pugi::xml_node> _levels;
    std::map<std::int32_t, std::shared_ptr<data::LevelData>> _decoded;
};

}  // namespace project::managers
