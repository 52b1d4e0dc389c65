/*
 * Decides which level file is in use and hands out single levels from it. A newer file is
 * preferred when it covers the current level count, the packed file stands behind it, and a list
 * from the development server replaces either once its answer arrives. The choice sits in one held
 * file, and changing it clears the cached last record. Packed and newer files are decoded on
 * demand, with a fallback to the packed file level by level; server answers come asynchronously
 * and are announced by an event.
 */
#include "project/managers/LevelsDecodingManager.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "DIZeroroRezor.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/device/Lifecycle.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "project/app/Application.h"
#include "project/config/BackendSettings.h"
#include "project/data/AppData.h"
#include "project/managers/PackedLevelsAhead.h"

namespace project::managers {

namespace {
constexpr const char* TAG = "LevelsDecodingManager";

bool isLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]")
        return true;
    // A numeric 127.x.y.z only: "127.0.0.1.example.org" is a name like any other.
    int parts = 0;
    std::size_t from = 0;
    // The bound includes the end, so a trailing dot produces one more, empty part and is refused.
    // "127.1" ends with two parts and fails the count below.
    while (from <= host.size()) {
        const auto dot = host.find('.', from);
        const auto part = host.substr(from, dot == std::string_view::npos ? std::string_view::npos
                                                                          : dot - from);
        int value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || part.size() > 3 || ec != std::errc() ||
            end != part.data() + part.size() || value > 255 || (parts == 0 && value != 127))
            return false;
        ++parts;
        if (dot == std::string_view::npos)
            break;
        from = dot + 1;
    }
    return parts == 4;
}
}  // namespace

LevelsDecodingManager::LevelsDecodingManager()
    : levelAreLoadedEvent(orrinFramework::util::EventSender::create(this)) {}

LevelsDecodingManager::~LevelsDecodingManager() {
    *_alive = false;
}

// A supplied callback comes first, then the app data, then the fixed default when there is no data
// yet.
std::int32_t LevelsDecodingManager::levelCountNow() const {
    if (currentLevelCount)
        return currentLevelCount();
    const auto& data = app::Application::instance().data;
    return data ? data->maxLevelCount() : DEFAULT_LEVEL_COUNT;
}

// 1. Choosing ------------------------------------------------------------------------------------
void LevelsDecodingManager::hold(std::shared_ptr<LevelFile> file) {
    // Choosing the same file again keeps the cached record.
    if (file == _held)
        return;
    _held = std::move(file);
    // A record of the file held before may differ from this one's.
    _last.reset();
}

bool LevelsDecodingManager::ensurePacked() {
    // The packed file is tried once. After a failure this returns false at once, without another
    // read or log entry.
    if (_packed || _packedTried)
        return _packed != nullptr;
    _packedTried = true;
    const auto path = platform::assets::AssetPaths::applicationDirectory() / PACKED_FILE;
    // Parsed while the window opened, as a rule; else now.
    auto parsed = PackedLevelsAhead::take(path);
    if (!parsed)
        parsed = PackedLevelsAhead::read(path);
    // Just the file is moved out; the error text stays in place for the log line below.
    _packed = std::move(parsed->file);
    if (!_packed)
        platform::core::Log::error(TAG, "the packed level file is unusable: " + parsed->error);
    return _packed != nullptr;
}

// Does nothing after the first choice until an update is reported. If the newer file is then
// absent or refused, the packed file is held, even when an earlier newer file was in use.
void LevelsDecodingManager::createLevelDataFromXML() {
    if (_chosen && !DIZeroroRezor::updatedLevelsAvailable())
        return;
    const auto newer = DIZeroroRezor::getLevelsXML();
    _chosen = true;
    if (newer && chooseNewerFile(*newer))
        return;
    // The result is not tested: with an unusable packed file nothing is held, and decoding a level
    // then gives null.
    ensurePacked();
    hold(_packed);
}

bool LevelsDecodingManager::chooseNewerFile(std::string_view xml) {
    std::string error;
    auto file = LevelFile::parse(xml, &error);
    if (!file) {
        platform::core::Log::warning(TAG, "the newer level file is ignored: " + error);
        return false;
    }
    const auto count = levelCountNow();
    // The level numbered like the current count stands for a complete enough file: with a count of
    // 300, a file without level 300 is ignored. Gaps below it are dealt with when a level is
    // decoded.
    if (file->kind() != LevelFile::Kind::BuiltIn || !file->holdsLevel(count)) {
        platform::core::Log::info(TAG, "the newer level file is ignored: it has no level " +
                                           std::to_string(count));
        return false;
    }
    _newer = std::move(file);
    hold(_newer);
    platform::core::Log::info(TAG, "the newer level file is held (" +
                                       std::to_string(_newer->size()) + " levels)");
    return true;
}

