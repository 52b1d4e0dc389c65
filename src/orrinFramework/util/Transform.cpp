/*
 * Applies a look record to a display object and moves objects between containers by way of global
 * coordinates. A record is filled through chained setters, then set() writes just the fields that
 * were given, in a fixed order. Colour and text width pass through lists of registered appliers
 * shared by the whole process, so these must be registered before the looks that rely on them are
 * applied. The re-parenting helpers do all their conversions while the object still has its old
 * parent, then write the new values and attach it.
 */
#include "orrinFramework/util/Transform.h"

#include <numbers>
#include <stdexcept>
#include <vector>

#include "orrinFramework/device/DisplayScale.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

namespace orrinFramework::util {

using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::Point;

namespace {

struct Appliers {
    std::vector<Transform::ColorApplier> color;
    std::vector<Transform::TextWidthApplier> textWidth;
};
Appliers& appliers() {
    // Built on first use, so registering works even during the start-up of other static objects.
    static Appliers a;
    return a;
}

// A point of `from`'s space (its parent's space when throughParent) in target's space.
Point toSpace(const DisplayObject* fromSpace, const Point& p, const DisplayObject& target) {
    // Without a parent, p is taken as already global.
    Point global = fromSpace ? fromSpace->localToGlobal(p) : p;
    return target.globalToLocal(global);
}

// Containers take children as shared_ptr, so an object without one can't be re-parented. The
// returned pointer also keeps the object alive throughout the move.
std::shared_ptr<DisplayObject> keepOf(DisplayObject& o) {
    auto s = o.self();
    if (!s)
        throw std::invalid_argument("Object must be held by a shared_ptr to change parent");
    return s;
}

void addAt(DisplayObjectContainer& target, std::shared_ptr<DisplayObject> o, int childIndex) {
    // A negative index means no particular place was asked for.
    if (childIndex < 0)
        target.addChild(std::move(o));
    else
        target.addChildAt(std::move(o), childIndex);
}

}  // namespace

Transform Transform::create(double _x, double _y, bool adaptPosition) {
    Transform t(_x, _y);
    t.adaptPosition = adaptPosition;
    return t;
}

Transform& Transform::scaleHV(double horizontal, double vertical) {
    scaleX = horizontal;
    scaleY = vertical;
    return *this;
}

Transform& Transform::setSize(double newWidth, double newHeight, bool adaptSize) {
    // Sizes are adapted here, at once, while positions stay in design units until set() converts
    // them. Calling setSize again starts from the new arguments, so nothing is adapted twice.
    width = adaptSize ? DeviceAdapt::adaptSize(newWidth) : newWidth;
    height = adaptSize ? DeviceAdapt::adaptSize(newHeight) : newHeight;
    return *this;
}

Transform& Transform::setAlpha(double value) {
    alpha = value;
    return *this;
}

Transform& Transform::rotateDeg(double value) {
    rotation = value * std::numbers::pi / 180.0;
    return *this;
}

Transform& Transform::rotateRad(double value) {
    rotation = value;
    return *this;
}

Transform& Transform::flipX() {
    // Only the sign changes, so a scaleX set earlier keeps its size and a second flip undoes the
    // first.
    scaleX = -(isSet(scaleX) ? scaleX : 1.0);
    return *this;
}

Transform& Transform::flipY() {
    scaleY = -(isSet(scaleY) ? scaleY : 1.0);
    return *this;
}

// An unset field leaves the object's own value alone, so several partial looks can be applied one
// after another.
void Transform::set(DisplayObject& object, const Transform& look) {
    if (isSet(look.x))
        object.setX(look.adaptPosition ? DeviceAdapt::adaptSize(look.x) : look.x);
    if (isSet(look.y))
        object.setY(look.adaptPosition ? DeviceAdapt::adaptSize(look.y) : look.y);
    if (isSet(look.rotation))
        object.setRotation(look.rotation);
    // The uniform scale goes first, so that a scaleX or scaleY given as well has the last word on
    // its axis.
    if (isSet(look.scale))
        object.setScale(look.scale);
    if (isSet(look.scaleX))
        object.setScaleX(look.scaleX);
    if (isSet(look.scaleY))
        object.setScaleY(look.scaleY);
    if (isSet(look.width))
        object.setWidth(look.width);
    if (isSet(look.height))
        object.setHeight(look.height);
    if (isSet(look.alpha))
        object.setAlpha(look.alpha);
    if (look.color != DEFAULT_COLOR) {
        bool applied = false;
        // Appliers are asked in the order they were registered, and the first to answer true ends
        // the search.
        for (const auto& a : appliers().color) {
            applied = a(object, look.color);
            if (applied)
                break;
        }
        // A plain text field takes the colour into its text format.
        auto* text = dynamic_cast<platform::display::TextField*>(&object);
        // Appliers come before this fallback, so a registered rule for a kind of text field
        // replaces the plain colour change.
        if (!applied && text)
            text->setColor(look.color);
    }
    if (look.textMaxWidth != NO_TEXT_WIDTH)
        for (const auto& a : appliers().textWidth)
            if (a(object, look.textMaxWidth))
                break;
}

void Transform::registerTextAppliers(ColorApplier color, TextWidthApplier textWidth) {
    // Either argument may be empty. An empty function is not stored, because calling it in set()
    // would throw.
    if (color)
        appliers().color.push_back(std::move(color));
    if (textWidth)
        appliers().textWidth.push_back(std::move(textWidth));
}

void Transform::clearTextAppliers() {
    appliers() = Appliers{};
}

Point Transform::getTechnicalCenter(const DisplayObject& o) {
    const auto b = o.bounds();
    return {b.x + b.width / 2.0, b.y + b.height / 2.0};
}

void Transform::centerPivotAndCompensatePos(DisplayObject& object) {
    // The bounds are taken in the object's own space, where the pivot is measured. A 100 by 40
    // object at (10, 20) with its content starting at 0 gets pivot (50, 20) and position (60, 40).
    // The shift is not scaled or rotated, so the object stays in place only if it has scale 1, no
    // rotation and a pivot that was 0.
    const auto b = object.getBounds(&object);
    object.setPivotX(b.x + b.width / 2.0);
    object.setPivotY(b.y + b.height / 2.0);
    object.setX(object.x() + object.pivotX());
    object.setY(object.y() + object.pivotY());
}

void Transform::resetPivotAndCompensatePos(DisplayObject& object) {
    // The position must change first, while the old pivot can still be read.
    object.setX(object.x() - object.pivotX());
    object.setY(object.y() - object.pivotY());
    object.setPivotX(0);
    object.setPivotY(0);
}

void Transform::swapParent(DisplayObject& objectToMove, DisplayObjectContainer& targetParent,
                           int childIndex) {
    if (!objectToMove.isOnStage())
        throw std::runtime_error("Object is not yet on Display Tree");
    auto keep = keepOf(objectToMove);
    const DisplayObject* parent = objectToMove.parent();
    const Point pos = toSpace(parent, {objectToMove.x(), objectToMove.y()}, targetParent);
    // The images of (0, 0) and (1, 1) show how long one old unit is in the new space on each axis.
    // If the old parent is drawn at twice the target's scale, the differences are 2, and an object
    // of scale 1.5 gets 3. This holds while the two spaces are not rotated against each other.
    const Point a = toSpace(parent, {0, 0}, targetParent);
    const Point b = toSpace(parent, {1, 1}, targetParent);
    objectToMove.setX(pos.x);
    objectToMove.setY(pos.y);
    objectToMove.setScaleX(objectToMove.scaleX() * (b.x - a.x));
    objectToMove.setScaleY(objectToMove.scaleY() * (b.y - a.y));
    addAt(targetParent, keep, childIndex);
}

void Transform::moveToAnotherParent(DisplayObject& objectToMove,
                                    DisplayObjectContainer& targetParent) {
    auto keep = keepOf(objectToMove);
    // Only the place is kept. The scale is not converted, so the object's visible size changes if
    // the two parents are scaled differently.
    const Point pos =
        toSpace(objectToMove.parent(), {objectToMove.x(), objectToMove.y()}, targetParent);
    objectToMove.setX(pos.x);
    objectToMove.setY(pos.y);
    targetParent.addChild(keep);
}

void Transform::changeParent(DisplayObject& objectToMove, DisplayObjectContainer& targetParent,
                             int childIndex) {
    auto keep = keepOf(objectToMove);
    const DisplayObject* parent = objectToMove.parent();
    const Point pos = toSpace(parent, {objectToMove.x(), objectToMove.y()}, targetParent);
    const Point a = toSpace(parent, {0, 0}, targetParent);
    const Point b = toSpace(parent, {1, 1}, targetParent);
    objectToMove.setX(pos.x);
    objectToMove.setY(pos.y);
    // One factor, taken from the x axis, serves both axes, so this suits parents that are scaled
    // evenly. Unlike swapParent, it also accepts an object that is off the stage.
    objectToMove.setScale(objectToMove.scale() * (b.x - a.x));
    addAt(targetParent, keep, childIndex);
}

Point Transform::getLocalCoordinates(const DisplayObject& receiver, const DisplayObject& source,
                                     std::optional<Point> sourceOffset) {
    const Point offset = sourceOffset.value_or(Point{});
    // For a container the offset is a point in its own space. For any other object it is added to
    // the position in the parent's units, so a leaf at (10, 5) with offset (2, 0) stands for (12,
    // 5) there.
    if (dynamic_cast<const DisplayObjectContainer*>(&source))
        return toSpace(&source, offset, receiver);
    return toSpace(source.parent(), Point{source.x(), source.y()} + offset, receiver);
}

void Transform::stretchToScreen(DisplayObject& objectWithParent) {
    const DisplayObject* parent = objectWithParent.parent();
    if (!parent || !objectWithParent.isOnStage())
        throw std::invalid_argument("Object must be added to stage");
    // The root is the object right under the stage: logical stage units are its units.
    const DisplayObject* root = &objectWithParent;
    while (root->parent() && !dynamic_cast<const platform::display::Stage*>(root->parent()))
        root = root->parent();
    // Both corners are mapped before the object changes. For a parent at (100, 50) with scale 2
    // under the root and a stage of 800 by 600, they become (-50, -25) and (350, 275), which gives
    // a size of 400 by 300.
    const Point p0 = toSpace(root, {0, 0}, *parent);
    const Point p1 = toSpace(
        root, {device::DisplayScale::stageWidth(), device::DisplayScale::stageHeight()}, *parent);
    objectWithParent.setX(p0.x);
    objectWithParent.setY(p0.y);
    objectWithParent.setWidth(p1.x - p0.x);
    objectWithParent.setHeight(p1.y - p0.y);
}

}  // namespace orrinFramework::util
