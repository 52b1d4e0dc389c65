#pragma once
// The factories through which screens, dialogs and icons make their buttons from design
// coordinates. Each converts the position (the button's top-left corner, design units) to
// stage units once, into a new point, and constructs the button. Static only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Point.h"
#include "project/buttons/TouchButton.h"

namespace platform::display {
class DisplayObject;
class TextureAtlas;
}  // namespace platform::display
namespace project::buttons {
class TextButton;
class ShopButton;
class LevelPackButton;
class BonusButton;
class TwoDisplaysButton;
}  // namespace project::buttons

namespace project::util {

class ButtonUtil {
public:
    ButtonUtil() = delete;
    using Pos = std::optional<platform::display::Point>;
    using Action = buttons::TouchButton::Action;
    using Atlas = std::shared_ptr<platform::display::TextureAtlas>;
    using DisplayPtr = std::shared_ptr<platform::display::DisplayObject>;

    // The design point in stage units; none stays none.
    static Pos adaptPoint(const Pos& pos);

    // Back and inner image ("" for none) of the atlas (the common atlas when null). Without a
    // position the caller places the button.
    static std::shared_ptr<buttons::TouchButton> createButton(const std::string& backTextureName,
                                                              const std::string& innerTextureName,
                                                              const Pos& pos, Action onTouched,
                                                              const Atlas& atlas = nullptr);
    static std::shared_ptr<buttons::TextButton> createTextButton(int bWidth, const std::string& txt,
                                                                 const Pos& pos, Action onTouched);
    static std::shared_ptr<buttons::ShopButton> createShopButton(
        std::int32_t num, const std::string& backTextureName, const std::string& innerTextureName,
        const Pos& pos, Action onTouched);
    // `txt` is not used.
    static std::shared_ptr<buttons::LevelPackButton> createLevelPackButton(
        std::int32_t num, const std::string& backTextureName, const std::string& txt,
        const Pos& pos, Action onTouched, const Atlas& atlas = nullptr);
    static std::shared_ptr<buttons::BonusButton> createBonusButton(const std::string& iconStr,
                                                                   const Pos& pos,
                                                                   bool isAvailable = true,
                                                                   Action onTouched = {});
    // Either display may be null.
    static std::shared_ptr<buttons::TwoDisplaysButton> createDisplayObjectsButton(
        DisplayPtr btnBackDispObj, DisplayPtr btnFrontDispObj, const Pos& pos, Action onTouched,
        bool needColored = true);
    // The back and a caption made here in "za_dod_main" ("" for no caption), centred on the
    // button's origin and untouchable.
    static std::shared_ptr<buttons::TouchButton> createDisplayTextButton(
        DisplayPtr backMesh, const std::optional<std::string>& text, const Pos& pos,
        Action onTouched, double textSize = 48, int maxWidth = -1,
        std::uint32_t textColor = 0xFFFFFF, bool needColored = true,
        bool isButtonTextWithShadow = false);
};

}  // namespace project::util
