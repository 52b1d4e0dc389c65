#pragma once
// Device fonts registered from font files packed with the application ("SF Pro Display"):
// a name and the file that holds it. A file that is missing or is not a font is refused.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/ServiceResult.h"

namespace platform::device {

class FontRegistry {
public:
    // TrueType, OpenType, font collections and WOFF/WOFF2, told by their first bytes.
    ServiceResult registerFont(const std::string& name, const std::filesystem::path& file);
    std::optional<std::filesystem::path> pathOf(std::string_view name) const;
    bool isRegistered(std::string_view name) const { return pathOf(name).has_value(); }
    std::vector<std::string> names() const;

    static bool looksLikeFont(const std::filesystem::path& file);
    // The process's registry (a slot of the service context).
    static FontRegistry& shared();

private:
    std::map<std::string, std::filesystem::path, std::less<>> _fonts;
};

}  // namespace platform::device
