#pragma once
// The base of the three audio managers (SoundManager, MusicManager and the native audio bridge
// AlternativeDroidAudioIntruder). A sound asset is known by its name; a qualified name
// ("project.sound.MenuS", "project::sound::MenuS") is reduced to the bare name, which is what
// the music file names are formed from.
#include <string>
#include <string_view>

namespace project::sound {

class AudioEmitter {
public:
    virtual ~AudioEmitter() = default;

    // "MenuS" for "MenuS", "a.b.MenuS", "a::b::MenuS" or "a.b::MenuS".
    static std::string getClassName(std::string_view asset);

protected:
    AudioEmitter() = default;
};

}  // namespace project::sound
