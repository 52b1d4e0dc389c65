#pragma once
// Static helpers on file names.
#include <string>
#include <string_view>

namespace zentrope::mold {

class Files {
public:
    Files() = delete;

    // The text after the last ".", cut before its first "?" (unless the suffix starts with it),
    // in lower case; "" when the name has no ".".
    static std::string getDotSuffix(std::string_view filename);
    // The text before the last "."; the name unchanged when it has none.
    static std::string stripDotSuffix(std::string_view filename);
    // The text after the last separator; the name unchanged when it has none.
    static std::string stripPath(std::string_view filename, std::string_view separator = "/");
    static std::string stripPathAndDotSuffix(std::string_view filename,
                                             std::string_view separator = "/");
};

}  // namespace zentrope::mold
