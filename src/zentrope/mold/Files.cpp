/*
 * Cuts file names apart by searching from the right for the last "." or separator; it works on the
 * text alone, so no file needs to exist.
 */
#include "zentrope/mold/Files.h"

#include <algorithm>
#include <cctype>

namespace zentrope::mold {

std::string Files::getDotSuffix(std::string_view filename) {
    auto dot = filename.rfind('.');
    if (dot == std::string_view::npos)
        return "";
    std::string suffix(filename.substr(dot + 1));
    auto q = suffix.find('?');
    // "Hero.PNG?v=2" leaves "PNG?v=2" after the dot, "PNG" after this cut and "png" at the end.
    if (q != std::string::npos && q > 0)
        suffix.resize(q);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return suffix;
}

std::string Files::stripDotSuffix(std::string_view filename) {
    auto dot = filename.rfind('.');
    return std::string(dot == std::string_view::npos ? filename : filename.substr(0, dot));
}

std::string Files::stripPath(std::string_view filename, std::string_view separator) {
    // An empty separator would match at the very end of the name and the cut below would return
    // "".
    if (separator.empty())
        return std::string(filename);
    auto at = filename.rfind(separator);
    return std::string(at == std::string_view::npos ? filename
                                                    : filename.substr(at + separator.size()));
}

// The path has to go first: "a.b/hero" gives "hero", while cutting at the dot first would leave
// "a".
std::string Files::stripPathAndDotSuffix(std::string_view filename, std::string_view separator) {
    return stripDotSuffix(stripPath(filename, separator));
}

}  // namespace zentrope::mold
