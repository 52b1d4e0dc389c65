/*
 * Logs a player's error at once and posts it to the main thread, where the listener is looked up
 * only when the notice runs.
 */
#include "platform/audio/MusicPlayer.h"

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

namespace platform::audio {

void MusicPlayer::postError(const std::string& message) {
    core::Log::warning("audio", "music player: " + message);
    std::weak_ptr<MusicPlayer> weak = weak_from_this();
    core::MainThread::post([weak, message] {
        if (auto self = weak.lock()) {
            if (self->_onError)
                self->_onError(message);
        }
    });
}

}  // namespace platform::audio
