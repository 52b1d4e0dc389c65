/*
 * Maps font names to file paths and accepts a file only if its first four bytes match a known
 * signature. registerFont makes its checks first and stores the path last, so a refusal leaves an
 * earlier entry of that name in place. The font itself is not kept, only its path.
 */
#include "platform/device/FontRegistry.h"

#include <array>
#include <cstring>
#include <fstream>

#include "platform/core/ServiceContext.h"

namespace platform::device {

bool FontRegistry::looksLikeFont(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 4> head{};
    in.read(head.data(), head.size());
    // A missing, unreadable or shorter file yields fewer than four bytes and counts as no font.
    if (in.gcount() != 4)
        return false;
    static const char* const MAGIC[] = {
        "\x00\x01\x00\x00", "true", "typ1", "OTTO", "ttcf", "wOFF", "wOF2"};
    for (const char* m : MAGIC)
        if (std::memcmp(head.data(), m, 4) == 0)
            return true;
    return false;
}

ServiceResult FontRegistry::registerFont(const std::string& name,
                                         const std::filesystem::path& file) {
    if (name.empty())
        return ServiceResult::failure("a font needs a name");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return ServiceResult::failure("font \"" + name + "\": no such file " + file.string());
    if (!looksLikeFont(file))
        return ServiceResult::failure("font \"" + name + "\": " + file.string() +
                                      " is not a font file");
    // Registering a name again replaces its path.
    _fonts[name] = file;
    return ServiceResult::success();
}

std::optional<std::filesystem::path> FontRegistry::pathOf(std::string_view name) const {
    // The map's std::less<> lets a string_view be looked up without building a string.
    auto it = _fonts.find(name);
    if (it == _fonts.end())
        return std::nullopt;
    return it->second;
}

std::vector<std::string> FontRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [n, p] : _fonts)
        out.push_back(n);
    return out;
}

FontRegistry& FontRegistry::shared() {
    return core::ServiceContext::current().get<FontRegistry>();
}

}  // namespace platform::device
