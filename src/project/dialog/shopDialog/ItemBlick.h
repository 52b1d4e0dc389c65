#pragma once
// One sparkle of a shop card: the picture "shopItemPart3" that grows to full size and fades in,
// then shrinks and fades out, again and again, until destroyed. It starts at a random scale and
// alpha and grows or shrinks first with even chance; each grow but a first one waits a random
// 0 to 0.7 s. Draws come from the generator its card hands in, so the game's own draws (a level
// in play) are not moved by a shop.
#include <memory>

#include "platform/core/Random.h"
#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace platform::display {
class Image;
}

namespace project::dialog::shopDialog {

class ItemBlick : public abstract::View {
public:
    static constexpr const char* PICTURE = "shopItemPart3";
    static constexpr double PHASE_TIME = 1.0;
    // A grow waits a whole number of hundredths of a second up to this many.
    static constexpr int MAX_DELAY_HUNDREDTHS = 70;

    // position: the sparkle's centre on its card, design units.
    static std::shared_ptr<ItemBlick> create(platform::display::Point position,
                                             std::shared_ptr<platform::core::Random> random);
    ItemBlick(platform::display::Point position, std::shared_ptr<platform::core::Random> random);

    const std::shared_ptr<platform::display::Image>& picture() const { return _picture; }
    bool isGrowing() const { return _growing; }
    void destroy() override;

private:
    void start();
    void grow(bool atStart);
    void shrink();

    platform::display::Point _position;
    std::shared_ptr<platform::core::Random> _random;
    std::shared_ptr<platform::display::Image> _picture;
    bool _growing = false;
};

}  // namespace project::dialog::shopDialog