// Puts the given text in the place of the packed file, so fallbacks use it too. Refused text
// leaves the present choice as it was.
bool LevelsDecodingManager::loadFromText(std::string_view xml) {
    std::string error;
    auto file = LevelFile::parse(xml, &error);
    if (!file) {
        platform::core::Log::error(TAG, "level file refused: " + error);
        return false;
    }
    _packed = file;
    // Marks the disk read as done and the choice as made, so neither ensurePacked nor
    // createLevelDataFromXML replaces this file, unless an update is reported.
    _packedTried = true;
    _chosen = true;
    hold(std::move(file));
    return true;
}

// 2. Decoding ------------------------------------------------------------------------------------
std::shared_ptr<data::LevelData> LevelsDecodingManager::decodeFromPacked(std::int32_t level,
                                                                         const std::string& why) {
    if (!ensurePacked())
        return nullptr;
    const auto position = _packed->findPosition(level, levelCountNow());
    if (!position) {
        platform::core::Log::error(TAG, "level " + std::to_string(level) +
                                            " is in no level file" + why);
        return nullptr;
    }
    auto decoded = _packed->decodeBuiltIn(*position);
    if (!decoded.level) {
        platform::core::Log::error(TAG, "level " + std::to_string(level) +
                                            " of the packed file is refused: " + decoded.error);
        return nullptr;
    }
    return decoded.level;
}

std::shared_ptr<data::LevelData> LevelsDecodingManager::decodeSingleLevelFromXML(
    std::int32_t level) {
    // Returns the same shared record as before, so a change made to it by one caller is seen by
    // the next.
    if (_last && _last->num == level)
        return _last;
    if (holdsServerList()) {
        // In a server list the argument is matched against the server's level id, and the search
        // is bounded by the length of the list, not by the game's level count. These records
        // aren't cached, so each request decodes again.
        const auto position = _held->findPosition(level, static_cast<std::int32_t>(_held->size()));
        if (!position)
            return nullptr;
        auto decoded = _held->decodeServer(*position);
        if (!decoded.level)
            platform::core::Log::error(TAG, "server level " + std::to_string(level) +
                                                " is refused: " + decoded.error);
        return decoded.level;
    }
    // Covers a call made before any file was chosen.
    if (!_held) {
        ensurePacked();
        hold(_packed);
    }
    std::shared_ptr<data::LevelData> record;
    const auto count = levelCountNow();
    if (_held && _held != _packed) {
        std::string why;
        // A newer file with fewer entries than the level count is passed over for all levels: with
        // 299 entries and a count of 300, even a level it does hold comes from the packed file.
        if (_held->size() < static_cast<std::size_t>(count)) {
            why = " (the newer file holds " + std::to_string(_held->size()) + " of " +
                  std::to_string(count) + " levels)";
        } else if (const auto position = _held->findPosition(level, count); !position) {
            why = " (the newer file lacks it)";
        } else {
            // The stricter rule is on here, so an entry without a layered cell falls back to the
            // packed version.
            auto decoded = _held->decodeBuiltIn(*position, true);
            record = decoded.level;
            if (!record) {
                why = " (the newer file's entry is refused: " + decoded.error + ")";
                platform::core::Log::warning(TAG, "level " + std::to_string(level) +
                                                      " comes from the packed file" + why);
            }
        }
        if (!record)
            record = decodeFromPacked(level, why);
    } else {
        record = decodeFromPacked(level, "");
    }
    if (record)
        _last = record;
    return record;
}

std::int32_t LevelsDecodingManager::getLevelIdentificatorByXMLPosition(
    std::int32_t position) const {
    // Negative positions are caught before the cast, which would turn them into huge ones. Past
    // the end, or without a readable id, the answer is -1 as well.
    if (!_held || position < 0)
        return -1;
    return _held->idAt(static_cast<std::size_t>(position)).value_or(-1);
}

