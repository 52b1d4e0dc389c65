#include "project/managers/LevelsDecodingManager.h"

#include <algorithm>
#include <charconv>
#include <string>

#include <pugixml.hpp>

#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"

namespace project::managers {

namespace {
constexpr const char* TAG = "LevelsDecodingManager";
// Line feeds inside `matrix` separate its rows: keep them (a standard reader turns them into
// spaces).
constexpr unsigned PARSE_OPTIONS = pugi::parse_default & ~pugi::parse_wconv_attribute;
constexpr int SEARCH_STEPS = 10;

std::string codeOf(std::string_view piece) {
    while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t'))
        piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t' || piece.back() == '\r'))
        piece.remove_suffix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (ec != std::errc() || end != piece.data() + piece.size())
        value = 0;
    return std::to_string(value);
}
}  // namespace

LevelsDecodingManager::LevelsDecodingManager() = default;
LevelsDecodingManager::~LevelsDecodingManager() = default;

std::size_t LevelsDecodingManager::levelCount() const {
    return _levels.size();
}

void LevelsDecodingManager::createLevelDataFromXML() {
    if (_loaded)
        return;
    _loaded = true;
    const auto path = platform::assets::AssetPaths::applicationDirectory() / PACKED_FILE;
    auto doc = std::make_unique<pugi::xml_document>();
    auto result = doc->load_file(path.c_str(), PARSE_OPTIONS);
    if (!result) {
        platform::core::Log::error(
            TAG, "no level file at " + path.string() + ": " + result.description());
        return;
    }
    _doc = std::move(doc);
    _levels.clear();
    for (auto level : _doc->document_element().children("level"))
        _levels.push_back(level);
}

bool LevelsDecodingManager::loadFromText(std::string_view xml) {
    auto doc = std::make_unique<pugi::xml_document>();
    if (!doc->load_buffer(xml.data(), xml.size(), PARSE_OPTIONS))
        return false;
    _loaded = true;
    _doc = std::move(doc);
    _levels.clear();
    _decoded.clear();
    for (auto level : _doc->document_element().children("level"))
        _levels.push_back(level);
    return true;
}

std::optional<std::size_t> LevelsDecodingManager::findPosition(std::int32_t num) const {
    if (_levels.empty())
        return std::nullopt;
    const auto last = static_cast<std::int64_t>(_levels.size()) - 1;
    // A dense file in ascending order is hit at once; a few gaps within ten steps.
    std::int64_t p = std::clamp<std::int64_t>(std::int64_t{num} - 1, 0, last);
    for (int step = 0; step < SEARCH_STEPS; ++step) {
        const int here = _levels[static_cast<std::size_t>(p)].attribute("num").as_int();
        if (here == num)
            return static_cast<std::size_t>(p);
        p = std::clamp<std::int64_t>(p + (here < num ? 1 : -1), 0, last);
    }
    for (std::size_t i = 0; i < _levels.size(); ++i)
        if (_levels[i].attribute("num").as_int() == num)
            return i;
    return std::nullopt;
}

std::vector<std::vector<std::string>> LevelsDecodingManager::parseMatrix(std::string_view matrix) {
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start <= matrix.size()) {
        const auto eol = matrix.find('\n', start);
        const auto line = matrix.substr(
            start, eol == std::string_view::npos ? std::string_view::npos : eol - start);
        start = eol == std::string_view::npos ? matrix.size() + 1 : eol + 1;
        const auto open = line.find('[');
        if (open == std::string_view::npos)
            continue;
        const auto close = line.find(']', open);
        const auto inside = line.substr(
            open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
        std::vector<std::string> row;
        std::size_t from = 0;
        while (true) {
            const auto comma = inside.find(',', from);
            row.push_back(codeOf(inside.substr(
                from, comma == std::string_view::npos ? std::string_view::npos : comma - from)));
            if (comma == std::string_view::npos)
                break;
            from = comma + 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::shared_ptr<data::LevelData> LevelsDecodingManager::decodeSingleLevelFromXML(
    std::int32_t levelNum) {
    auto it = _decoded.find(levelNum);
    if (it != _decoded.end())
        return it->second;
    if (!_loaded)
        createLevelDataFromXML();
    auto position = findPosition(levelNum);
    if (!position)
        return nullptr;
    const auto node = _levels[*position];
    auto level = std::make_shared<data::LevelData>();
    level->num = node.attribute("num").as_int();
    level->version = node.attribute("version").as_int();
    level->treeStarTime = node.attribute("treeStarTime").as_int() * 60;
    level->tileMatrix = parseMatrix(node.attribute("matrix").as_string());
    _decoded[levelNum] = level;
    return level;
}

}  // namespace project::managers
