/*
 * Generates tiny pictures, atlas text and silence on disk so tests need no stored assets, and
 * turns the main-thread work by hand while a test waits for loading. The picture writers throw
 * when encoding fails. Waiting has to happen on the thread that may drain the main-thread queue.
 */
#include "support/assets/AssetFixtures.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/assets/PictureDecoder.h"
#include "platform/core/MainThread.h"
#include "platform/net/HttpClient.h"

namespace support::assets {

void writePng(const std::filesystem::path& file, int w, int h, std::uint32_t rgb) {
    // Four bytes per pixel; the cast comes first so that the whole product is computed in size_t.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        // For example, 0xFF8000 becomes the bytes 255, 128, 0, followed by an opaque alpha of 255.
        px[i] = (rgb >> 16) & 0xff;
        px[i + 1] = (rgb >> 8) & 0xff;
        px[i + 2] = rgb & 0xff;
        px[i + 3] = 0xff;
    }
    std::string error;
    if (!platform::assets::PictureDecoder::writePng(file.string(), w, h, px, error))
        throw std::runtime_error(error);
}

void writeJpg(const std::filesystem::path& file, int w, int h, std::uint32_t rgb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        throw std::runtime_error(SDL_GetError());
    SDL_FillRect(s, nullptr,
                 SDL_MapRGBA(s->format, (rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, 0xff));
    int rc = IMG_SaveJPG(s, file.string().c_str(), 90);
    // Freed before rc is checked, so the throw below does not leak the surface.
    SDL_FreeSurface(s);
    if (rc != 0)
        throw std::runtime_error(std::string("cannot write a JPEG: ") + IMG_GetError());
}

void writeAtlasXml(const std::filesystem::path& file, const std::string& imagePath,
                   const std::string& prefix, int n) {
    std::ofstream out(file);
    out << "<TextureAtlas imagePath=\"" << imagePath << "\">\n";
    // Regions sit side by side: n = 3 puts them at x 0, 4 and 8, so a matching picture is at least
    // 12 x 4. Names are written unescaped and must hold no XML special characters.
    for (int i = 0; i < n; ++i)
        out << "  <SubTexture name=\"" << prefix << i << "\" x=\"" << i * 4
            << "\" y=\"0\" width=\"4\" height=\"4\"/>\n";
    out << "</TextureAtlas>\n";
}

void writeText(const std::filesystem::path& file, const std::string& text) {
    // Binary mode keeps line ends exactly as given on every platform.
    std::ofstream(file, std::ios::binary) << text;
}

void writeWav(const std::filesystem::path& file) {
    // 800 samples at 8000 per second last 100 ms and take 1600 bytes.
    const std::uint32_t rate = 8000, samples = 800, dataBytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // Counts what follows this field: 36 header bytes plus the data, here 1636.
    u32(36 + dataBytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(dataBytes);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(0);
}

bool pumpUntil(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tested before the clock, so one that already holds returns true without
    // polling.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Polling comes before draining so that main-thread work posted by HTTP callbacks can run
        // in the same pass.
        platform::net::HttpClient::device()->poll();
        platform::core::MainThread::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace support::assets
