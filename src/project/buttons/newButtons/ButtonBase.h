#pragma once
// A container button whose press shrinks the whole button with a springy ease and tints its
// images (0x9B9B9B), and which respects the current screen's six-frame touch lock: of two taps
// within six frames only the first acts. Same tap rule as the other buttons (a release less
// than adaptSize(100) from the press; the action with nothing or with the button).
// Two-phase construction: make<T>(...) constructs, then createButton() builds.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "orrinFramework/interfaces/IDestroyable.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"
#include "project/buttons/ButtonAction.h"

namespace platform::display {
class DisplayObject;
class Image;
class Mesh;
class TextureAtlas;
class TouchEvent;
}  // namespace platform::display
namespace project::app {
class Application;
}
namespace project::screen {
class Screen;
}

namespace project::buttons::newButtons {

class ButtonBase : public platform::display::Sprite,
                   public orrinFramework::interfaces::IDestroyable {
public:
    using Action = ButtonAction<ButtonBase>;
    using Atlas = std::shared_ptr<platform::display::TextureAtlas>;

    static constexpr double ANIM_SCALE = 0.86;
    static constexpr int MIN_DISTANCE = 100;
    static constexpr double ANIM_TIME = 0.17;
    static constexpr double ANIM_TIME_BACK = 0.34;
    static constexpr std::uint32_t TINT_COLOR = 0x9B9B9B;

    template <class T, class... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        auto button = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<ButtonBase&>(*button).createButton();
        return button;
    }
    // x and y in design units.
    ButtonBase(std::int32_t x, std::int32_t y, Action touchFunction = {}, Atlas atlas = nullptr);
    ~ButtonBase() override;

    void alignForeSprite();
    virtual void addListener();
    virtual void removeListener();
    void destroy() override;
    bool isDestroyed() const { return _destroyed; }
    const std::shared_ptr<platform::display::Sprite>& container() const { return _btnContainer; }
    const std::vector<std::shared_ptr<platform::display::Mesh>>& tintedParts() const {
        return _images;
    }

    // A colour tween (for objects with a colour) over `time`, and a springy 0.17 s tween of
    // position (design units; -1 keeps the present value), scales, alpha (-1 keeps) and
    // rotation (degrees; -1 keeps), both on the main animation clock.
    static void tweenDisplayObject(const std::shared_ptr<platform::display::DisplayObject>& object,
                                   double time, double scX = 1, double scY = 1, double x = -1,
                                   double y = -1, double rot = -1, double alpha = -1,
                                   std::uint32_t color = 0xFFFFFF);
    // The current screen, or null.
    static std::shared_ptr<screen::Screen> screen();
    static app::Application& app();

    std::shared_ptr<platform::display::Sprite> backSprite;
    std::shared_ptr<platform::display::Sprite> foreSprite;

protected:
    virtual void createButton();
    virtual void align();
    virtual void createBack();
    virtual void createFore();
    virtual void adaptBackSize() {}
    virtual void onTouch();
    virtual void onUnTouch();
    void doTouch();
    void freeImgOC(const std::shared_ptr<platform::display::DisplayObject>& image,
                   platform::display::DisplayObjectContainer* source = nullptr);
    void removeAllTweens();

    std::uint32_t _tintColor = TINT_COLOR;
    std::shared_ptr<platform::display::Sprite> _btnContainer;
    Action _touchFunction;
    Atlas _atlas;
    std::shared_ptr<platform::display::Image> _blick1, _blick2, _blick3;
    double _x, _y;
    std::vector<std::shared_ptr<platform::display::Mesh>> _images;

private:
    void onTouchEvent(platform::display::TouchEvent& event);

    std::optional<platform::display::Point> _touchedPoint;
    bool _listening = false;
    bool _destroyed = false;
};

}  // namespace project::buttons::newButtons
