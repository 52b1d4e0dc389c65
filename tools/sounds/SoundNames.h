#pragma once
// The one list of sound names the game plays: every effect and both music tracks, spelled as
// the game looks them up (file base names are part of the contract).
#include <string>
#include <vector>

namespace tools::sounds {

class SoundNames {
public:
    static const std::vector<std::string>& effects();  // the 56 effects
    static const std::vector<std::string>& music();    // "MenuS", "GamePlayS"
};

}  // namespace tools::sounds
