#pragma once
// The avatar of a leaderboard row: the picture (made by a subclass) fitted into 120 design units
// at (16, 16), under the competition's frame "icon_base", whose hue is turned a quarter back on
// the player's own row so that row stands out.
#include <memory>

#include "project/abstract/interfaces/IView.h"
#include "project/specialEvents/competition/LeaderBoardView.h"

namespace project::cloud {
struct FriendData;
}
namespace platform::display {
class ColorMatrixFilter;
}

namespace project::specialEvents::competition {

class UserIconBaseCreator : public LeaderBoardView, public project::abstract::interfaces::IView {
public:
    static constexpr int IMAGE_SIZE = 120;
    static constexpr int IMAGE_OFFSET = 16;
    static constexpr int FRAME_OFFSET = 3;
    static constexpr double FRAME_SCALE = 0.94;
    // On the scale where -1 and 1 are half turns: a quarter turn back.
    static constexpr double OWN_FRAME_HUE = -0.5;

    // The record whose avatar is drawn; its picture fields are read and filled.
    std::shared_ptr<project::cloud::FriendData> friendData;
    void setIsFriend(bool value) { _isFriend = value; }
    bool isFriend() const { return _isFriend; }

    // The picture (the photo path for a friend, else the generated one), then the frame.
    void create() override;
    // Frees the frame and detaches the record's photo without disposing it (the record keeps
    // it for the next leaderboard), then the view.
    void destroy() override;
    void setPosition(const platform::display::Point& point) override {
        LeaderBoardView::setPosition(point);
    }

    const DisplayPtr& frame() const { return _frame; }
    // The picture shown under the frame (the record's image or mesh), null before create().
    const DisplayPtr& picture() const { return _picture; }

protected:
    virtual void createFriendImage() {}
    virtual void createNonFriendImage() {}
    // Fits the picture's longer side to 120 design units, places it at (16, 16) and shows it.
    void adaptImageSize(const DisplayPtr& picture);

private:
    void createFrame();

    bool _isFriend = false;
    DisplayPtr _frame;
    DisplayPtr _picture;
};

}  // namespace project::specialEvents::competition
