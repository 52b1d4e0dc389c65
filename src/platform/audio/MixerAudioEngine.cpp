/*
 * Plays sounds through SDL_mixer, or merely keeps time when no mixer is open. Decoding yields a
 * sound that owns its samples; playing it creates a channel that takes a mixer voice and sounds a
 * view into those samples. The per-frame update finds channels past their end, completes them and
 * drops them from the engine's list. The voice table and the count of open mixers belong to the
 * whole process and have no lock, so several engines can share the mixer but must stay on one
 * thread. Shutdown stops the channels before it closes the mixer.
 */
#include "platform/audio/MixerAudioEngine.h"

// Sections: 1. mixer voices  2. sounds and channels  3. the engine  4. the shared engine

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/audio/AudioError.h"
#include "platform/audio/MixerMusicPlayer.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceContext.h"

namespace platform::audio {

// ---- 1. mixer voices ---------------------------------------------------------------------
// SDL_mixer's channels are global to the process. Each play takes a voice that no other play
// holds and gives it back when it stops or ends, so halting one play never cuts another that
// happens to reuse the mixer channel.
namespace {
// Trivially destructible and constant-initialised: the shared engine is destroyed at exit,
// after function-local statics made later, and still gives its voices back then.
class Voices {
public:
    static constexpr int MAX = 256;

    // Hands out the lowest free voice, or -1 when all are taken or the mixer grants too few. Mixer
    // channels are allocated on demand: 8 for voice 0, 16 once voice 8 is needed, then 32,
    // doubling up to 256.
    int acquire() {
        for (int i = 0; i < MAX; ++i) {
            if (_used[i])
                continue;
            if (i >= _allocated) {
                const int wanted = std::min(MAX, std::max(8, i * 2));
                if (Mix_AllocateChannels(wanted) < i + 1)
                    return -1;
                _allocated = wanted;
            }
            _used[i] = true;
            return i;
        }
        return -1;
    }
    void release(int voice) {
        if (voice >= 0 && voice < MAX)
            _used[voice] = false;
    }
    // Forgetting the allocated count makes the next acquire() ask a newly opened mixer for
    // channels again.
    void reset() {
        for (bool& u : _used)
            u = false;
        _allocated = 0;
    }

private:
    bool _used[MAX] = {};
    int _allocated = 0;
};
constinit Voices gVoices;
Voices& voices() {
    return gVoices;
}
// Shutdown uses this to tell whether it is closing the last user of the mixer.
int mixerOpenCount = 0;  // engines sharing the opened mixer

std::string sdlError() {
    const char* e = SDL_GetError();
    return e && *e ? std::string(e) : std::string("unknown error");
}
}  // namespace

// ---- 2. sounds and channels --------------------------------------------------------------
class MixerSound final : public Sound {
public:
    MixerSound(std::string name, double lengthMs, std::weak_ptr<AudioEngine> engine,
               Mix_Chunk* chunk)
        : Sound(std::move(name), lengthMs, std::move(engine)), _chunk(chunk) {}
    // Each channel holds a reference to its sound, so the samples cannot be freed while a channel
    // still plays them.
    ~MixerSound() override {
        if (_chunk)
            Mix_FreeChunk(_chunk);
    }
    Mix_Chunk* chunk() const { return _chunk; }

private:
    Mix_Chunk* _chunk;  // null without a mixer
};

class MixerChannel final : public SoundChannel {
public:
    MixerChannel(const std::shared_ptr<Sound>& sound, double startMs, int loops, double volume)
        : SoundChannel(sound->name(), sound->lengthMs(), startMs, loops, volume), _sound(sound) {}
    // Needed here because the base destructor could no longer reach this class's releaseVoice().
    ~MixerChannel() override { releaseVoice(); }

