/*
 * Turns one level file into a second one that holds the same boards under new numbers.
 * loadLevelsFromLockal() runs the steps in order: read the text, decode it into a map by number,
 * draw a random order, copy levels along that order, build the new text and write it. A failed
 * read, parse or write comes back as an error string, which that method logs before it gives up.
 * The steps are static and share no state; the object keeps only the two path overrides.
 */
#include "project/managers/LockalLevelsManager.h"

#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "orrinFramework/util/MathUtils.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "project/managers/LevelFile.h"
#include "project/managers/LevelsDecodingManager.h"

namespace project::managers {

namespace {

constexpr const char* TAG = "reshuffle";
constexpr std::int32_t TICKS_PER_SECOND = 60;

bool readWhole(const std::filesystem::path& path, std::string& out, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path.string() + ": " + ec.message();
        return false;
    }
    // The size is checked before the file is opened, so an oversized file is never brought into
    // memory.
    if (size > LevelFile::MAX_FILE_BYTES) {
        error = path.string() + " is larger than the level file may be";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened leaves the stream failed without end-of-file, and this test
    // catches it.
    if (!in && !in.eof()) {
        error = "cannot read " + path.string();
        return false;
    }
    out = text.str();
    return true;
}

// Through a temporary file beside the target, renamed into place: a failed write leaves the
// old file (or none) and no partial one.
bool writeWhole(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    // Makes the output folder on a first run; a folder that already exists is not an error.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "cannot make " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    auto temp = path;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffer, so an error that shows only then, such as a full disk, is
        // still seen by the test below and the old target stays untouched.
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        error = "cannot move the file into " + path.string();
        return false;
    }
    return true;
}

}  // namespace

// 2. The whole run ------------------------------------------------------------------------------
std::filesystem::path LockalLevelsManager::levelFile() const {
    return _levelFile.empty() ? platform::assets::AssetPaths::applicationDirectory() /
                                    LevelsDecodingManager::PACKED_FILE
                              : _levelFile;
}

std::filesystem::path LockalLevelsManager::outputFile() const {
    const auto folder = _dataFolder.empty() ? platform::store::Store::dataFolder() : _dataFolder;
    return folder / OUTPUT_FILE;
}

bool LockalLevelsManager::loadLevelsFromLockal() {
    std::string xml;
    std::string error;
    if (!readWhole(levelFile(), xml, error)) {
        platform::core::Log::error(TAG, error);
        return false;
    }
    const Levels levels = decodeLevels(xml, &error);
    if (levels.empty()) {
        platform::core::Log::error(TAG, "the level file gives no levels: " + error);
        return false;
    }
    const auto made = renumber(levels, drawOrder());
    const auto target = outputFile();
    if (!writeWhole(target, fileText(made), error)) {
        platform::core::Log::error(TAG, error);
        return false;
    }
    platform::core::Log::info(
        TAG, "wrote " + std::to_string(made.size()) + " levels to " + target.string());
    return true;
}

// 3. Its steps ----------------------------------------------------------------------------------
LockalLevelsManager::Levels LockalLevelsManager::decodeLevels(std::string_view xml,
                                                              std::string* error) {
    Levels levels;
    const auto file = LevelFile::parse(xml, error);
    if (!file)
        return levels;
    // decodeBuiltIn() below reads the packed form, so a file of another kind is refused here as a
    // whole.
    if (file->kind() != LevelFile::Kind::BuiltIn) {
        if (error)
            *error = "not a level file of the packed form";
        return levels;
    }
    for (std::size_t position = 0; position < file->size(); ++position) {
        auto decoded = file->decodeBuiltIn(position);
        if (!decoded.level)
            continue;
        // The decoder counts ticks; the file and its copy hold seconds.
        decoded.level->treeStarTime /= TICKS_PER_SECOND;
        // emplace() keeps the entry it already has, so when two levels carry the same number the
        // first in the file wins.
        levels.emplace(decoded.level->num, std::move(decoded.level));
    }
    return levels;
}

// Draws until all 608 numbers (707 - 100 + 1) have come; the set refuses a repeat, which costs
// only another draw. The last numbers take the longest, and with an even random source the whole
// order needs about 4,200 draws on average. The loop ends only if the source can give every number
// of the range, both ends included.
std::vector<std::int32_t> LockalLevelsManager::drawOrder() {
    using orrinFramework::util::MathUtils;
    const auto count = static_cast<std::size_t>(LAST_DRAWN - FIRST_DRAWN + 1);
    std::vector<std::int32_t> order;
    order.reserve(count);
    std::set<std::int32_t> taken;
    while (order.size() < count) {
        const std::int32_t n = MathUtils::getRandomInt(FIRST_DRAWN, LAST_DRAWN);
        if (taken.insert(n).second)
            order.push_back(n);
    }
    return order;
}

// The new number comes from the place in the order, not from the old number: if the first draw is
// 250, level 251 becomes 709, and place 300 gives 1009, the highest. Stopping at a missing level,
// instead of skipping it, keeps the new numbers free of gaps. Of the 608 drawn numbers at most 301
// are used.
std::vector<std::shared_ptr<data::LevelData>> LockalLevelsManager::renumber(
    const Levels& levels, const std::vector<std::int32_t>& order) {
    std::vector<std::shared_ptr<data::LevelData>> made;
    for (std::size_t place = 0; place < order.size() && made.size() < WRITTEN_LEVELS; ++place) {
        const auto found = levels.find(order[place] + 1);
        if (found == levels.end() || !found->second)
            break;
        // The record in the map is shared through its pointer, so the number is changed on a copy
        // and the decoded level keeps its own.
        auto copy = std::make_shared<data::LevelData>(*found->second);
        copy->num = FIRST_NEW_NUMBER + static_cast<std::int32_t>(place);
        made.push_back(std::move(copy));
    }
    return made;
}

// Cells are joined by a comma and a space, rows by a comma and a line feed, with nothing after the
// last of either. Cells a, b above c, d give "[a, b]," on one line and "[c, d]" on the next.
std::string LockalLevelsManager::traceLevelsData(const data::LevelData& level) {
    std::string matrix;
    for (std::size_t r = 0; r < level.tileMatrix.size(); ++r) {
        if (r > 0)
            matrix += ",\n";
        matrix += '[';
        const auto& row = level.tileMatrix[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                matrix += ", ";
            matrix += row[c];
        }
        matrix += ']';
    }
    return "<level version=\"1\" num=\"" + std::to_string(level.num) + "\" treeStarTime=\"" +
           std::to_string(level.treeStarTime) + "\" matrix=\"" + matrix + "\"/>\n";
}

std::string LockalLevelsManager::fileText(
    const std::vector<std::shared_ptr<data::LevelData>>& levels) {
    std::string text = HEADER;
    for (const auto& level : levels)
        if (level)
            text += traceLevelsData(*level);
    text += FOOTER;
    return text;
}

}  // namespace project::managers
