#pragma once
// One background music track at a time, endlessly, reached as app.mus. Screens name their
// track when they are added (app.mus->playLoop(assets::MenuS)); naming the track that plays
// leaves it undisturbed, another one fades the present track out and the new one in.
//
// Two paths:
//   native   - when the native audio bridge has music (AlternativeDroidAudioIntruder), the
//              track's ogg file plays on the device's media player;
//   embedded - else the track's sound plays on a sound channel and starts again (with its fade-in)
//              each time it ends.
// Volumes run from 0 to MAX_VOLUME (0.5). Fades are linear tweens of "volume" on the property
// tween engine, which keeps real time apart from the animation clocks. Make it with
// std::make_shared (fades refer to it weakly).
#include <memory>
#include <string>
#include <string_view>

#include "orrinFramework/util/EventSender.h"
#include "platform/tween/TweenTarget.h"
#include "project/sound/AudioEmitter.h"

namespace platform::audio {
class Sound;
class SoundChannel;
}  // namespace platform::audio

namespace project::sound {

class SoundManager;

class MusicManager : public AudioEmitter,
                     public platform::tween::TweenTarget,
                     public std::enable_shared_from_this<MusicManager> {
public:
    static constexpr double MAX_VOLUME = 0.5;
    static constexpr double FADE_DURATION = 1;
    // The level-end dialogs lower the music to this while their sound plays.
    static constexpr double LOWERED_VOLUME = 0.4;

    explicit MusicManager(std::shared_ptr<SoundManager> snd);
    ~MusicManager() override;
    MusicManager(const MusicManager&) = delete;
    MusicManager& operator=(const MusicManager&) = delete;

    // Makes the track the current one (see the header comment); fadeDuration in seconds.
    void playLoop(std::string_view musicClass, double fadeDuration = FADE_DURATION);
    // Forgets the current track and fades out what plays.
    void stopCurrentMusic();
    // Clears the mute flag; on the native path, starts the current track again from its start.
    void replayCurrentMusic();
    // 0.4 and 0.5 at once, without a fade.
    void fadeOut();
    void fadeIn();

    bool muted() const { return _muted; }
    // true fades out over one second and stops; false starts the current track from its start.
    void setMuted(bool value);
    double volume() const { return _volume; }
    void setVolume(double value);
    bool isPlaying() const;

    // Raised (no argument) each time a track on the embedded path ends and starts again.
    const std::shared_ptr<orrinFramework::util::EventSender>& onCompleted() const {
        return _onCompleted;
    }

    // The current track ("" none) and the one waiting for it to fade out ("" none).
    const std::string& currentMusic() const { return _musicClass; }
    const std::string& waitingMusic() const { return _newIncomeMusicClass; }
    const std::shared_ptr<platform::audio::SoundChannel>& channel() const { return _channel; }

    bool getTweenProperty(std::string_view name, double& out) const override;
    bool setTweenProperty(std::string_view name, double value) override;

private:
    static bool nativePath();
    void start();
    void stopping();
    void stopWhatPlays();
    void removeFades();
    void fadeTo(double value, double seconds, void (MusicManager::*then)());
    void onChangeFaded();
    void onTrackEnd();
    std::shared_ptr<platform::audio::Sound> trackSound(const std::string& track) const;

    std::shared_ptr<SoundManager> _snd;
    double _volume = MAX_VOLUME;
    bool _muted = false;
    std::shared_ptr<platform::audio::SoundChannel> _channel;
    std::string _musicClass;
    std::string _newIncomeMusicClass;
    double _fadeDuration = FADE_DURATION;
    std::shared_ptr<orrinFramework::util::EventSender> _onCompleted;
};

}  // namespace project::sound
