#pragma once
// The game's short sound effects, reached as app.snd: app.snd->playSound(assets::ClickS).
//
// Every play is a new channel of the platform. The manager keeps the records of what plays
// (oldest first) so that effects can be stopped by asset, silenced by the player's switch
// (muted) and paused with their positions while the application is away (onDeActivate /
// onActivate). A play the platform grants no channel is dropped silently; nothing here throws.
//
// Sounds come from a SoundLibrary: the one given, else the embedded sounds of the application
// directory (assets/sounds) on the shared audio engine. Without an audio device that engine is
// silent but keeps time, so positions and completion notices behave the same.
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "project/sound/AudioEmitter.h"
#include "project/sound/SoundData.h"

namespace platform::audio {
class SoundLibrary;
}

namespace project::sound {

class SoundManager : public AudioEmitter {
public:
    static constexpr double MAX_VOLUME = 1;
    static constexpr const char* SOUND_FOLDER = "assets/sounds";

    // Sets the platform's playback mode to "ambient".
    explicit SoundManager(std::shared_ptr<platform::audio::SoundLibrary> library = nullptr);
    ~SoundManager() override;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // A new play of the asset from fromPosition ms at volume (NaN: the manager's volume).
    void playSound(std::string_view soundClass, double fromPosition = 0,
                   double volume = std::numeric_limits<double>::quiet_NaN());
    // The same for a ready sound, recorded under the id.
    void playSoundInstance(std::shared_ptr<platform::audio::Sound> soundInstance,
                           std::string soundId, double fromPosition = 0,
                           double volume = std::numeric_limits<double>::quiet_NaN());
    // The oldest playing instance of the asset / with the id; no completion event.
    void stopSound(std::string_view soundClass);
    void stopSoundById(std::string_view soundId);
    // The oldest playing instance of the asset falls to silence over one second (still recorded).
    void fadeOutSound(std::string_view soundClass);
    void stopAllSounds();

    // Pauses every playing effect, remembering its position; onActivate plays them again from
    // there, in the order they first started.
    void onDeActivate();
    void onActivate();

    double volume() const { return _volume; }
    void setVolume(double value) { _volume = value; }
    bool muted() const { return _muted; }
    // true stops every effect; false only lets later plays sound.
    void setMuted(bool value);

    // Raised with the asset (std::string) / the id when an effect ends by itself.
    const std::shared_ptr<orrinFramework::util::EventSender>& soundCompletedWithClass() const {
        return _soundCompletedWithClass;
    }
    const std::shared_ptr<orrinFramework::util::EventSender>& soundCompletedWithId() const {
        return _soundCompletedWithId;
    }

    // The library the effects (and the embedded music path) are taken from; null when the
    // audio engine could not be reached.
    const std::shared_ptr<platform::audio::SoundLibrary>& library() const { return _library; }
    const std::vector<SoundData>& playingSounds() const { return _sounds; }
    const std::vector<SoundData>& pausedSounds() const { return _pausedSounds; }

private:
    void play(std::shared_ptr<platform::audio::Sound> sound, std::string soundClass,
              std::string soundId, double fromPosition, double volume);
    void onSoundComplete(const platform::audio::SoundChannel* channel);
    void stopRecord(std::size_t index);

    std::shared_ptr<platform::audio::SoundLibrary> _library;
    double _volume = MAX_VOLUME;
    bool _muted = false;
    std::vector<SoundData> _sounds;
    std::vector<SoundData> _pausedSounds;
    std::shared_ptr<orrinFramework::util::EventSender> _soundCompletedWithClass;
    std::shared_ptr<orrinFramework::util::EventSender> _soundCompletedWithId;
};

}  // namespace project::sound
