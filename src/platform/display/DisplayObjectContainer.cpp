/*
 * Holds an ordered list of shared children and keeps that list and each child's parent link in
 * step. List order is also depth: hit tests run from the last child to the first. Adding links the
 * child before its events go out, and removing sends the events before the link is cut, so
 * listeners see the child in the tree both times. Since listeners may change the tree, the code
 * checks its state again after dispatching and holds shared pointers meanwhile.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/display/Stage.h"

namespace platform::display {

namespace {
// getChildAt returns a reference, so its null result needs an object that outlives the call.
const std::shared_ptr<DisplayObject> NO_CHILD;
}

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children outliving their parent must not point at it.
    for (auto& c : _children)
        if (c && c->parent() == this)
            c->setParentInternal(nullptr);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(
    std::shared_ptr<DisplayObject> child) {
    int index = numChildren();
    // A child already here moves to the end without the count growing: among three children its
    // last index is 2, not 3.
    if (child && child->parent() == this)
        index = numChildren() - 1;
    return addChildAt(std::move(child), index);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(
    std::shared_ptr<DisplayObject> child, int index) {
    if (!child)
        throw std::invalid_argument("addChild: the child is null");
    // Adding an ancestor would close a loop in the parent links, and walks up to the root would
    // never end.
    for (const DisplayObject* o = this; o != nullptr; o = o->parent())
        if (o == child.get())
            throw std::invalid_argument(
                "addChild: an object cannot be added to itself or its descendant");
    // Moving within the same parent only reorders and sends no added or removed events. The index
    // must name an existing place, whereas a new child may also go one past the end.
    if (child->parent() == this) {
        if (index < 0 || index >= numChildren())
            throw std::out_of_range("Invalid child index");
        setChildIndex(child.get(), index);
        return child;
    }
    if (index < 0 || index > numChildren())
        throw std::out_of_range("Invalid child index");
    child->removeFromParent();
    // A listener of "removed" may have changed the list; keep the index valid.
    index = std::min(index, numChildren());
    _children.insert(_children.begin() + index, child);
    child->setParentInternal(this);
    child->dispatchEventWith(Event::ADDED, true);
    // A listener of the added event may have moved the child elsewhere, so its parent is checked
    // before the stage event goes out.
    if (stage() != nullptr && child->parent() == this)
        dispatchOnSubtree(*child, Event::ADDED_TO_STAGE);
    return child;
}

// Returns null for an object that is not a child. Otherwise the result shares ownership, so the
// object lives on if the caller keeps it.
std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject* child,
                                                                   bool dispose) {
    int index = getChildIndex(child);
    if (index < 0)
        return nullptr;
    return removeChildAt(index, dispose);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren())
        throw std::out_of_range("Invalid child index");
    // This copy keeps the child alive through the events and the erase, even if the list was its
    // only owner.
    std::shared_ptr<DisplayObject> child = _children[static_cast<std::size_t>(index)];
    child->dispatchEventWith(Event::REMOVED, true);
    if (stage() != nullptr)
        dispatchOnSubtree(*child, Event::REMOVED_FROM_STAGE);
    // Listeners may have moved things; remove the child wherever it is now.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) {
        _children.erase(it);
        child->setParentInternal(nullptr);
    }
    // Disposal follows detaching, so the removal listeners have run before the child's listeners
    // are dropped.
    if (dispose)
        child->dispose();
    return child;
}

// The end index is inclusive, and a negative or too large one means the last child. Removal stays
// at the begin index because later children move down: with five children, 1 to 3 removes index 1
// three times and leaves the first and the last. The size test ends the loop early if listeners
// shrink the list.
void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex, bool dispose) {
    if (endIndex < 0 || endIndex >= numChildren())
        endIndex = numChildren() - 1;
    beginIndex = std::max(beginIndex, 0);
    for (int i = beginIndex; i <= endIndex && beginIndex < numChildren(); ++i)
        removeChildAt(beginIndex, dispose);
}

// Negative indices count from the end, so -1 among three children is index 2. The reference points
// into the list; copy it before changing the list.
const std::shared_ptr<DisplayObject>& DisplayObjectContainer::getChildAt(int index) const {
    int n = numChildren();
    if (index < 0)
        index += n;
    if (index < 0 || index >= n)
        return NO_CHILD;
    return _children[static_cast<std::size_t>(index)];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (auto& c : _children)
        if (c->name() == name)
            return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < _children.size(); ++i)
        if (_children[i].get() == child)
            return static_cast<int>(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    int old = getChildIndex(child);
    if (old < 0)
        throw std::invalid_argument("setChildIndex: not a child of this container");
    if (index < 0 || index >= numChildren())
        throw std::out_of_range("Invalid child index");
    if (old == index)
        return;
    // The index is the child's final place, since it is inserted after the erase: moving A to 2 in
    // A B C D gives B C A D.
    auto c = _children[static_cast<std::size_t>(old)];
    _children.erase(_children.begin() + old);
    _children.insert(_children.begin() + index, std::move(c));
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0)
        throw std::invalid_argument("swapChildren: not a child of this container");
    swapChildrenAt(ia, ib);
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren())
        throw std::out_of_range("Invalid child index");
    std::swap(_children[static_cast<std::size_t>(a)], _children[static_cast<std::size_t>(b)]);
}

// The stable sort keeps children that compare equal in their present order. The comparison must be
// a strict ordering, false for equal children.
void DisplayObjectContainer::sortChildren(
    const std::function<bool(const DisplayObject&, const DisplayObject&)>& less) {
    std::stable_sort(_children.begin(), _children.end(),
                     [&](const std::shared_ptr<DisplayObject>& x,
                         const std::shared_ptr<DisplayObject>& y) { return less(*x, *y); });
}

// Walks up from the object, so an object counts as containing itself and null gives false.
bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o != nullptr; o = o->parent())
        if (o == this)
            return true;
    return false;
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    Rectangle result;
    if (_children.empty()) {
        Point p = getTransformationMatrix(targetSpace).transformPoint(0.0, 0.0);
        result = {p.x, p.y, 0.0, 0.0};
    } else if (_children.size() == 1) {
        result = _children.front()->getBounds(targetSpace);
    } else {
        // The edges start at opposite extremes so that the first child replaces them all. An empty
        // container among the children still counts as a point and can widen the result.
        double l = std::numeric_limits<double>::max(), t = l;
        double r = -std::numeric_limits<double>::max(), b = r;
        for (auto& c : _children) {
            Rectangle cb = c->getBounds(targetSpace);
            l = std::min(l, cb.left());
            t = std::min(t, cb.top());
            r = std::max(r, cb.right());
            b = std::max(b, cb.bottom());
        }
        result = Rectangle::fromEdges(l, t, r, b);
    }
    // The clip rectangle is in this container's space, so it is converted to the target space
    // before cutting. Children spanning 0 to 100 with a clip from 20 to 50 report 20 to 50 in the
    // container's own space.
    if (_clipRect) {
        Rectangle clip = getTransformationMatrix(targetSpace).transformRect(*_clipRect);
        Rectangle cut = result.intersection(clip);
        result = cut;
    }
    return result;
}

// Passes the point down through each child's inverted matrix and returns the first hit, or this
// container when it is a touch group. Empty space between children gives null, even inside the
// bounds.
DisplayObject* DisplayObjectContainer::hitTest(const Point& localPoint) {
    if (!visible() || !touchable() || isDisposed())
        return nullptr;
    if (_clipRect && !_clipRect->contains(localPoint))
        return nullptr;
    // Topmost child first: what is drawn last is what the finger meets.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        DisplayObject* child = it->get();
        if (child->isDisposed())
            continue;
        Point childPoint = child->transformationMatrix().inverted().transformPoint(localPoint);
        if (DisplayObject* hit = child->hitTest(childPoint))
            return _touchGroup ? this : hit;
    }
    return nullptr;
}

// Children are disposed last to first but stay in the list, and the container marks itself
// disposed only after them.
void DisplayObjectContainer::dispose() {
    if (isDisposed())
        return;
    for (auto it = _children.rbegin(); it != _children.rend(); ++it)
        (*it)->dispose();
    DisplayObject::dispose();
}

void DisplayObjectContainer::collectListeners(std::string_view type,
                                              std::vector<std::shared_ptr<DisplayObject>>& out) {
    // The container comes before its children in the result. One that no shared pointer owns
    // cannot be listed itself, but its children still are.
    if (hasEventListener(type))
        if (auto me = self())
            out.push_back(std::move(me));
    for (auto& c : _children) {
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(c.get()))
            container->collectListeners(type, out);
        else if (c->hasEventListener(type))
            out.push_back(c);
    }
}

// Receivers are collected before the first dispatch, so listeners may change the tree freely. An
// object removed meanwhile still gets the event, a disposed one does not.
void DisplayObjectContainer::broadcastEvent(Event& event) {
    std::vector<std::shared_ptr<DisplayObject>> receivers;
    collectListeners(event.type(), receivers);
    for (auto& r : receivers)
        if (!r->isDisposed())
            r->dispatchEvent(event);
}

void DisplayObjectContainer::dispatchOnSubtree(DisplayObject& root, std::string_view type) {
    Event e{std::string(type)};
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&root)) {
        container->broadcastEvent(e);
    } else if (root.hasEventListener(type)) {
        // Keeps a shared object alive if a listener drops its last other owner.
        auto guard = root.self();
        root.dispatchEvent(e);
    }
}

}  // namespace platform::display