    // Starts the sounding part; false when the mixer refuses.
    bool startVoice(const MixerAudioEngine::Format& format) {
        // A sound without mixer samples, or one of another Sound class, still gets its channel:
        // true here means granted, not audible.
        auto* sound = dynamic_cast<MixerSound*>(_sound.get());
        if (!sound || !sound->chunk() || format.bytesPerFrame <= 0)
            return true;  // time only
        Mix_Chunk* chunk = sound->chunk();
        const auto frame = static_cast<Uint32>(format.bytesPerFrame);
        // The start is rounded down to a whole frame so that playback cannot begin in the middle
        // of a sample or with the stereo sides swapped. 250 ms at 44100 Hz is frame 11025, or byte
        // 44100 with 4 bytes per frame.
        const auto frames = static_cast<Uint32>(std::floor(startMs() / 1000.0 * format.frequency));
        const Uint32 offset = std::min(chunk->alen / frame * frame, frames * frame);
        if (offset >= chunk->alen)
            return true;  // nothing left to sound
        _voice = voices().acquire();
        if (_voice < 0)
            return false;
        // This chunk points into the sound's samples without copying them. As the mixer repeats
        // the chunk it is given, every loop begins at the start offset too, not at the beginning
        // of the sound.
        _part = Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
        if (!_part) {
            voices().release(_voice);
            _voice = -1;
            return false;
        }
        // Set before playback because the mixer channel may still carry the volume of its previous
        // user. 0.5 becomes 64 of 128.
        Mix_Volume(_voice, static_cast<int>(std::lround(volume() * MIX_MAX_VOLUME)));
        // The mixer counts repeats after the first play, so three plays are passed as 2.
        if (Mix_PlayChannel(_voice, _part, loops() - 1) < 0) {
            core::Log::warning("audio", "mixer refused a channel: " + sdlError());
            releaseVoice();
            return false;
        }
        return true;
    }

protected:
    // The halt comes first: the mixer must stop reading the part before it is freed, and the voice
    // must be silent before another play can take it. Clearing both members makes a second call
    // harmless, such as the destructor's after a stop.
    void releaseVoice() override {
        if (_voice >= 0) {
            Mix_HaltChannel(_voice);
            voices().release(_voice);
            _voice = -1;
        }
        if (_part) {
            Mix_FreeChunk(_part);  // frees the header only: the samples belong to the sound
            _part = nullptr;
        }
    }
    void applyVolume(double v) override {
        if (_voice >= 0)
            Mix_Volume(_voice, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    }

private:
    std::shared_ptr<Sound> _sound;  // keeps the samples alive while they sound
    int _voice = -1;
    Mix_Chunk* _part = nullptr;
};

// ---- 3. the engine -----------------------------------------------------------------------
std::shared_ptr<MixerAudioEngine> MixerAudioEngine::create() {
    return create(Options{});
}

std::shared_ptr<MixerAudioEngine> MixerAudioEngine::create(Options options) {
    // Read out now, because `options` is moved from on the next line.
    const bool tryDevice = options.openDevice;
    auto engine = std::shared_ptr<MixerAudioEngine>(new MixerAudioEngine(std::move(options)));
    engine->open(tryDevice);
    return engine;
}

// The folder for relative paths is the given one, else the executable's, else the current
// directory. The string from SDL_GetBasePath belongs to the caller, hence the SDL_free.
MixerAudioEngine::MixerAudioEngine(Options options) : _limit(std::max(1, options.channelLimit)) {
    if (!options.applicationDirectory.empty()) {
        setApplicationDirectory(options.applicationDirectory);
    } else if (char* base = SDL_GetBasePath()) {
        setApplicationDirectory(base);
        SDL_free(base);
    } else {
        setApplicationDirectory(std::filesystem::current_path());
    }
}

void MixerAudioEngine::open(bool tryDevice) {
    if (!tryDevice) {
        _output = Output::None;
        return;
    }
    auto openMixer = [this]() -> bool {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
            return false;
        _sdlAudioInit = true;
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) < 0) {
            // Undoing the init lets a second attempt start the audio subsystem afresh, with a
            // different driver.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            _sdlAudioInit = false;
            return false;
        }
        return true;
    };
    bool opened = openMixer();
    // The driver hint is read only when the subsystem starts, so the fallback is tried only if
    // nobody else in the process has audio running.
    if (!opened && SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        // No loudspeaker (or no sound server): SDL's dummy driver keeps decoding working.
        core::Log::warning("audio", "no audio device (" + sdlError() + "); playing silently");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        opened = openMixer();
    }
    if (!opened) {
        core::Log::warning("audio", "no audio mixer (" + sdlError() + "); keeping time only");
        _output = Output::None;
        return;
    }
    ++mixerOpenCount;
    // The driver in use is asked for, since the dummy one can also be selected from outside, in
    // which case the first attempt succeeds.
    const char* driver = SDL_GetCurrentAudioDriver();
    _output = (driver && std::string_view(driver) == "dummy") ? Output::Dummy : Output::Device;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        _format.frequency = frequency;
        // 16-bit stereo gives 16 / 8 * 2 = 4 bytes per frame.
        _format.bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    }
}

MixerAudioEngine::~MixerAudioEngine() {
    shutdown();
}

// Channels stop while the mixer is still open and their voices are valid. A second call finds no
// channels, no output and no audio init left to undo.
void MixerAudioEngine::shutdown() {
    stopAll();
    if (_output != Output::None) {
        // Halting all channels and clearing the voice table would cut off other engines, so only
        // the last one does it.
        if (--mixerOpenCount == 0) {
            Mix_HaltChannel(-1);
            voices().reset();
        }
        // SDL_mixer counts its opens, so each engine that opened it closes it once.
        Mix_CloseAudio();
        _output = Output::None;
        _format = Format{};  // plays from now on keep time only
    }
    if (_sdlAudioInit) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _sdlAudioInit = false;
    }
}

