#pragma once
// Asset paths with "{0}" standing for the scale factor.
#include <string>
#include <string_view>

namespace project::preloader {

class AssetPath {
public:
    AssetPath() = delete;
    // Every "{0}" replaced by the factor.
    static std::string forFactor(std::string_view path, int scaleFactor);
};

}  // namespace project::preloader
