// A development-server list as the level decoder takes it and the levels it decodes from it:
// whatever the reply holds, every record that comes out has a grid within the level limits whose
// codes are all codes of the cell-code table, and every other entry gives no record.
// Input: the reply's text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "project/location/CellCodes.h"
#include "project/managers/LevelFile.h"
#include "project/managers/LevelsDecodingManager.h"

namespace {

using project::managers::LevelFile;

constexpr std::int32_t MAX_ENTRIES_DECODED = 64;

void checkLevel(const project::data::LevelData& level) {
    const auto& rows = level.tileMatrix;
    if (rows.empty() || rows.size() > std::size_t(LevelFile::MAX_ROWS))
        std::abort();
    for (const auto& row : rows) {
        if (row.empty() || row.size() != rows.front().size() ||
            row.size() > std::size_t(LevelFile::MAX_COLUMNS))
            std::abort();
        for (const auto& code : row) {
            // Decimal text of a known code, as the browser and the builders read it.
            if (code.empty() || code.size() > 2 ||
                code.find_first_not_of("0123456789") != std::string::npos)
                std::abort();
            if (!project::location::CellCodes::isKnown(std::stoi(code)))
                std::abort();
        }
    }
    if (level.treeStarTime < 0 || level.treeStarTime > LevelFile::MAX_SECONDS)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::core::Log::setSink(
            [](platform::core::LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    project::managers::LevelsDecodingManager decoder;
    decoder.currentLevelCount = [] { return 10; };
    decoder.onServerAnswer(text);
    if (!decoder.holdsServerList())
        return 0;
    for (std::int32_t p = 0; p < MAX_ENTRIES_DECODED; ++p) {
        const auto id = decoder.getLevelIdentificatorByXMLPosition(p);
        if (id < 0)
            continue;
        if (const auto level = decoder.decodeSingleLevelFromXML(id))
            checkLevel(*level);
    }
    return 0;
}
