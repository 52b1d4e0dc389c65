/*
 * Synthesises 16-bit PCM in memory and writes it behind a hand-built 44-byte header. Length, rate
 * and channel count determine every size field, so they must stay in step. Integers are written in
 * the machine's byte order, which fits the format on little-endian hosts.
 */
#pragma once
// Writes small PCM WAV files (a quiet tone) for audio tests.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace support::audio {

inline void writeWav(const std::filesystem::path& file, double lengthMs, int frequency = 22050,
                     int channels = 1) {
    // 100 ms at 22050 gives 2205 frames; in stereo that is 4410 samples and 8820 bytes.
    const auto frames = static_cast<std::uint32_t>(std::lround(lengthMs / 1000.0 * frequency));
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * channels);
    // The wave advances per sample, not per second, so its pitch follows the rate: about 175 Hz in
    // mono at 22050.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(800 * std::sin(static_cast<double>(i) * 0.05));
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(frequency));
    u32(static_cast<std::uint32_t>(frequency * channels * 2));
    // Bytes in one frame across the channels: 2 for mono, 4 for stereo.
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

inline void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace support::audio
