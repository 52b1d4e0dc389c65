#pragma once
// The base of every logic object of the game, and through View of every visual object.
//
// Sections:
//   1. shortcuts to the application, the save store, the texts (static)
//   2. accessors of atlases, assets, layers and the level in play (looked up at every read)
//   3. delayed calls owned by the object, taken off their clocks by destroy()
//   4. life cycle: step(), destroy(), isDisposed, shouldDestroy
//
// Late callbacks test isDisposed (or hold a weak_ptr) and do nothing on a destroyed object; the
// delayed calls made through addDelayedCall do so by themselves.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orrinFramework/util/DeviceAdapt.h"
#include "orrinFramework/util/EventSender.h"
#include "platform/tween/Juggler.h"
#include "project/abstract/DCObject.h"

namespace platform::assets {
class AssetManager;
}
namespace platform::display {
class TextureAtlas;
}
namespace project::app {
class Application;
class AppLayers;
}  // namespace project::app
namespace project::data {
class AppData;
}
namespace project::location {
class GameLocation;
class Engine;
class LevelLayers;
}  // namespace project::location
namespace project::editor {
class EditorLocation;
}

namespace project::abstract {

class Controller : public orrinFramework::util::DeviceAdapt,
                   public std::enable_shared_from_this<Controller> {
public:
    Controller() = default;
    virtual ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // 1. Shortcuts -----------------------------------------------------------------------------
    static std::string getText(std::string_view id, const std::optional<std::string>& x = {},
                               const std::optional<std::string>& y = {});
    // Empties and destroys the event; null in every case, so owners clear the field with it:
    //     completedEvent = freeEventSender(completedEvent);
    static std::shared_ptr<orrinFramework::util::EventSender> freeEventSender(
        const std::shared_ptr<orrinFramework::util::EventSender>& sender);

    // 2. Accessors (everyone) ------------------------------------------------------------------
    std::shared_ptr<platform::display::TextureAtlas> menuAtlas() const;
    std::shared_ptr<platform::display::TextureAtlas> levelMapAtlas() const;
    std::shared_ptr<app::AppLayers> appLayers() const;

    // 4. Life cycle ----------------------------------------------------------------------------
    // The per-frame hook; only an owner calls it.
    virtual void step() {}
    // Takes the delayed calls off their clocks and sets isDisposed. Overrides release what they
    // made, then call the base last. Harmless a second time.
    virtual void destroy();
    bool isDisposed = false;
    bool shouldDestroy() const { return _shouldDestroy; }
    void setShouldDestroy(bool value) { _shouldDestroy = value; }

protected:
    static app::Application& app();
    static std::shared_ptr<data::AppData> appData();

    // 2. Accessors (subclasses) ----------------------------------------------------------------
    std::shared_ptr<platform::display::TextureAtlas> commonAtlas() const;
    std::shared_ptr<platform::assets::AssetManager> assets() const;
    location::GameLocation* loc() const;
    editor::EditorLocation* editor() const;
    std::shared_ptr<location::Engine> engine() const;
    std::shared_ptr<location::LevelLayers> layers() const;
    // The board cell side in stage units: the level's, else adaptSize(160).
    double blockSize() const;
    // The level's, else 1.
    double blockScale() const;

    // 3. Delayed calls -------------------------------------------------------------------------
    // Calls func(pram) after delay seconds on currJuggler; repeats 1 once, n times, 0 until taken
    // off. The handle stays in the object's list until destroy() or removeAllDelayedCalls().
    using DelayedFunction = std::function<void(const std::vector<std::any>&)>;
    std::shared_ptr<DCObject> addDelayedCall(
        const std::shared_ptr<platform::tween::Juggler>& currJuggler, double delay,
        DelayedFunction func, std::vector<std::any> pram = {}, int repeats = 1);
    // The same for a call without arguments.
    std::shared_ptr<DCObject> addDelayedCall(
        const std::shared_ptr<platform::tween::Juggler>& currJuggler, double delay,
        std::function<void()> func, int repeats = 1);
    void removeAllDelayedCalls();
    static std::shared_ptr<DCObject> destroyOneDCObject(const std::shared_ptr<DCObject>& oneDCObj);

    std::size_t delayedCallCount() const { return _delCalls ? _delCalls->size() : 0; }

private:
    bool _shouldDestroy = false;
    std::unique_ptr<std::vector<std::shared_ptr<DCObject>>> _delCalls;
};

}  // namespace project::abstract
