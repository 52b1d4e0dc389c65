/*
 * Gives a controller a sprite tree and takes it down again. createContent() makes the root, and
 * addChild() and removeChild() work through getContainer(), which a subclass may override to put
 * children elsewhere; they throw while there is no container, so the content must come first.
 * Pulses are kept in _liveDisplayObjects until untweenLive() or destroy() ends them, while movies
 * go on a clock that this class doesn't record. The free helpers release single objects, each
 * holding its own reference until the work is done.
 */
#include "project/abstract/View.h"

#include <stdexcept>

#include "orrinFramework/interfaces/IDestroyable.h"
#include "orrinFramework/interfaces/IMovie.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/GraphUtils.h"
#include "platform/display/Texture.h"
#include "platform/tween/Animatable.h"
#include "project/app/LiveContent.h"
#include "project/location/GameLocation.h"

namespace project::abstract {

using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;

std::shared_ptr<DisplayObject> ViewChild::resolve() const {
    if (_view) {
        // The content is read at the time of the call, so a ViewChild made before its view's
        // createContent() still resolves later. Until then a view without content fails just as a
        // null does.
        if (!_view->content)
            throw std::invalid_argument("Empty object in parameters");
        return _view->content;
    }
    if (_display)
        return _display;
    throw std::invalid_argument("Empty object in parameters");
}

View::~View() = default;

void View::setPosition(const platform::display::Point& position) {
    _position = position;
    updatePosition();
}

void View::updatePosition() {
    // A position set before the content exists is only stored; createContent() without pos comes
    // back here to apply it.
    if (!content || !_position)
        return;
    content->setX(adaptSize(_position->x));
    content->setY(adaptSize(_position->y));
}

void View::createContent(const std::shared_ptr<DisplayObjectContainer>& layer,
                         std::optional<platform::display::Point> pos) {
    content = platform::display::Sprite::create();
    if (layer)
        layer->addChild(content);
    // This point is neither adapted nor stored, so a later setPosition() or updatePosition()
    // replaces it with the design position.
    if (pos) {
        content->setX(pos->x);
        content->setY(pos->y);
    } else {
        updatePosition();
    }
}

std::shared_ptr<DisplayObjectContainer> View::getContainer() {
    return content;
}

void View::tweenLive(const ViewChild& object) {
    _liveDisplayObjects.push_back(app::LiveContent::create(object.resolve()));
}

void View::untweenLive(const DisplayObject* object) {
    // Counting down keeps the lower indexes valid across the erase. The test runs before the
    // decrement, so size 2 visits 1 and 0, and an empty list visits nothing.
    for (auto i = _liveDisplayObjects.size(); i-- > 0;) {
        // A copy, since the list may hold the last reference and the pulse is still used after the
        // erase.
        auto pulse = _liveDisplayObjects[i];
        if (pulse->displayObjectRaw() != object)
            continue;
        _liveDisplayObjects.erase(_liveDisplayObjects.begin() + static_cast<std::ptrdiff_t>(i));
        pulse->destroy();
        pulse->reset();
    }
}

void View::addChild(const ViewChild& object, bool animate) {
    auto container = getContainer();
    if (!container)
        throw std::runtime_error("Can't add child, no container");
    auto display = object.resolve();
    container->addChild(display);
    if (!animate)
        return;
    // A view always gets a pulse, even if its content is a movie. A movie that isn't Animatable is
    // added but gets neither clock nor pulse.
    if (!object.view() && dynamic_cast<orrinFramework::interfaces::IMovie*>(display.get())) {
        auto clockObject = std::dynamic_pointer_cast<platform::tween::Animatable>(display);
        if (!clockObject)
            return;
        auto* level = loc();
        if (level && level->levelClock)
            level->levelClock->add(clockObject);
        else
            orrinFramework::motion::MainJuggler::get().add(clockObject);
        return;
    }
    tweenLive(object);
}

void View::removeChild(const ViewChild& object) {
    auto container = getContainer();
    if (!container)
        throw std::runtime_error("Can't remove child, no container");
    // Pulses and clocks are untouched here; a pulsing child needs untweenLive() as well.
    container->removeChild(object.resolve().get());
}

void View::destroy() {
    if (content && content->parent()) {
        auto keep = content;
        keep->removeChildren(0, -1, true);
        keep->removeFromParent();
        keep->dispose();
    }
    for (const auto& pulse : _liveDisplayObjects)
        pulse->destroy();
    _liveDisplayObjects.clear();
    Controller::destroy();
}

void View::deepDispose(DisplayObjectContainer* target) {
    orrinFramework::util::GraphUtils::deepDispose(target);
}

void View::freeDisOC(const std::shared_ptr<DisplayObject>& displayObject) {
    if (!displayObject)
        return;
    auto keep = displayObject;
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(keep.get()))
        c->removeChildren(0, -1, true);
    keep->removeFromParent();
    keep->dispose();
}

void View::freeImgOC(const std::shared_ptr<DisplayObject>& displayObject) {
    if (!displayObject)
        return;
    auto keep = displayObject;
    keep->removeFromParent();
    keep->dispose();
}

void View::freeTouchButton(const std::shared_ptr<DisplayObject>& touchButton) {
    if (!touchButton)
        return;
    auto keep = touchButton;
    if (auto* d = dynamic_cast<orrinFramework::interfaces::IDestroyable*>(keep.get()))
        d->destroy();
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(keep.get()))
        deepDispose(c);
    keep->removeFromParent();
    keep->dispose();
}

void View::freeViewOC(const std::shared_ptr<View>& viewObject) {
    if (!viewObject)
        return;
    auto keep = viewObject;
    // destroy() skips content that has no parent, so that content is freed by the next call.
    keep->destroy();
    freeDisOC(keep->content);
}

std::shared_ptr<platform::display::MeshBatch> View::freeMeshBatchOC(
    const std::shared_ptr<platform::display::MeshBatch>& meshBatch) {
    if (!meshBatch)
        return nullptr;
    auto keep = meshBatch;
    keep->clear();
    // The texture goes with the batch, so nothing else may still be drawing with it.
    if (keep->texture())
        keep->texture()->dispose();
    keep->removeFromParent();
    keep->dispose();
    return nullptr;
}

void View::freeMovieOC(const std::shared_ptr<DisplayObject>& movieCont) {
    if (!movieCont)
        return;
    auto keep = movieCont;
    if (auto* movie = dynamic_cast<orrinFramework::interfaces::IMovie*>(keep.get())) {
        movie->stop();
        if (auto e = movie->labelPassed())
            e->freeListeners();
        if (auto e = movie->completeEvent())
            e->freeListeners();
    }
    if (auto* clockObject = dynamic_cast<platform::tween::Animatable*>(keep.get())) {
        auto* level = loc();
        auto& main = orrinFramework::motion::MainJuggler::get();
        // addChild() chose the clock by the level of that moment, so both are searched, the
        // level's first.
        if (level && level->levelClock && level->levelClock->contains(clockObject))
            level->levelClock->remove(clockObject);
        else if (main.contains(clockObject))
            main.remove(clockObject);
    }
    keep->removeFromParent();
    keep->dispose();
}

}  // namespace project::abstract
