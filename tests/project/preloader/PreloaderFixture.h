#pragma once
// An application directory of small assets for the start-up and per-screen loads.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetPaths.h"
#include "platform/assets/PictureDecoder.h"
#include "platform/core/MainThread.h"
#include "support/app/TempDir.h"
#include "zentrope/LibraryFixture.h"
#include "platform/core/ServiceContext.h"

namespace preloader_test {

namespace fs = std::filesystem;

inline void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

inline void picture(const fs::path& p, int w, int h) {
    fs::create_directories(p.parent_path());
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4), 255);
    std::string error;
    platform::assets::PictureDecoder::writePng(p.string(), w, h, px, error);
}

// An atlas picture + description with regions a, b, c (as the library fixture) and more.
inline void atlas(const fs::path& folder, const std::string& name, const std::string& extra = "") {
    picture(folder / (name + ".png"), 64, 64);
    write(folder / (name + ".xml"),
          "<TextureAtlas imagePath=\"" + name +
              ".png\">"
              "<SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>"
              "<SubTexture name=\"b\" x=\"10\" y=\"0\" width=\"20\" height=\"10\"/>"
              "<SubTexture name=\"c\" x=\"32\" y=\"32\" width=\"8\" height=\"8\"/>" +
              extra + "</TextureAtlas>");
}

inline std::string library(const std::string& movieId) {
    using namespace zentrope_test;
    return document({movie(movieId, {layer("l", {keyframe(0, 2, {{"ref", "a"}})})})}).dump();
}

// Runs the main thread's queue until `done` or a few seconds have passed.
template <class F>
bool drainUntil(F done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        platform::core::MainThread::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class AppDir {
public:
    AppDir() : _dir("gf_preloader") { install(); }
    // Again after a reset of the process's services.
    void install() const { platform::assets::AssetPaths::setApplicationDirectory(_dir.path()); }
    ~AppDir() { platform::assets::AssetPaths::setApplicationDirectory({}); }
    fs::path operator/(const std::string& rel) const { return _dir.path() / rel; }

private:
    support::app::TempDir _dir;
};

}  // namespace preloader_test
