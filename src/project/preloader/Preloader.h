#pragma once
// The launch splash: one launch picture, chosen by the screen's size, on the runtime's native
// display list (drawn over the GPU display tree) until the first screen change has closed its
// gate over the screen.
//
// The pictures are packed with the application as assets/preloader/PreImage_<W>_<H>.jpg.
// A picture stored upright is turned to landscape; it is then scaled to the full-screen height,
// stretched sideways when narrower than the screen, centred and cropped when wider.
#include <array>
#include <memory>
#include <string>

#include "platform/display/Sprite.h"

namespace platform::display {
class Image;
}

namespace project::preloader {

class Preloader : public platform::display::Sprite {
public:
    // The eleven picture names, in table order.
    static constexpr std::array<const char*, 11> PICTURE_NAMES = {
        "PreImage_960_640",   "PreImage_480_320",   "PreImage_2732_2048", "PreImage_1334_750",
        "PreImage_2208_1242", "PreImage_1136_640",  "PreImage_2048_1536", "PreImage_1024_768",
        "PreImage_2388_1668", "PreImage_2436_1125", "PreImage_2224_1668"};
    static constexpr const char* FOLDER = "assets/preloader/";

    // The picture for a full screen: the exact size when one is packed, else by shape.
    static std::string pictureNameFor(int fullScreenWidth, int fullScreenHeight, bool isPhoneLong);

    // Where the picture goes inside the splash (stage units of the native display list).
    struct Placement {
        bool turned = false;  // rotated by -90 degrees (an upright picture)
        double x = 0, y = 0;  // the container's position
        double scaleX = 1, scaleY = 1;
    };
    static Placement place(double pictureWidth, double pictureHeight, double fullScreenWidth,
                           double fullScreenHeight);

    // Builds the splash for a full screen of that size (the picture file read at once).
    static std::shared_ptr<Preloader> create(int fullScreenWidth, int fullScreenHeight,
                                             bool isPhoneLong);
    // Starts reading and decoding the picture for a screen of that size on a thread of its own
    // (main thread, before the window opens: it decodes while the GL context is made); the
    // create() that shows the same picture takes it, one for another picture decodes its own.
    static void decodeAhead(int fullScreenWidth, int fullScreenHeight, bool isPhoneLong);

    const std::string& pictureName() const { return _pictureName; }
    const std::shared_ptr<platform::display::Sprite>& container() const { return _container; }
    bool hasPicture() const { return _picture != nullptr; }

    // Takes the picture out and lets its pixels go.
    void destroy();

private:
    void build(int fullScreenWidth, int fullScreenHeight, bool isPhoneLong);

    std::string _pictureName;
    std::shared_ptr<platform::display::Sprite> _container;
    std::shared_ptr<platform::display::Image> _picture;
};

}  // namespace project::preloader
