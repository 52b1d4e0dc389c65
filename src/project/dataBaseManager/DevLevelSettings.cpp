/*
 * Reads the designer's settings from a small JSON file and gives back either a complete, checked
 * set or nothing with one reason. load fetches the file within the size limit and hands its text
 * to parse, which does the checking and also works on a text alone. The reasons name the key and
 * the rule it broke, not the value, so the token does not reach the log through them.
 */
#include "project/dataBaseManager/DevLevelSettings.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace project::dataBaseManager {

namespace {

void fail(std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
}

// True for an empty text, so callers settle the length themselves.
bool allOf(const std::string& s, bool (*test)(char)) {
    return std::all_of(s.begin(), s.end(), test);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isAlnum(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// A header value must not carry blanks or control characters.
bool isVisible(char c) {
    // Bytes of 0x80 and above fail as well: where char is signed they are negative and miss the
    // first test, otherwise the second.
    return c > ' ' && c < 0x7f;
}

// The text of a key, or nothing (with the reason) when it is missing where required or is not a
// text. Absent and optional: an empty text.
std::optional<std::string> textOf(const nlohmann::json& doc, const char* key, bool required,
                                  std::string* error) {
    const auto it = doc.find(key);
    if (it == doc.end()) {
        if (required) {
            fail(error, std::string("devLevels.json has no \"") + key + "\"");
            return std::nullopt;
        }
        return std::string();
    }
    // A key that is present must be a text even when optional, so "check": null is refused, while
    // leaving the key out is fine.
    if (!it->is_string()) {
        fail(error, std::string("devLevels.json: \"") + key + "\" is not a text");
        return std::nullopt;
    }
    return it->get<std::string>();
}

}  // namespace

std::optional<DevLevelSettings> DevLevelSettings::parse(std::string_view text, std::string* error) {
    if (text.size() > MAX_FILE_BYTES) {
        fail(error, "devLevels.json has " + std::to_string(text.size()) + " bytes (at most " +
                        std::to_string(MAX_FILE_BYTES) + ")");
        return std::nullopt;
    }
    // The last argument turns exceptions off; broken JSON comes back as a discarded value, tested
    // next.
    const auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        fail(error, "devLevels.json is not a JSON object");
        return std::nullopt;
    }
    const auto gameId = textOf(doc, "gameId", true, error);
    // Each key is read only if the one before it was good, so error keeps the first reason and
    // check being set means all three can be dereferenced.
    const auto token = gameId ? textOf(doc, "token", true, error) : std::nullopt;
    const auto check = token ? textOf(doc, "check", false, error) : std::nullopt;
    if (!check)
        return std::nullopt;
    if (gameId->size() != GAME_ID_DIGITS || !allOf(*gameId, isDigit)) {
        fail(error, "devLevels.json: \"gameId\" is not 12 digits");
        return std::nullopt;
    }
    if (token->size() < TOKEN_MIN || token->size() > TOKEN_MAX || !allOf(*token, isVisible)) {
        fail(error, "devLevels.json: \"token\" is not " + std::to_string(TOKEN_MIN) + " to " +
                        std::to_string(TOKEN_MAX) + " visible characters");
        return std::nullopt;
    }
    // An empty check, written so or left out, is accepted.
    if (!check->empty() && (check->size() != CHECK_LENGTH || !allOf(*check, isAlnum))) {
        fail(error, "devLevels.json: \"check\" is not 3 letters or digits");
        return std::nullopt;
    }
    return DevLevelSettings{*gameId, *token, *check};
}

std::optional<DevLevelSettings> DevLevelSettings::load(const std::filesystem::path& folder,
                                                       std::string* error) {
    const auto path = folder / FILE_NAME;
    // With the error code file_size does not throw; whatever stops it, a missing file or a folder
    // of that name, gives the same reason.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        fail(error, "no " + path.string());
        return std::nullopt;
    }
    if (size > MAX_FILE_BYTES) {
        fail(error, path.string() + " has " + std::to_string(size) + " bytes (at most " +
                        std::to_string(MAX_FILE_BYTES) + ")");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(error, "cannot read " + path.string());
        return std::nullopt;
    }
    std::string text;
    // One byte more than the measured size, so a file at the limit that grew meanwhile comes out
    // too large and parse refuses it. Normally the read stops at the end of the file: for 100
    // bytes the buffer has 101, gcount is 100 and the text is trimmed to that.
    text.resize(static_cast<std::size_t>(size) + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return parse(text, error);
}

}  // namespace project::dataBaseManager
