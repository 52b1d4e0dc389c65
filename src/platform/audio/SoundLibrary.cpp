/*
 * Keeps decoded sounds in _sounds and files still to be decoded in _registered, both by name. Each
 * method that puts a name into one map takes it out of the other, so a name is in one of them at a
 * time and size() can simply add the two. get() moves an entry from _registered to _sounds on
 * first use, and play() goes through get().
 */
#include "platform/audio/SoundLibrary.h"

#include <algorithm>
#include <cctype>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioError.h"
#include "platform/audio/Sound.h"
#include "platform/core/Log.h"

namespace platform::audio {

SoundLibrary::SoundLibrary(std::shared_ptr<AudioEngine> engine) : _engine(std::move(engine)) {}

std::shared_ptr<Sound> SoundLibrary::load(const std::string& name,
                                          const std::filesystem::path& file) {
    if (name.empty())
        throw AudioError("A sound needs a name (" + file.string() + ")");
    if (!_engine)
        throw AudioError("Sound '" + name + "': no audio engine");
    // Decoding comes before either map is touched, so a throw leaves an older sound of this name
    // in place.
    auto sound = _engine->decode(name, file);
    _sounds[name] = sound;
    _registered.erase(name);
    return sound;
}

std::vector<std::filesystem::path> SoundLibrary::soundFiles(const std::filesystem::path& folder,
                                                            LoadReport& report) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        std::string ext = it->path().extension().string();
        // Extensions are compared in lower case, so Click.WAV counts; the unsigned char keeps the
        // argument within the range std::tolower accepts.
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ext == ".wav" || ext == ".ogg" || ext == ".mp3" || ext == ".flac")
            files.push_back(it->path());
    }
    // An error partway through the folder also discards the files found so far.
    if (ec) {
        report.errors.push_back("cannot read the sound folder " + folder.string() + ": " +
                                ec.message());
        core::Log::error("audio", report.errors.back());
        return {};
    }
    // Directory order is unspecified, and sorting fixes which file wins a shared name: a.ogg and
    // a.wav are both named a, and a.wav, coming later, replaces a.ogg if it decodes or is merely
    // registered.
    std::sort(files.begin(), files.end());
    return files;
}

SoundLibrary::LoadReport SoundLibrary::loadFolder(const std::filesystem::path& folder) {
    LoadReport report;
    for (const auto& f : soundFiles(folder, report)) {
        const std::string name = f.stem().string();
        try {
            load(name, f);
            report.loaded.push_back(name);
        } catch (const AudioError& e) {
            report.errors.push_back(e.what());
            core::Log::error("audio", e.what());
        }
    }
    return report;
}

SoundLibrary::LoadReport SoundLibrary::registerFolder(const std::filesystem::path& folder) {
    LoadReport report;
    for (const auto& f : soundFiles(folder, report)) {
        std::string name = f.stem().string();
        // A decoded sound of this name gives way to the file, so the next get() decodes afresh.
        _sounds.erase(name);
        _registered[name] = f;
        report.loaded.push_back(std::move(name));
    }
    return report;
}

void SoundLibrary::add(std::shared_ptr<Sound> sound) {
    if (!sound)
        return;
    const std::string name = sound->name();
    _registered.erase(name);
    _sounds[name] = std::move(sound);
}

bool SoundLibrary::remove(std::string_view name) {
    // A name is in one map at most, so a hit here needs no look into _sounds.
    if (auto it = _registered.find(name); it != _registered.end()) {
        _registered.erase(it);
        return true;
    }
    auto it = _sounds.find(name);
    if (it == _sounds.end())
        return false;
    _sounds.erase(it);
    return true;
}

// Although const, this changes both mutable maps. has() goes through it too, so merely asking for
// a name may decode its file.
std::shared_ptr<Sound> SoundLibrary::get(std::string_view name) const {
    if (auto it = _sounds.find(name); it != _sounds.end())
        return it->second;
    auto file = _registered.find(name);
    if (file == _registered.end())
        return nullptr;
    // Key and path are copied out because erasing the entry destroys both.
    const std::string key = file->first;
    const std::filesystem::path path = file->second;
    _registered.erase(file);  // decoded or given up: never tried twice
    if (!_engine)
        return nullptr;
    try {
        auto sound = _engine->decode(key, path);
        _sounds[key] = sound;
        return sound;
    } catch (const AudioError& e) {
        core::Log::error("audio", e.what());
        return nullptr;
    }
}

std::vector<std::string> SoundLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (const auto& [name, sound] : _sounds)
        out.push_back(name);
    for (const auto& [name, file] : _registered)
        out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

std::shared_ptr<SoundChannel> SoundLibrary::play(std::string_view name, double startMs, int loops,
                                                 double volume) {
    auto sound = get(name);
    if (!sound) {
        core::Log::warning("audio", "no sound named " + std::string(name));
        return nullptr;
    }
    return sound->play(startMs, loops, volume);
}

}  // namespace platform::audio
