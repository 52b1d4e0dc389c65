#pragma once
// A shop item button: the back and an icon of the common atlas (at most 96 design units high);
// the super proposal turns a circle behind its icon.
#include <cstdint>
#include <memory>
#include <string>

#include "project/buttons/TouchButton.h"

namespace platform::display {
class Image;
}

namespace project::buttons {

class ShopButton : public TouchButton {
public:
    static constexpr const char* SUPER_PROPOSAL_ICON = "superProposalIcon";
    static constexpr int MAX_ICON_HEIGHT = 96;
    static constexpr double CIRCLE_TURN_TIME = 3.4;

    static std::shared_ptr<ShopButton> create(std::int32_t num, const std::string& backTextureName,
                                              const std::string& innerTextureName, Pos pos,
                                              Action touchFunction = {}) {
        return make<ShopButton>(num, backTextureName, innerTextureName, pos,
                                std::move(touchFunction));
    }
    ShopButton(std::int32_t num, std::string backTextureName, std::string innerTextureName, Pos pos,
               Action touchFunction = {});

    void destroy() override;
    const std::shared_ptr<platform::display::Image>& superCircle() const { return _superCircle; }
    const std::shared_ptr<platform::display::Image>& icon() const { return _icon; }

    // The shop item's number, from 1.
    std::int32_t num;

protected:
    void createInButtonContent() override;
    void additionAct() override;

    std::shared_ptr<platform::display::Image> _superCircle;
    std::shared_ptr<platform::display::Image> _icon;
};

}  // namespace project::buttons
