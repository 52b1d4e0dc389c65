#pragma once
// The level reshuffler, a developer tool: makes new levels for the level file out of existing
// ones. Levels 101 to 708 of the packed level file are taken in a random order, numbered anew
// from 709 on, and the first 301 of them are written in the packed file's form to
// dev/levels-reshuffled.xml in the data folder. Only the developer build's --reshuffle-levels
// runs it; a normal run only makes the object.
//
// Sections: 1. constants  2. the whole run  3. its steps (public for tests)
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "project/abstract/Controller.h"
#include "project/data/LevelData.h"

namespace project::managers {

class LockalLevelsManager : public abstract::Controller {
public:
    // 1. Constants -------------------------------------------------------------------------------
    // The drawn numbers; the level taken for n is n + 1.
    static constexpr std::int32_t FIRST_DRAWN = 100;
    static constexpr std::int32_t LAST_DRAWN = 707;
    static constexpr std::int32_t FIRST_NEW_NUMBER = 709;
    static constexpr std::size_t WRITTEN_LEVELS = 301;
    static constexpr const char* OUTPUT_FILE = "dev/levels-reshuffled.xml";
    static constexpr const char* HEADER = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n";
    static constexpr const char* FOOTER = "</data>";

    // 2. The whole run ---------------------------------------------------------------------------
    // The developer build's --reshuffle-levels: the application runs it once it has made the
    // object at start-up.
    static inline bool runAtStart = false;
    // Reads the packed level file, draws the order, renumbers and writes the output file. False,
    // with the reason logged, when the level file cannot be read or the output not written.
    bool loadLevelsFromLockal();
    // Where the run reads and writes; by default the packed file beside the application and the
    // save store's data folder.
    std::filesystem::path levelFile() const;
    std::filesystem::path outputFile() const;
    void setLevelFile(std::filesystem::path file) { _levelFile = std::move(file); }
    void setDataFolder(std::filesystem::path folder) { _dataFolder = std::move(folder); }

    // 3. Its steps -------------------------------------------------------------------------------
    using Levels = std::map<std::int32_t, std::shared_ptr<data::LevelData>>;
    // Every level of a level file in the packed form by number, treeStarTime in seconds as the
    // file holds it; a level that does not decode is left out. Empty, with the reason in error,
    // when the file does not parse.
    static Levels decodeLevels(std::string_view xml, std::string* error = nullptr);
    // The numbers FIRST_DRAWN to LAST_DRAWN in a random order: whole numbers drawn in that
    // range, both ends included, each taken the first time it comes.
    static std::vector<std::int32_t> drawOrder();
    // The levels n + 1 for the drawn n in order, numbered FIRST_NEW_NUMBER + place, up to the
    // first missing one, at most WRITTEN_LEVELS.
    static std::vector<std::shared_ptr<data::LevelData>> renumber(
        const Levels& levels, const std::vector<std::int32_t>& order);
    // One level in the packed form: its tag and a line feed, the matrix a line per row.
    static std::string traceLevelsData(const data::LevelData& level);
    // The whole output: the header, the levels, the closing line without a line feed.
    static std::string fileText(const std::vector<std::shared_ptr<data::LevelData>>& levels);

private:
    std::filesystem::path _levelFile;
    std::filesystem::path _dataFolder;
};

}  // namespace project::managers
