// The development level server's replies as the level tools' client reads them, and the
// designer's settings file: whatever the bytes, a reply, a download or the settings come out
// within their limits or are refused with a reason, never a crash or a hang.
// Input: byte 0 picks the reader (one reply, the bulk download, the settings file), the rest is
// the text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/Log.h"
#include "project/dataBaseManager/DevLevelReply.h"
#include "project/dataBaseManager/DevLevelSettings.h"
#include "project/managers/LevelFile.h"

namespace {

using project::dataBaseManager::DevLevelReply;
using project::dataBaseManager::DevLevelSettings;

void checkDownload(const DevLevelReply::Download& download) {
    if (download.levels.size() > DevLevelReply::MAX_DOWNLOAD_LEVELS)
        std::abort();
    for (const auto& level : download.levels) {
        if (level.levelId < 1 || level.num < 1 || level.num > DevLevelReply::MAX_LEVEL_NUM ||
            level.treeStarTime < 0 || level.treeStarTime > DevLevelReply::MAX_SECONDS)
            std::abort();
        // What is sent back is one level element without its version.
        if (level.xml.rfind("<level", 0) != 0 || level.xml.find("version=") != std::string::npos)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::core::Log::setSink(
            [](platform::core::LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
    if (size < 1)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: {
            std::string error;
            const auto reply = DevLevelReply::parse(text, &error);
            if (!reply && error.empty())
                std::abort();
            if (reply && (reply->msg.size() > DevLevelReply::MAX_MESSAGE_BYTES ||
                          reply->status.size() > DevLevelReply::MAX_MESSAGE_BYTES ||
                          (reply->levelId && *reply->levelId < 1) || reply->count < 0))
                std::abort();
            break;
        }
        case 1: {
            std::string error;
            const auto download = DevLevelReply::parseDownload(text, &error);
            if (!download && error.empty())
                std::abort();
            if (download)
                checkDownload(*download);
            break;
        }
        default: {
            std::string error;
            const auto settings = DevLevelSettings::parse(text, &error);
            if (settings.has_value() == !error.empty())
                std::abort();
            if (settings && (settings->gameId.size() != DevLevelSettings::GAME_ID_DIGITS ||
                             settings->token.size() < DevLevelSettings::TOKEN_MIN ||
                             settings->token.size() > DevLevelSettings::TOKEN_MAX))
                std::abort();
            break;
        }
    }
    return 0;
}
