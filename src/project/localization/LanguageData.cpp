/*
 * Looks up a text by language number, with NO_TEXT as fallback.
 */
#include "project/localization/LanguageData.h"

#include <utility>

namespace project::localization {

LanguageData::LanguageData(std::string key_, std::vector<std::string> langVec_)
    : key(std::move(key_)), langVec(std::move(langVec_)) {}

std::string LanguageData::getText(int langNum) const {
    // With 8 entries, 0 to 7 pass; an empty langVec rejects every number.
    if (langNum < 0 || static_cast<std::size_t>(langNum) >= langVec.size())
        return NO_TEXT;
    const std::string& text = langVec[static_cast<std::size_t>(langNum)];
    // Returns a copy, unaffected by later langVec changes.
    return text.empty() ? std::string(NO_TEXT) : text;
}

}  // namespace project::localization
