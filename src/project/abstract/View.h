#pragma once
// The base of every visual object that is not itself a display object: a Controller that owns
// one root sprite, `content`, under which it draws everything, and keeps its pulses.
//
// Sections:
//   1. ViewChild      - a view or a display object, as addChild and its kin take them
//   2. View           - content, position, children, pulses, destroy()
//   3. disposal helpers
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MeshBatch.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"
#include "project/abstract/Controller.h"

namespace project::app {
class LiveContent;
}

namespace project::abstract {

class View;

// 1. ViewChild ---------------------------------------------------------------------------------
// Either a view (standing for its content) or a display object. Other kinds do not convert, so
// "Object must be either View, either DisplayObject" can only come from a null pointer here.
class ViewChild {
public:
    ViewChild(std::nullptr_t) {}
    template <class T,
              class = std::enable_if_t<std::is_base_of_v<View, T> ||
                                       std::is_base_of_v<platform::display::DisplayObject, T>>>
    ViewChild(const std::shared_ptr<T>& object) {
        if constexpr (std::is_base_of_v<View, T>)
            _view = object;
        else
            _display = object;
    }
    // The display object it stands for; fails with "Empty object in parameters" for null.
    std::shared_ptr<platform::display::DisplayObject> resolve() const;
    const std::shared_ptr<View>& view() const { return _view; }
    const std::shared_ptr<platform::display::DisplayObject>& display() const { return _display; }

private:
    std::shared_ptr<View> _view;
    std::shared_ptr<platform::display::DisplayObject> _display;
};

// 2. View --------------------------------------------------------------------------------------
class View : public Controller {
public:
    View() = default;
    ~View() override;

    std::shared_ptr<platform::display::Sprite> content;

    // Stores the design-unit point and moves content there.
    void setPosition(const platform::display::Point& position);
    // A pulse on the display object (a view stands for its content).
    void tweenLive(const ViewChild& object);
    // Stops and resets every pulse of that very display object (pass a view's content).
    void untweenLive(const platform::display::DisplayObject* object);
    // Adds on top of getContainer(). With animate, a movie goes on the level's clock in a level
    // (else the main clock); anything else gets a pulse.
    void addChild(const ViewChild& object, bool animate = false);
    // Removes from getContainer() without disposing.
    void removeChild(const ViewChild& object);

    // Disposes the content tree when it is attached, ends the pulses, then the controller part.
    void destroy() override;

    const std::vector<std::shared_ptr<app::LiveContent>>& liveDisplayObjects() const {
        return _liveDisplayObjects;
    }

protected:
    // A new empty content, added on top of layer when given, placed at pos (stage units) when
    // given, else at the stored design position.
    void createContent(
        const std::shared_ptr<platform::display::DisplayObjectContainer>& layer = nullptr,
        std::optional<platform::display::Point> pos = std::nullopt);
    void updatePosition();
    virtual std::shared_ptr<platform::display::DisplayObjectContainer> getContainer();

    static void deepDispose(platform::display::DisplayObjectContainer* target);

    // 3. Disposal helpers (each does nothing for null) ---------------------------------------
    static void freeDisOC(const std::shared_ptr<platform::display::DisplayObject>& displayObject);
    static void freeImgOC(const std::shared_ptr<platform::display::DisplayObject>& displayObject);
    static void freeTouchButton(
        const std::shared_ptr<platform::display::DisplayObject>& touchButton);
    static void freeViewOC(const std::shared_ptr<View>& viewObject);
    static std::shared_ptr<platform::display::MeshBatch> freeMeshBatchOC(
        const std::shared_ptr<platform::display::MeshBatch>& meshBatch);
    void freeMovieOC(const std::shared_ptr<platform::display::DisplayObject>& movieCont);

    std::vector<std::shared_ptr<app::LiveContent>> _liveDisplayObjects;

private:
    std::optional<platform::display::Point> _position;
};

}  // namespace project::abstract
