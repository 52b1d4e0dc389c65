#pragma once
// Small asset files written by the tests themselves: pictures, atlas descriptions, a sound.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace support::assets {

// A PNG of w x h pixels of one colour (0xRRGGBB), written with SDL2_image.
void writePng(const std::filesystem::path& file, int w, int h, std::uint32_t rgb);
// The same as a JPEG (quality 90).
void writeJpg(const std::filesystem::path& file, int w, int h, std::uint32_t rgb);
// A TextureAtlas description with regions "<prefix>0".."<prefix>(n-1)" of 4 x 4 pixels.
void writeAtlasXml(const std::filesystem::path& file, const std::string& imagePath,
                   const std::string& prefix, int n);
void writeText(const std::filesystem::path& file, const std::string& text);
// A short silent 16-bit mono WAV.
void writeWav(const std::filesystem::path& file);

// Runs MainThread::drain() (and the device HTTP poll) until `done` or a few seconds passed.
bool pumpUntil(const std::function<bool()>& done);

}  // namespace support::assets
