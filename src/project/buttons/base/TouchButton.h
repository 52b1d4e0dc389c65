#pragma once
// The second button base, of the animated buttons: same tap rule as project::buttons::TouchButton
// (the action runs on a release less than adaptSize(100) from the press, with nothing or with the
// button), but its position is used as given, its pivots sit at the centres of its images, it
// can be switched off (enabled, setButtonEnabled) and its hold repetition speeds up in four steps.
// Two-phase construction: make<T>(...) constructs, then runs the construction steps.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orrinFramework/interfaces/IDestroyable.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"
#include "project/buttons/ButtonAction.h"
#include "project/buttons/ButtonPress.h"

namespace platform::display {
class Event;
class Image;
class Mesh;
class TextureAtlas;
class TouchEvent;
}  // namespace platform::display
namespace project::app {
class Application;
}

namespace project::buttons::base {

class TouchButton : public platform::display::Sprite,
                    public orrinFramework::interfaces::IDestroyable {
public:
    using Action = ButtonAction<TouchButton>;
    using Atlas = std::shared_ptr<platform::display::TextureAtlas>;
    using Pos = std::optional<platform::display::Point>;

    static constexpr int MIN_DISTANCE = ButtonPress::MIN_DISTANCE;
    static constexpr std::uint32_t PRESSED_COLOR = ButtonPress::PRESSED_COLOR;

    template <class T, class... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        auto button = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<TouchButton&>(*button).build();
        return button;
    }
    static std::shared_ptr<TouchButton> create(const std::string& backTextureName,
                                               const std::string& innerTextureName,
                                               Pos pos = std::nullopt, Action touchFunction = {},
                                               Atlas atlas = nullptr, bool alightCenter = true) {
        return make<TouchButton>(backTextureName, innerTextureName, pos, std::move(touchFunction),
                                 std::move(atlas), alightCenter);
    }
    TouchButton(std::string backTextureName, std::string innerTextureName, Pos pos = std::nullopt,
                Action touchFunction = {}, Atlas atlas = nullptr, bool alightCenter = true);
    ~TouchButton() override;

    void destroy() override;
    bool isDestroyed() const { return _destroyed; }
    virtual void step();
    // White and listening when active; grey and deaf otherwise.
    void setButtonEnabled(bool isActive);
    virtual void addListener();
    virtual void removeListener();
    bool isPressed() const { return _press.isPressed(); }
    const std::vector<std::shared_ptr<platform::display::Mesh>>& tintedParts() const {
        return _images;
    }
    static app::Application& app();
    static Atlas commonAtlas();

    // While false the button ignores touches completely.
    bool enabled = true;
    // Free for the owner.
    std::any data;
    std::shared_ptr<platform::display::Image> backImage;
    std::shared_ptr<platform::display::Image> innerImage;
    // While false the hold repetition does nothing.
    bool canPush = true;
    // Not white: the inner image takes this colour after every tint.
    std::uint32_t defaultColor = 0xFFFFFF;

protected:
    virtual void build();
    virtual void createButtonBack();
    virtual void createInButtonContent();
    virtual void additionAct() {}
    virtual void onButtonTouch();
    virtual void onButtonUnTouch();
    virtual void onButtonCancel() { onButtonUnTouch(); }
    void makeTouch();
    void tintParts(std::uint32_t rgb);
    void freeImgOC(const std::shared_ptr<platform::display::DisplayObject>& image,
                   platform::display::DisplayObjectContainer* source = nullptr);

    Action _touchFunction;
    double primaryScaleX = 1;
    double primaryScaleY = 1;
    std::string _backTextureName;
    std::string _innerTextureName;
    Atlas _atlas;
    bool _alightCenter;
    Pos _pos;
    std::vector<std::shared_ptr<platform::display::Mesh>> _images;

private:
    void onTouch(platform::display::TouchEvent& event);
    void onTouchCancel(platform::display::Event& event);

    ButtonPress _press;
    bool _listening = false;
    bool _destroyed = false;
};

}  // namespace project::buttons::base
