#pragma once
// The publisher's full-screen cross-promotion: the promoted game's picture framed by the back
// movie, which opens that game's store page when tapped, and a close button. The panel is fitted
// to the screen above the bottom banner (adaptDialogSize).
#include <memory>

#include "project/specialEvents/xmasGift/BaseSantaEventDialog.h"

namespace platform::display {
class Texture;
}

namespace project::dialog {

class MoreGamesDialog : public ::project::specialEvents::xmasGift::BaseSantaEventDialog {
public:
    // Panel and picture sizes (design units) on phones and on tablets.
    static constexpr double PHONE_WIDTH = 1912;
    static constexpr double PHONE_HEIGHT = 1320;
    static constexpr double PHONE_PICTURE_WIDTH = 1876;
    static constexpr double PHONE_PICTURE_HEIGHT = 1080;
    static constexpr double TABLET_WIDTH = 1634;
    static constexpr double TABLET_HEIGHT = 1438;
    static constexpr double TABLET_PICTURE_WIDTH = 1598;
    static constexpr double TABLET_PICTURE_HEIGHT = 1198;
    // Space kept free above and below a phone's panel, and a tablet's scale and lift over a
    // bottom banner (design units).
    static constexpr double PHONE_MARGIN = 100;
    static constexpr double TABLET_BANNER_SCALE = 0.9;
    static constexpr double TABLET_BANNER_LIFT = 80;

    // The picture may be none: then only the back, the title and the close button show.
    explicit MoreGamesDialog(std::shared_ptr<platform::display::Texture> promoInterstitial);

    const std::shared_ptr<platform::display::Image>& picture() const { return _picture; }
    const std::shared_ptr<buttons::TouchButton>& pictureButton() const { return _pictureBtn; }
    void destroy() override;

protected:
    void build() override;
    void updateDialogPositionAfterCreation() override;
    // Scales and places the panel for the screen and the bottom banner.
    virtual void adaptDialogSize();

private:
    void onPictureTouched();

    bool _isPhone;
    std::shared_ptr<platform::display::Texture> _texture;
    std::shared_ptr<platform::display::Image> _picture;
    std::shared_ptr<buttons::TouchButton> _pictureBtn;
};

}  // namespace project::dialog
