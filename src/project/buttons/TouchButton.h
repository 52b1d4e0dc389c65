#pragma once
// The touch button of the game: a back graphic and an optional inner image that run an action
// when tapped.
//
// - A press tints the registered meshes grey (0x969696) at once; the release tints them white.
// - The action runs on release, and only when the finger ended less than adaptSize(100) from
//   where it went down; it is called with nothing or with the button (ButtonAction).
// - Inside a scroll container a touch that turns into a drag cancels the press
//   (ScrollEvents::TOUCH_CANCEL): the release still runs the release feedback and the ended
//   callback, but never the action.
// - step() repeats the action while the button is held (owners that call it each frame).
// - Two-phase construction: build with create<T>(...) (or a skin's create), which constructs and
//   then runs the construction steps, so skins can replace them.
//
// Sections: 1. making  2. life cycle and touch switching  3. accessors  4. construction steps
//           and press feedback (skins)  5. touch handling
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
class DisplayObject;
class Mesh;
class MeshBatch;
class TextureAtlas;
class TouchEvent;
class Event;
}  // namespace platform::display
namespace project::app {
class Application;
}

namespace project::buttons {

class TouchButton : public platform::display::Sprite,
                    public orrinFramework::interfaces::IDestroyable {
public:
    using Action = ButtonAction<TouchButton>;
    using Atlas = std::shared_ptr<platform::display::TextureAtlas>;
    using Pos = std::optional<platform::display::Point>;

    // The tap limit in design units.
    static constexpr int MIN_DISTANCE = ButtonPress::MIN_DISTANCE;
    static constexpr std::uint32_t PRESSED_COLOR = ButtonPress::PRESSED_COLOR;
    static constexpr std::uint32_t RELEASED_COLOR = ButtonPress::RELEASED_COLOR;
    // Round backs whose whole button is drawn 15 % larger.
    static constexpr double ROUND_BACK_SCALE = 1.15;

    // 1. Making ---------------------------------------------------------------------------------
    // `pos` is in stage units (ButtonUtil converts design points) and names the top-left corner
    // of the unscaled button; without it the button stays at (0, 0) with its pivot there.
    static std::shared_ptr<TouchButton> create(const std::string& backTextureName,
                                               const std::string& innerTextureName,
                                               Pos pos = std::nullopt, Action touchFunction = {},
                                               Atlas atlas = nullptr) {
        return make<TouchButton>(backTextureName, innerTextureName, pos, std::move(touchFunction),
                                 std::move(atlas));
    }
    // Constructs a button (or skin) and runs its construction steps.
    template <class T, class... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        auto button = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<TouchButton&>(*button).build();  // the skin's steps, by virtual dispatch
        return button;
    }

    // Stores the names and the action; create()/make() run the construction steps.
    TouchButton(std::string backTextureName, std::string innerTextureName, Pos pos = std::nullopt,
                Action touchFunction = {}, Atlas atlas = nullptr);
    ~TouchButton() override;

    // 2. Life cycle and touch switching ---------------------------------------------------------
    // Leaves the parent and releases every part; a destroyed button is not used again.
    void destroy() override;
    bool isDestroyed() const { return _destroyed; }
    // Runs on every press and release, before the tint, whatever the finger travel.
    void addTouchCallbacks(std::function<void()> onTouchBegan, std::function<void()> onTouchEnded);
    // Hold repetition, once per frame by an owner that wants it.
    virtual void step();
    // Hears touches again / ignores every touch (the constructor's steps start listening).
    virtual void addListener();
    virtual void removeListener();
    bool isListening() const { return _listening; }

    // 3. Accessors ------------------------------------------------------------------------------
    static app::Application& app();
    static Atlas commonAtlas();
    // The atlas "levelMap" of the screen's assets (null while not loaded).
    static Atlas levelMapAtlas();
    const std::string& backTextureName() const { return _backTextureName; }
    const std::string& innerTextureName() const { return _innerTextureName; }
    const Atlas& atlas() const { return _atlas; }
    bool isPressed() const { return _press.isPressed(); }
    int holdFrames() const { return _press.heldFrames(); }
    const std::optional<platform::display::Point>& startPoint() const {
        return _press.startPoint();
    }
    const std::shared_ptr<platform::display::DisplayObject>& backImage() const {
        return _backImage;
    }
    // The meshes that take the press tint, in registration order.
    const std::vector<std::shared_ptr<platform::display::Mesh>>& tintedParts() const {
        return _images;
    }
    const Action& touchFunction() const { return _touchFunction; }

protected:
    // 4. Construction steps and press feedback --------------------------------------------------
    // The construction steps in their order; a skin that must act after all of them overrides
    // this, calls the base first, then does its own.
    virtual void build();
    virtual void createButtonBack();
    virtual void createInButtonContent();
    virtual void additionAct() {}
    virtual void onButtonTouch();
    // Every release runs it, also one whose press a drag cancelled.
    virtual void onButtonUnTouch();

    // Tints every registered mesh.
    void tintParts(std::uint32_t rgb);
    // Registers a mesh for the tint and the disposal (anything else is ignored: only meshes
    // take a tint). Returns whether it was registered.
    bool registerPart(const std::shared_ptr<platform::display::DisplayObject>& part);
    // Removes the image from `source` (this button when null) if it holds it, then disposes it.
    void freeImgOC(const std::shared_ptr<platform::display::DisplayObject>& image,
                   platform::display::DisplayObjectContainer* source = nullptr);
    std::nullptr_t freeMeshBatchOC(const std::shared_ptr<platform::display::MeshBatch>& meshBatch);
    // Runs the action by its parameter count (nothing for no action).
    void runAction();

    Action _touchFunction;
    std::shared_ptr<platform::display::DisplayObject> _backImage;
    Atlas _atlas;
    std::string _innerTextureName;
    std::vector<std::shared_ptr<platform::display::Mesh>> _images;
    Pos _pos;

private:
    // 5. Touch handling --------------------------------------------------------------------------
    void onTouch(platform::display::TouchEvent& event);
    void onTouchCancel(platform::display::Event& event);

    std::function<void()> _onTouchBegan;
    std::function<void()> _onTouchEnded;
    std::string _backTextureName;
    ButtonPress _press;
    bool _listening = false;
    bool _destroyed = false;
};

}  // namespace project::buttons
