#pragma once
// The embedded sounds by name: each sound file of the application's sound folder
// (assets/sounds/<Name>.wav) decoded once and played by its name. A folder may be loaded at
// once (loadFolder) or registered (registerFolder), each file then decoded when its sound is
// first asked for, so that a start-up does not wait for sounds it does not play yet.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::audio {

class AudioEngine;
class Sound;
class SoundChannel;

class SoundLibrary {
public:
    // What a folder load did: the names loaded and one message per file that failed.
    struct LoadReport {
        std::vector<std::string> loaded;
        std::vector<std::string> errors;
        bool ok() const { return errors.empty(); }
    };

    explicit SoundLibrary(std::shared_ptr<AudioEngine> engine);

    // Decodes the file and registers it under the name (replacing one of that name). Throws
    // AudioError when the file is missing or does not decode; the library is unchanged then.
    std::shared_ptr<Sound> load(const std::string& name, const std::filesystem::path& file);
    // Every .wav, .ogg, .mp3 and .flac file of the folder, named by its file name without the
    // extension. A file that fails is reported and skipped; the others load.
    LoadReport loadFolder(const std::filesystem::path& folder);
    // The same files registered by name without decoding them: get() decodes one the first time
    // it is asked for. A file that does not decode then is reported in the log once and its name
    // is dropped (it sounds as silence). The report lists the names registered.
    LoadReport registerFolder(const std::filesystem::path& folder);
    // Registers a decoded sound under its own name.
    void add(std::shared_ptr<Sound> sound);
    bool remove(std::string_view name);
    void clear() {
        _sounds.clear();
        _registered.clear();
    }

    // The sound of that name, decoded first if it was only registered.
    std::shared_ptr<Sound> get(std::string_view name) const;
    bool has(std::string_view name) const { return get(name) != nullptr; }
    // The names decoded and registered.
    std::vector<std::string> names() const;
    std::size_t size() const { return _sounds.size() + _registered.size(); }
    // Sounds registered and not decoded yet.
    std::size_t undecoded() const { return _registered.size(); }

    // Plays the named sound; nullptr when no such sound is registered or no channel is granted.
    std::shared_ptr<SoundChannel> play(std::string_view name, double startMs = 0, int loops = 1,
                                       double volume = 1);

    const std::shared_ptr<AudioEngine>& engine() const { return _engine; }

private:
    // The sound files of a folder by name, as the extensions the engine decodes; sorted.
    static std::vector<std::filesystem::path> soundFiles(const std::filesystem::path& folder,
                                                         LoadReport& report);

    std::shared_ptr<AudioEngine> _engine;
    // Decoding a registered sound on first use changes no sound the caller can tell apart.
    mutable std::map<std::string, std::shared_ptr<Sound>, std::less<>> _sounds;
    mutable std::map<std::string, std::filesystem::path, std::less<>> _registered;
};

}  // namespace platform::audio
