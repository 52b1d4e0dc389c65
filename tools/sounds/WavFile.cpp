/*
 * A buffer is turned into a complete WAV image in memory, header first and then the samples as
 * 16-bit integers, and written out in one go. The bytes go to a temporary name that is renamed to
 * the real path only after the write checks, so a failed write throws before the target is
 * touched.
 */
#include "sounds/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace tools::sounds {

namespace {

// Lowest byte first, as WAV requires: 44100 (0xAC44) becomes 44 AC 00 00.
void put32(std::vector<char>& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}
void put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void putTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

void WavFile::write(const std::string& path, const Buffer& buffer) {
    const auto channels = static_cast<std::uint16_t>(buffer.channels);
    const auto rate = static_cast<std::uint32_t>(buffer.rate);
    const auto dataBytes = static_cast<std::uint32_t>(buffer.data.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, channels);
    put32(out, rate);
    // Bytes per second; 44100 Hz stereo gives 176400.
    put32(out, rate * channels * 2);
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : buffer.data) {
        // Clamping comes first because a larger value would wrap round in 16 bits; 1.5 becomes
        // 32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    const std::string temp = path + ".part";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f)
            throw std::runtime_error("cannot write " + temp);
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!f)
            throw std::runtime_error("write failed: " + temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot rename " + temp + " to " + path);
}

}  // namespace tools::sounds
