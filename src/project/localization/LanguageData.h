#pragma once
// One text of the localization file in all its languages.
#include <string>
#include <vector>

namespace project::localization {

class LanguageData {
public:
    LanguageData() = default;
    LanguageData(std::string key, std::vector<std::string> langVec);

    // The text id (the item's "identifier").
    std::string key;
    // The texts by language number (0 English ... 7 Ukrainian); a missing one is empty.
    std::vector<std::string> langVec;

    // The text in language langNum; "no text" when that text is empty or the number is not one
    // of the file's languages.
    std::string getText(int langNum) const;

    static constexpr const char* NO_TEXT = "no text";
};

}  // namespace project::localization
