#pragma once
// The layout nudging tool: a developer at a desktop keyboard moves, resizes, rotates and
// re-pivots one display object of the running game to find its design-unit values. Views name
// the object (objectToOperate, set by QuickView::layout); the keys act on whatever was named
// last. One tool per process, made by the cheat panel on the stage; without it naming an object
// and simulated keys do nothing.
//
// Keys: F1 move, F2 scale, F3 rotate; 1 to 4 choose the step, scale factor and angle; the
// number pad's digits put the pivot on the object's bounds as the pad is laid out (0: origin);
// the arrows act by mode.
#include <memory>

namespace platform::app {
class KeyboardEvent;
}
namespace platform::display {
class DisplayObject;
class Stage;
}  // namespace platform::display

namespace orrinFramework::util {

class LayoutHelper {
public:
    static constexpr int STATE_MOVE = 1;
    static constexpr int STATE_SCALE = 2;
    static constexpr int STATE_ROTATE = 3;

    static constexpr int KEY_F1 = 112;
    static constexpr int KEY_F2 = 113;
    static constexpr int KEY_F3 = 114;
    static constexpr int KEY_1 = 49;
    static constexpr int KEY_2 = 50;
    static constexpr int KEY_3 = 51;
    static constexpr int KEY_4 = 52;
    static constexpr int NUMPAD_0 = 96;
    static constexpr int NUMPAD_9 = 105;
    static constexpr int KEY_LEFT = 37;
    static constexpr int KEY_UP = 38;
    static constexpr int KEY_RIGHT = 39;
    static constexpr int KEY_DOWN = 40;

    // Makes the tool and listens for key presses on the stage; a second one fails with
    // "LayoutHelper is Singleton".
    static std::shared_ptr<LayoutHelper> create(
        const std::shared_ptr<platform::display::Stage>& mainStage);
    static std::shared_ptr<LayoutHelper> instance();

    // The object the keys act on (held weakly: naming an object does not keep it alive).
    static std::shared_ptr<platform::display::DisplayObject> objectToOperate();
    static void setObjectToOperate(const std::shared_ptr<platform::display::DisplayObject>& object);
    // Handles the key code as if it had been pressed; nothing when no tool exists.
    static void simulateKey(int key);

    int mode() const { return _mode; }
    double step() const { return _step; }
    double scaleFactor() const { return _scaleFactor; }
    double angle() const { return _angle; }

    // Stops listening and lets another tool be made.
    void dispose();

    struct Passkey {
    private:
        Passkey() = default;
        friend class LayoutHelper;
    };
    LayoutHelper(Passkey, const std::shared_ptr<platform::display::Stage>& mainStage);
    ~LayoutHelper();
    LayoutHelper(const LayoutHelper&) = delete;
    LayoutHelper& operator=(const LayoutHelper&) = delete;

private:
    void onKeyDown(platform::app::KeyboardEvent& event);
    void handleKey(int key);
    void setPivot(platform::display::DisplayObject& object, int padDigit);
    void moveKey(platform::display::DisplayObject& object, int key);
    void scaleKey(platform::display::DisplayObject& object, int key);
    void rotateKey(platform::display::DisplayObject& object, int key);

    std::weak_ptr<platform::display::Stage> _stage;
    int _mode = STATE_MOVE;
    double _step = 10;
    double _scaleFactor = 1.05;
    double _angle = 15;
};

}  // namespace orrinFramework::util