// 3. Development server --------------------------------------------------------------------------
bool LevelsDecodingManager::isAcceptableServerUrl(std::string_view url) {
    // With https any host will do, as long as something follows the eight characters of the
    // scheme. Plain http goes on to the loopback test.
    if (url.rfind("https://", 0) == 0)
        return url.size() > 8;
    if (url.rfind("http://", 0) != 0)
        return false;
    auto rest = url.substr(7);
    const auto end = rest.find_first_of("/?#");
    auto host = rest.substr(0, end);
    // An "@" puts user data before the real host. Without this test "localhost:80@other" would be
    // cut at the colon and pass as localhost.
    if (host.empty() || host.find('@') != std::string_view::npos)
        return false;
    // A bracketed host has colons of its own, so it is cut after the bracket: "[::1]:8080" gives
    // "[::1]". Other hosts are cut at the last colon.
    if (host.front() == '[') {
        const auto close = host.find(']');
        host = host.substr(0, close == std::string_view::npos ? host.size() : close + 1);
    } else if (const auto colon = host.rfind(':'); colon != std::string_view::npos) {
        host = host.substr(0, colon);
    }
    return isLoopbackHost(host);
}

// Sends the request and returns; the result comes through onServerAnswer. An id of -1 asks for a
// page of levels, any other for that one level, in which case the page number is unused.
void LevelsDecodingManager::loadLevelsFromDB(std::int32_t levelId, std::int32_t pageNum) {
    const auto& server = config::BackendSettings::devLevelsUrl();
    if (server.empty() || !isAcceptableServerUrl(server)) {
        if (!server.empty())
            platform::core::Log::warning(TAG, "the development level server must be https or "
                                              "loopback: " + server);
        return;
    }
    const auto access = serverAccess ? serverAccess() : DevServerAccess{};
    if (!access.usable()) {
        platform::core::Log::warning(TAG, "no designer access to the development level server "
                                          "(devLevels.json in the data folder)");
        return;
    }
    using platform::net::Url;
    auto request = platform::net::HttpRequest::of(platform::net::Method::Post,
                                                  server + DEV_SERVER_PATH);
    request.param("action", "levels");
    std::string body;
    // Names and values are encoded, so an "&" or "=" inside a value can't split the form body.
    const auto field = [&body](const std::string& name, const std::string& value) {
        body += (body.empty() ? "" : "&") + Url::encode(name) + "=" + Url::encode(value);
    };
    if (levelId == -1) {
        request.param("type", "getAll");
        const auto& data = app::Application::instance().data;
        field("gameId", access.gameId);
        field("userId", data ? data->personId : std::string());
        field("isPrivate", std::to_string(data ? data->isPrivateLevels : 0));
        field("pageNum", std::to_string(pageNum));
    } else {
        request.param("type", "getOne");
        field("levelId", std::to_string(levelId));
    }
    request.body = body;
    request.header("Content-Type", "application/x-www-form-urlencoded");
    request.header("Authorization", "Bearer " + access.token);
    // The callbacks hold a bare this, so they test this weak pointer before they touch the
    // manager.
    std::weak_ptr<bool> alive = _alive;
    platform::net::HttpClient::device()->send(
        std::move(request), [this, alive](const platform::net::HttpResponse& response) {
            // A failed request ends here without an event, so listeners can't count on an answer.
            if (alive.expired() || !response.ok())
                return;
            // The answer is handled when the app is active. The body is copied because the
            // response is just a reference, and the manager is tested again because it may have
            // gone during the wait.
            platform::device::Lifecycle::shared().callWhenActive(
                [this, alive, body = response.body] {
                    if (!alive.expired())
                        onServerAnswer(body);
                });
        });
}

void LevelsDecodingManager::onServerAnswer(std::string_view body) {
    std::string error;
    auto file = LevelFile::parse(body, &error);
    if (!file) {
        platform::core::Log::warning(TAG, "development server answer refused: " + error);
        return;
    }
    // An error status leaves the held file in place and raises no event.
    if (file->status() == "error")
        return;
    // An empty answer is announced without a count, and the file held before stays in use.
    if (!file->rootHasChildren()) {
        levelAreLoadedEvent->dispatch();
        return;
    }
    // Read before the file is moved away. The file is then held before the event goes out, so
    // listeners that ask for levels already get the new list.
    const auto count = file->count();
    hold(std::move(file));
    levelAreLoadedEvent->dispatch(count);
}

}  // namespace project::managers
