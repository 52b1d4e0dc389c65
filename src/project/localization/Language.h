#pragma once
// The texts of the current language, looked up by id.
//
// The localization file, its eight languages and the language choice arrive with the shell's
// localization; until then the texts are handed in with setTexts (the current language only).
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace project::localization {

class Language {
public:
    Language() = delete;

    // The text of id with every "[x]" replaced by x (when given), then every "[y]" by y.
    // Before any texts are loaded: "NOT INITED " + id. An unknown id: "ER." + id with every "_"
    // replaced by ".". An empty text: "no text".
    static std::string getText(std::string_view id, const std::optional<std::string>& x = {},
                               const std::optional<std::string>& y = {});

    static void setTexts(std::map<std::string, std::string, std::less<>> texts);
    static bool isInited();
    static void reset();
};

}  // namespace project::localization
