// The level file and one level's grid: whatever the file holds, parsing, the position search
// and decoding every entry end in a record or a refusal naming the rule, never a crash or a
// hang; a decoded record always keeps the grid limits.
// Input: byte 0 picks the path (the decoder as play uses it, the file's own entry points,
// the newer-file choice, a development-server answer, one matrix value), byte 1 the level
// count the decoder is asked for, the rest is the text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/Log.h"
#include "project/managers/LevelFile.h"
#include "project/managers/LevelsDecodingManager.h"

namespace {

using project::managers::LevelFile;
using project::managers::LevelsDecodingManager;

// Enough entries to reach the unusual ones, few enough to stay fast on the real file.
constexpr std::size_t MAX_DECODED = 64;

void checkGrid(const LevelFile::Decoded& d) {
    if (!d.level)
        return;
    const auto& rows = d.level->tileMatrix;
    if (rows.empty() || rows.size() > std::size_t(LevelFile::MAX_ROWS))
        std::abort();
    for (const auto& row : rows)
        if (row.size() != rows.front().size() || row.empty() ||
            row.size() > std::size_t(LevelFile::MAX_COLUMNS))
            std::abort();
}

void decodeAll(const LevelFile& file, std::int32_t count) {
    for (std::size_t i = 0; i < file.size() && i < MAX_DECODED; ++i) {
        checkGrid(file.decodeBuiltIn(i, false));
        checkGrid(file.decodeBuiltIn(i, true));
        checkGrid(file.decodeServer(i));
        if (auto id = file.idAt(i)) {
            file.findPosition(*id, count);
            file.holdsLevel(*id);
        }
    }
    file.findPosition(count, count);
    file.findPosition(-1, count);
    file.status();
    file.count();
    file.rootHasChildren();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::core::Log::setSink(
            [](platform::core::LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
    if (size < 2)
        return 0;
    const std::int32_t count = data[1];
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    switch (data[0] % 5) {
        case 0: {
            LevelsDecodingManager decoder;
            decoder.currentLevelCount = [count] { return count; };
            if (decoder.loadFromText(text) != decoder.isLoaded())
                std::abort();
            for (std::int32_t n = 0; n <= count && n < std::int32_t(MAX_DECODED); ++n)
                if (auto level = decoder.decodeSingleLevelFromXML(n))
                    checkGrid({level, ""});
            decoder.decodeSingleLevelFromXML(-1);
            decoder.getLevelIdentificatorByXMLPosition(0);
            break;
        }
        case 1:
            if (auto file = LevelFile::parse(text))
                decodeAll(*file, count);
            break;
        case 2: {
            LevelsDecodingManager decoder;
            decoder.currentLevelCount = [count] { return count; };
            if (decoder.chooseNewerFile(text) != decoder.holdsNewerFile())
                std::abort();
            if (decoder.holdsNewerFile())
                checkGrid({decoder.decodeSingleLevelFromXML(count), ""});
            break;
        }
        case 3: {
            LevelsDecodingManager decoder;
            decoder.currentLevelCount = [count] { return count; };
            decoder.onServerAnswer(text);
            for (std::int32_t p = 0; p < 8; ++p)
                if (auto id = decoder.getLevelIdentificatorByXMLPosition(p); id >= 0)
                    checkGrid({decoder.decodeSingleLevelFromXML(id), ""});
            break;
        }
        default:
            if (auto rows = LevelFile::parseMatrix(text))
                for (const auto& row : *rows)
                    if (row.size() > std::size_t(LevelFile::MAX_COLUMNS))
                        std::abort();
            break;
    }
    return 0;
}
