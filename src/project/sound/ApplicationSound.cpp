/*
 * Forwards the sound queries and commands to the managers held by the Application singleton, and
 * the native music ones to static calls of the bridge. While a manager is unset, its queries
 * answer false and its commands do nothing.
 */
#include "project/sound/ApplicationSound.h"

#include "project/app/Application.h"
#include "project/sound/AlternativeDroidAudioIntruder.h"
#include "project/sound/MusicManager.h"
#include "project/sound/SoundManager.h"

namespace project::sound {

namespace {
// Returned by value, so the caller's copy keeps the manager alive until its call ends.
std::shared_ptr<SoundManager> snd() {
    return app::Application::instance().snd;
}
std::shared_ptr<MusicManager> mus() {
    return app::Application::instance().mus;
}
}  // namespace

// "On" means present and not muted; a track need not be playing.
bool ApplicationSound::isMusicOn() {
    auto music = mus();
    return music && !music->muted();
}

void ApplicationSound::setMusicMuted(bool muted) {
    if (auto music = mus())
        music->setMuted(muted);
}

void ApplicationSound::replayMusic() {
    if (auto music = mus())
        music->replayCurrentMusic();
}

bool ApplicationSound::isSoundOn() {
    auto sounds = snd();
    return sounds && !sounds->muted();
}

void ApplicationSound::onSoundDeactivate() {
    if (auto sounds = snd())
        sounds->onDeActivate();
}

void ApplicationSound::onSoundActivate() {
    if (auto sounds = snd())
        sounds->onActivate();
}

bool ApplicationSound::hasNativeMusic() {
    return AlternativeDroidAudioIntruder::isMusicAvailable();
}

void ApplicationSound::stopNativeMusic() {
    AlternativeDroidAudioIntruder::stopMusic();
}

}  // namespace project::sound
