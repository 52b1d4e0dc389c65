#pragma once
// The generated avatar: a background and a face from the competition atlas, chosen from the
// player's cloud id (or, without one, the name), so one player has the same face everywhere.
// The player's own row shows the profile picture when there is one, else background 14 and
// face 20, which no other player gets.
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "project/specialEvents/competition/UserIconBaseCreator.h"

namespace project::specialEvents::competition {

class UserIconNonFriend : public UserIconBaseCreator {
public:
    static constexpr std::array<char, 36> PLAYER_ID_CHARACTERS = {
        'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r',
        's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    static constexpr int BACKGROUND_GROUPS = 20;
    static constexpr int FACE_GROUPS = 19;
    static constexpr int OWN_BACKGROUND = 14;
    static constexpr int OWN_FACE = 20;
    static constexpr int BACKGROUND_SIZE = 110;

    // The group (1..groups) of one symbol (a UTF-8 text of one letter): its place in
    // PLAYER_ID_CHARACTERS after lower-casing, 0 for any other letter, modulo groups. Anything
    // but one letter fails with "Input parameter must be one letter, not more and not null".
    static int getGroupByCharacterID(const std::string& symbol, int groups);
    // Background and face for a row that is not the player's own.
    static std::pair<int, int> pictureNumbers(const std::string& playerId, const std::string& name);

    // The background and face drawn by the generated path; (0, 0) when it drew none.
    std::pair<int, int> generated() const { return _generated; }

protected:
    void createNonFriendImage() override;
    // The generated face of the given numbers, as one batch in the record's mesh.
    void drawGenerated(int background, int face);

private:
    std::pair<int, int> _generated{0, 0};
};

}  // namespace project::specialEvents::competition
