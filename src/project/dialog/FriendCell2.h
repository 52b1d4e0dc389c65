#pragma once
// One row of the friends who passed the player: the row picture, the friend's profile picture,
// the cut name and the level the friend plays now.
#include <memory>
#include <string>

#include "project/abstract/View.h"

namespace platform::display {
class Image;
class TextField;
}  // namespace platform::display

namespace project::dialog {

class FriendCell2 : public abstract::View {
public:
    // Names are shown up to this many 16-bit text units, then "...".
    static constexpr std::size_t NAME_UNITS = 11;
    static constexpr double PICTURE_SIDE = 100;

    static std::shared_ptr<FriendCell2> create(const std::string& friendId);
    explicit FriendCell2(std::string friendId) : _friendId(std::move(friendId)) {}

    // The name as a row shows it: empty → "...", longer than NAME_UNITS → its first NAME_UNITS
    // followed by "..." (a character is never split), else whole.
    static std::string shownName(const std::string& name);

    const std::string& nameText() const { return _nameText; }
    const std::string& levelText() const { return _levelText; }
    const std::shared_ptr<platform::display::Image>& picture() const { return _picture; }
    void destroy() override;

private:
    void build();

    std::string _friendId;
    std::string _nameText, _levelText;
    std::shared_ptr<platform::display::Image> _picture;
};

}  // namespace project::dialog
