/*
 * Plays effects and keeps one record for each granted channel in _sounds, appended at the end so
 * that the oldest comes first. playSound and playSoundInstance both end in play(), which ties the
 * channel's completion notice to onSoundComplete; that removes the record and raises the event.
 * Stopping and pausing clear the notice before they stop the channel, so only an effect that ends
 * by itself is reported. Deactivation moves the records to _pausedSounds, and activation turns
 * them into new plays.
 */
#include "project/sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Log.h"
#include "platform/tween/PropertyTweener.h"

namespace project::sound {

using platform::audio::Sound;
using platform::audio::SoundChannel;
using platform::audio::SoundLibrary;

namespace {
constexpr const char* TAG = "SoundManager";

// The embedded sounds of the application directory, each decoded when first played (the two
// music tracks alone are some 10 MB of samples). A missing device or folder leaves the game
// silent; it never stops the start-up.
std::shared_ptr<SoundLibrary> embeddedSounds() {
    try {
        auto engine = platform::audio::AudioEngine::shared();
        if (!engine)
            return nullptr;
        auto library = std::make_shared<SoundLibrary>(engine);
        const auto folder = engine->applicationDirectory() / SoundManager::SOUND_FOLDER;
        std::error_code ec;
        // The error_code form reports a missing folder as false instead of throwing. The library
        // is returned empty rather than null, so MusicManager can still load tracks through it.
        if (!std::filesystem::is_directory(folder, ec)) {
            platform::core::Log::warning(TAG, "no sound folder " + folder.string());
            return library;
        }
        const auto report = library->registerFolder(folder);
        // Files that could not be registered are logged one by one and do not prevent the library
        // from being used.
        for (const auto& e : report.errors)
            platform::core::Log::warning(TAG, e);
        return library;
    } catch (const std::exception& e) {
        platform::core::Log::warning(TAG, std::string("sound is off: ") + e.what());
        return nullptr;
    }
}
}  // namespace

// embeddedSounds() runs only when no library is given. It may return null, hence the check before
// the engine is touched; playSound then finds no sound and stays silent.
SoundManager::SoundManager(std::shared_ptr<SoundLibrary> library)
    : _library(library ? std::move(library) : embeddedSounds()),
      _soundCompletedWithClass(orrinFramework::util::EventSender::create(this)),
      _soundCompletedWithId(orrinFramework::util::EventSender::create(this)) {
    if (_library && _library->engine())
        _library->engine()->setPlaybackMode(platform::audio::PlaybackMode::Ambient);
}

SoundManager::~SoundManager() {
    // Channels may outlive the manager; their notices must not reach it.
    for (auto& r : _sounds)
        if (r.channel)
            r.channel->setOnComplete(nullptr);
}

// Muted plays are discarded, not queued: unmuting does not bring them back.
void SoundManager::playSound(std::string_view soundClass, double fromPosition, double volume) {
    if (_muted)
        return;
    std::shared_ptr<Sound> sound = _library ? _library->get(soundClass) : nullptr;
    if (!sound)
        return;  // an asset this build lacks sounds as silence
    play(std::move(sound), std::string(soundClass), "", fromPosition, volume);
}

void SoundManager::playSoundInstance(std::shared_ptr<Sound> soundInstance, std::string soundId,
                                     double fromPosition, double volume) {
    if (_muted || !soundInstance)
        return;
    play(std::move(soundInstance), "", std::move(soundId), fromPosition, volume);
}

void SoundManager::play(std::shared_ptr<Sound> sound, std::string soundClass, std::string soundId,
                        double fromPosition, double volume) {
    // NaN stands for "not given", because 0 is a valid volume. With _volume at 1, an omitted
    // volume plays at 1, while 0.3 or 0 is used as passed.
    const double v = std::isnan(volume) ? _volume : volume;
    auto channel = sound->play(fromPosition, 1, v);
    if (!channel)
        return;  // no channel granted: dropped without a record
    // The notice holds a bare pointer, used only for comparison. Capturing the shared_ptr would
    // let the channel own itself through its own callback.
    const SoundChannel* key = channel.get();
    channel->setOnComplete([this, key] { onSoundComplete(key); });
    _sounds.push_back(SoundData{std::move(sound), std::move(channel), std::move(soundClass),
                                std::move(soundId), 0});
}

void SoundManager::onSoundComplete(const SoundChannel* channel) {
    auto it = std::find_if(_sounds.begin(), _sounds.end(),
                           [channel](const SoundData& r) { return r.channel.get() == channel; });
    if (it == _sounds.end())
        return;
    // The record is moved out and erased before the events go out, since a listener may play or
    // stop effects and so change _sounds, which would invalidate the iterator.
    SoundData record = std::move(*it);
    _sounds.erase(it);
    record.channel->setOnComplete(nullptr);
    if (!record.soundClass.empty())
        _soundCompletedWithClass->dispatch(record.soundClass);
    if (!record.soundId.empty())
        _soundCompletedWithId->dispatch(record.soundId);
}

// index must be below _sounds.size(). The local record keeps the channel alive after the erase,
// until it has been stopped.
void SoundManager::stopRecord(std::size_t index) {
    SoundData record = std::move(_sounds[index]);
    _sounds.erase(_sounds.begin() + static_cast<std::ptrdiff_t>(index));
    if (record.channel) {
        record.channel->setOnComplete(nullptr);
        record.channel->stop();
    }
}

void SoundManager::stopSound(std::string_view soundClass) {
    for (std::size_t i = 0; i < _sounds.size(); ++i) {
        // Ready instances carry an empty soundClass; the first test keeps an empty argument from
        // matching them.
        if (!_sounds[i].soundClass.empty() && _sounds[i].soundClass == soundClass) {
            stopRecord(i);
            return;
        }
    }
}

void SoundManager::stopSoundById(std::string_view soundId) {
    for (std::size_t i = 0; i < _sounds.size(); ++i) {
        if (!_sounds[i].soundId.empty() && _sounds[i].soundId == soundId) {
            stopRecord(i);
            return;
        }
    }
}

void SoundManager::fadeOutSound(std::string_view soundClass) {
    for (auto& r : _sounds) {
        if (r.channel && !r.soundClass.empty() && r.soundClass == soundClass) {
            auto& engine = platform::tween::PropertyTweener::shared();
            // A volume fade already running on this channel is removed first, so the new one has
            // the volume to itself. The notice stays set: the effect still reports its completion
            // when it ends.
            engine.removeTweens(platform::tween::TweenKey(r.channel), {"volume"});
            engine.tween(r.channel, 1.0, {{"volume", 0.0}});
            return;
        }
    }
}

void SoundManager::stopAllSounds() {
    // Taken from the end, so no remaining record has to be shifted.
    while (!_sounds.empty())
        stopRecord(_sounds.size() - 1);
}

// Effects started as A, B, C are taken from the back and stored as C, B, A. The position is read
// before stop(), while the channel is still playing.
void SoundManager::onDeActivate() {
    while (!_sounds.empty()) {
        SoundData record = std::move(_sounds.back());
        _sounds.pop_back();
        if (record.channel) {
            record.pausePosition = record.channel->position();
            record.channel->setOnComplete(nullptr);
            record.channel->stop();
        }
        _pausedSounds.push_back(std::move(record));
    }
}

void SoundManager::onActivate() {
    // Paused newest first, so taking them from the end resumes them oldest first.
    std::vector<SoundData> paused = std::move(_pausedSounds);
    // The list is emptied before anything plays, so each record is resumed at most once.
    _pausedSounds.clear();
    while (!paused.empty()) {
        SoundData record = std::move(paused.back());
        paused.pop_back();
        // An asset is looked up in the library again by name; a ready instance has no such name
        // and is played from the sound kept in its record. If the manager was muted meanwhile,
        // both calls return at once and the paused effects are dropped.
        if (!record.soundClass.empty())
            playSound(record.soundClass, record.pausePosition);
        else if (!record.soundId.empty())
            playSoundInstance(record.sound, record.soundId, record.pausePosition);
    }
}

void SoundManager::setMuted(bool value) {
    if (value == _muted)
        return;
    _muted = value;
    if (_muted)
        stopAllSounds();
}

}  // namespace project::sound