std::shared_ptr<Sound> MixerAudioEngine::decode(const std::string& name,
                                                const std::filesystem::path& file) {
    // With an error code, a failing lookup gives false instead of a filesystem exception, and the
    // caller sees an AudioError. Folders are refused as well.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        throw AudioError("Sound '" + name + "': no such file " + file.string());
    }
    if (_output != Output::None) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
        if (!chunk) {
            throw AudioError("Sound '" + name + "' does not decode (" + file.string() +
                             "): " + sdlError());
        }
        // The mixer has converted the samples to its own output format, so the length follows from
        // `_format`, not from the file: 176400 bytes at 4 per frame and 44100 Hz are 1000 ms.
        double lengthMs = 0;
        if (_format.bytesPerFrame > 0 && _format.frequency > 0) {
            lengthMs =
                static_cast<double>(chunk->alen / static_cast<Uint32>(_format.bytesPerFrame)) *
                1000.0 / _format.frequency;
        }
        return std::make_shared<MixerSound>(name, lengthMs, weak_from_this(), chunk);
    }
    // Without a mixer only the length matters; SDL reads WAV files by itself.
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wavFormat, &buffer, &length)) {
        throw AudioError("Sound '" + name + "' does not decode (" + file.string() +
                         "): " + sdlError());
    }
    SDL_FreeWAV(buffer);
    // Nothing was converted on this path, so the file's own format counts: 44100 bytes of 16-bit
    // mono at 22050 Hz are 1000 ms.
    const int frame = static_cast<int>(SDL_AUDIO_BITSIZE(wavFormat.format) / 8) * wavFormat.channels;
    const double lengthMs =
        (frame > 0 && wavFormat.freq > 0)
            ? static_cast<double>(length / static_cast<Uint32>(frame)) * 1000.0 / wavFormat.freq
            : 0.0;
    return std::make_shared<MixerSound>(name, lengthMs, weak_from_this(), nullptr);
}

// Lets go of the engine's reference only; a caller that kept the channel still has a valid object.
void MixerAudioEngine::dropFinished() {
    std::erase_if(_channels, [](const std::shared_ptr<MixerChannel>& c) {
        return c->wasStopped() || c->hasCompleted();
    });
}

// Counts rather than taking the list's size, because stopped channels stay listed until the next
// dropFinished().
int MixerAudioEngine::activeChannels() const {
    return static_cast<int>(std::count_if(_channels.begin(), _channels.end(),
                                          [](const auto& c) { return c->isPlaying(); }));
}

// Returns null for a missing sound, at the limit, or when the mixer refuses a voice. Channels that
// only keep time count towards the limit like audible ones.
std::shared_ptr<SoundChannel> MixerAudioEngine::play(const std::shared_ptr<Sound>& sound,
                                                     double startMs, int loops, double volume) {
    if (!sound)
        return nullptr;
    dropFinished();
    if (activeChannels() >= _limit)
        return nullptr;
    auto channel = std::make_shared<MixerChannel>(sound, startMs, loops, volume);
    if (!channel->startVoice(_format))
        return nullptr;
    _channels.push_back(channel);
    return channel;
}

void MixerAudioEngine::update() {
    // The ended channels are collected first because a completion notice can start another sound,
    // and play() changes `_channels`, which would break a loop over it.
    std::vector<std::shared_ptr<MixerChannel>> ended;
    for (const auto& c : _channels) {
        if (!c->wasStopped() && !c->hasCompleted() && c->hasReachedEnd())
            ended.push_back(c);
    }
    for (const auto& c : ended)
        c->complete();  // in the order the plays started
    dropFinished();
}

void MixerAudioEngine::setChannelLimit(int limit) {
    // Lowering the limit stops nothing; play() refuses new channels until enough running ones have
    // ended.
    _limit = std::max(1, limit);
}

void MixerAudioEngine::stopAll() {
    // The list is emptied before any channel stops, so the loop runs over a local copy that calls
    // back into the engine cannot change.
    auto channels = std::move(_channels);
    _channels.clear();
    for (const auto& c : channels)
        c->stop();
}

std::shared_ptr<MusicPlayer> MixerAudioEngine::createMusicPlayer() {
    // The flag is true for the dummy driver as well, since a mixer is open then too.
    return std::make_shared<MixerMusicPlayer>(applicationDirectory(), _output != Output::None);
}

// ---- 4. the shared engine ----------------------------------------------------------------
namespace {
// The local struct gives the service context a type that no other code can name, so the slot
// cannot clash with another service. It is returned by reference so that callers can fill or
// replace it.
std::shared_ptr<AudioEngine>& installedEngine() {
    struct Slot {
        std::shared_ptr<AudioEngine> engine;
    };
    return platform::core::ServiceContext::current().get<Slot>().engine;
}
}  // namespace

// The default engine is made on the first call that finds the slot empty, which includes the first
// one after setShared(nullptr).
std::shared_ptr<AudioEngine> AudioEngine::shared() {
    auto& e = installedEngine();
    if (!e)
        e = MixerAudioEngine::create();
    return e;
}

// The previous engine loses this reference; if it was the last, its destructor shuts it down.
void AudioEngine::setShared(std::shared_ptr<AudioEngine> engine) {
    installedEngine() = std::move(engine);
}

}  // namespace platform::audio
