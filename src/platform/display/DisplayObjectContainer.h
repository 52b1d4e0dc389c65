#pragma once
// A display object with children, drawn bottom (index 0) to top.
//
// Adding a child that already has a parent moves it (also within the same container). Adding
// raises "added" (bubbling) on the child and, when the container is on the stage,
// "addedToStage" on every object of the child's subtree; removing raises "removed" and
// "removedFromStage" the same way, before the child leaves.
// An optional clip rectangle (in this container's space) cuts what its children draw and where
// they can be touched; the painter turns it into a scissor rectangle.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform::display {

class DisplayObjectContainer : public DisplayObject {
public:
    using ChildList = std::vector<std::shared_ptr<DisplayObject>>;

    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    // Returns the child. Fails with std::invalid_argument for a null child or the container
    // itself (or one of its ancestors), std::out_of_range for an index beyond numChildren.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // Null when the object is not a child.
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child, bool dispose = false);
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child,
                                               bool dispose = false) {
        return removeChild(child.get(), dispose);
    }
    std::shared_ptr<DisplayObject> removeChildAt(int index, bool dispose = false);
    // Removes the children from beginIndex to endIndex inclusive (-1: the last one).
    void removeChildren(int beginIndex = 0, int endIndex = -1, bool dispose = false);

    // A negative index counts from the top (-1 is the topmost). Null when out of range.
    const std::shared_ptr<DisplayObject>& getChildAt(int index) const;
    std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
    // -1 when not a child.
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    void swapChildrenAt(int a, int b);
    void sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less);
    // True for the container itself and for every object below it.
    bool contains(const DisplayObject* object) const;
    int numChildren() const { return static_cast<int>(_children.size()); }
    const ChildList& children() const { return _children; }

    // Hit tests stop at this container: it is answered instead of the child below the point.
    bool touchGroup() const { return _touchGroup; }
    void setTouchGroup(bool v) { _touchGroup = v; }
    const std::optional<Rectangle>& clipRect() const { return _clipRect; }
    void setClipRect(std::optional<Rectangle> r) { _clipRect = r; }

    // The union of the children's bounds (a zero-size child still extends it), cut by the clip
    // rectangle; with no children, a zero-size rectangle at the container's origin.
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    // Disposes every child (topmost first), then the container.
    void dispose() override;

    // Dispatches a non-bubbling event to this object and every object below it that listens.
    // The set of receivers is fixed before the first listener runs.
    void broadcastEvent(Event& event);
    // Every object of the subtree (this one included) that has listeners of the type, in
    // drawing order.
    void collectListeners(std::string_view type, std::vector<std::shared_ptr<DisplayObject>>& out);

private:
    void dispatchOnSubtree(DisplayObject& root, std::string_view type);
    ChildList _children;
    bool _touchGroup = false;
    std::optional<Rectangle> _clipRect;
};

}  // namespace platform::display
