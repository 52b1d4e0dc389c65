#pragma once
// The process-wide audio playback mode a phone distinguishes (how the game's sound mixes with
// other applications' audio). The desktop has no such setting: the mode is only recorded.
#include <optional>
#include <string_view>

namespace platform::audio {

enum class PlaybackMode { Media, Ambient, Voice };

constexpr std::string_view playbackModeName(PlaybackMode m) {
    switch (m) {
        case PlaybackMode::Media:
            return "media";
        case PlaybackMode::Ambient:
            return "ambient";
        case PlaybackMode::Voice:
            return "voice";
    }
    return "media";
}

// "media", "ambient" or "voice"; nothing for any other text.
constexpr std::optional<PlaybackMode> playbackModeFromName(std::string_view name) {
    if (name == "media")
        return PlaybackMode::Media;
    if (name == "ambient")
        return PlaybackMode::Ambient;
    if (name == "voice")
        return PlaybackMode::Voice;
    return std::nullopt;
}

}  // namespace platform::audio
