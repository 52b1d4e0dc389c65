/*
 * Keeps the transform, tree position and lifetime of one display object and converts points and
 * bounds between the spaces of a tree. Setters store a value and mark the cached matrix stale; the
 * next read rebuilds it. Conversions chain these matrices along the parent links, and size, pivot
 * alignment and hit tests build on the bounds they give. Tween access by name goes through the
 * same setters, so it follows the same rules.
 */
#include "platform/display/DisplayObject.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/FragmentFilter.h"
#include "platform/display/Stage.h"

namespace platform::display {

namespace {
// Brings an angle into [-pi, pi]. The remainder lies within one full turn of zero, so a single
// shift is enough: 3pi/2 becomes -pi/2. Infinite and NaN angles become 0.
double normaliseAngle(double a) {
    if (!std::isfinite(a))
        return 0.0;
    constexpr double TWO_PI = 2.0 * std::numbers::pi;
    a = std::fmod(a, TWO_PI);
    if (a < -std::numbers::pi)
        a += TWO_PI;
    if (a > std::numbers::pi)
        a -= TWO_PI;
    return a;
}
}  // namespace

void DisplayObject::setX(double v) {
    if (_x != v)
        _x = v, _matrixDirty = true;
}
void DisplayObject::setY(double v) {
    if (_y != v)
        _y = v, _matrixDirty = true;
}
void DisplayObject::setPivotX(double v) {
    if (_pivotX != v)
        _pivotX = v, _matrixDirty = true;
}
void DisplayObject::setPivotY(double v) {
    if (_pivotY != v)
        _pivotY = v, _matrixDirty = true;
}
void DisplayObject::setScaleX(double v) {
    if (_scaleX != v)
        _scaleX = v, _matrixDirty = true;
}
void DisplayObject::setScaleY(double v) {
    if (_scaleY != v)
        _scaleY = v, _matrixDirty = true;
}
void DisplayObject::setSkewX(double v) {
    // Wrapping comes before the comparison, so a full turn added to an angle of 0 does not mark
    // the matrix stale.
    v = normaliseAngle(v);
    if (_skewX != v)
        _skewX = v, _matrixDirty = true;
}
void DisplayObject::setSkewY(double v) {
    v = normaliseAngle(v);
    if (_skewY != v)
        _skewY = v, _matrixDirty = true;
}
void DisplayObject::setRotation(double radians) {
    radians = normaliseAngle(radians);
    if (_rotation != radians)
        _rotation = radians, _matrixDirty = true;
}

// The previous filter is only let go, not disposed, so it can be used on another object.
void DisplayObject::setFilter(std::shared_ptr<FragmentFilter> f) {
    if (_filter == f)
        return;
    _filter = std::move(f);
}

// Rebuilds the cached matrix only when a setter has marked it stale. The returned reference shows
// later rebuilds too, so copy it to keep a past state.
const Matrix& DisplayObject::transformationMatrix() const {
    if (!_matrixDirty)
        return _matrix;
    _matrixDirty = false;
    Matrix& m = _matrix;
    if (_skewX == 0.0 && _skewY == 0.0) {
        if (_rotation == 0.0) {
            // The translation puts the pivot at (x, y). With x 100, pivot 10 and scale 2 it is 80,
            // and the pivot lands at 10 * 2 + 80 = 100.
            m = {_scaleX, 0.0, 0.0, _scaleY, _x - _pivotX * _scaleX, _y - _pivotY * _scaleY};
        } else {
            double cs = std::cos(_rotation), sn = std::sin(_rotation);
            double a = _scaleX * cs, b = _scaleX * sn, c = _scaleY * -sn, d = _scaleY * cs;
            m = {a, b, c, d, _x - _pivotX * a - _pivotY * c, _y - _pivotX * b - _pivotY * d};
        }
    } else {
        // scale, then skew, then rotate; the pivot is the origin of all three
        double sinX = std::sin(_skewX), cosX = std::cos(_skewX), sinY = std::sin(_skewY),
               cosY = std::cos(_skewY);
        Matrix s{_scaleX, 0.0, 0.0, _scaleY, 0.0, 0.0};
        // Equal skews on both axes give the same matrix as a rotation by that angle, which
        // setTransformationMatrix relies on when it splits a matrix.
        Matrix k{s.a * cosY - s.b * sinX,
                 s.a * sinY + s.b * cosX,
                 s.c * cosY - s.d * sinX,
                 s.c * sinY + s.d * cosX,
                 0.0,
                 0.0};
        k.rotate(_rotation);
        // The translation needs the final a to d, so it must follow the rotation.
        k.tx = _x - k.a * _pivotX - k.c * _pivotY;
        k.ty = _y - k.b * _pivotX - k.d * _pivotY;
        m = k;
    }
    return m;
}

void DisplayObject::setTransformationMatrix(const Matrix& m) {
    constexpr double PI_Q = std::numbers::pi / 4.0;
    _pivotX = _pivotY = 0.0;
    _x = m.tx;
    _y = m.ty;
    // atan covers only half a turn, so a half turn comes back as two negative scales: a = d = -1
    // with b = c = 0 gives scales of -1 and rotation 0. A 0/0 ratio yields NaN, which is replaced
    // by 0 below.
    double skewX = std::atan(-m.c / m.d);
    double skewY = std::atan(m.b / m.a);
    if (!std::isfinite(skewX))
        skewX = 0.0;
    if (!std::isfinite(skewY))
        skewY = 0.0;
    // Divides by the larger of cosine and sine. Near a quarter turn the cosine is almost 0 and
    // would ruin the result.
    _scaleY = (skewX > -PI_Q && skewX < PI_Q) ? m.d / std::cos(skewX) : -m.c / std::sin(skewX);
    _scaleX = (skewY > -PI_Q && skewY < PI_Q) ? m.a / std::cos(skewY) : m.b / std::sin(skewY);
    if (std::abs(skewX - skewY) < 1e-9) {
        _rotation = normaliseAngle(skewX);
        _skewX = _skewY = 0.0;
    } else {
        _rotation = 0.0;
        _skewX = normaliseAngle(skewX);
        _skewY = normaliseAngle(skewY);
    }
    _matrixDirty = true;
}

// Works out the width at a scale of 1 and divides the wanted width by it. A width of 50 at scale
// -0.5 means 100 unscaled, so asking for 200 sets the scale to -2. A zero or NaN scale is first
// set to 1 to have something to measure, and an object without width keeps its scale.
void DisplayObject::setWidth(double value) {
    double actual;
    if (_scaleX == 0.0 || std::isnan(_scaleX)) {
        setScaleX(1.0);
        actual = width();
    } else {
        actual = std::abs(width() / _scaleX);
    }
    if (actual != 0.0 && std::isfinite(actual))
        setScaleX((_scaleX < 0.0 ? -value : value) / actual);
}

void DisplayObject::setHeight(double value) {
    double actual;
    if (_scaleY == 0.0 || std::isnan(_scaleY)) {
        setScaleY(1.0);
        actual = height();
    } else {
        actual = std::abs(height() / _scaleY);
    }
    if (actual != 0.0 && std::isfinite(actual))
        setScaleY((_scaleY < 0.0 ? -value : value) / actual);
}

const DisplayObject* DisplayObject::parentSpace() const {
    return _parent;
}

// An object without content of its own is a point at its origin; subclasses with content override
// this.
Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Point p = getTransformationMatrix(targetSpace).transformPoint(0.0, 0.0);
    return {p.x, p.y, 0.0, 0.0};
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this)
        return {};
    if (targetSpace == _parent || (targetSpace == nullptr && _parent == nullptr))
        return transformationMatrix();
    // A null target also applies the root's own matrix, while naming the root stops just before
    // it.
    if (targetSpace == nullptr || targetSpace == base()) {
        Matrix m = transformationMatrix();
        for (const DisplayObject* o = _parent; o != nullptr && o != targetSpace; o = o->_parent)
            m = m.concat(o->transformationMatrix());
        return m;
    }
    if (targetSpace->_parent == this)
        return targetSpace->transformationMatrix().inverted();

    // Up to the common ancestor from both sides, then back down to the target.
    std::vector<const DisplayObject*> ancestors;
    for (const DisplayObject* o = this; o != nullptr; o = o->_parent)
        ancestors.push_back(o);
    const DisplayObject* common = nullptr;
    for (const DisplayObject* o = targetSpace; o != nullptr && common == nullptr; o = o->_parent)
        for (auto* a : ancestors)
            if (a == o) {
                common = o;
                break;
            }
    // If the two objects share no ancestor, both walks run past their roots, which treats the
    // roots as lying in one common outer space.
    Matrix up;
    for (const DisplayObject* o = this; o != common; o = o->_parent)
        up = up.concat(o->transformationMatrix());
    if (common == targetSpace)
        return up;
    Matrix targetUp;
    for (const DisplayObject* o = targetSpace; o != common; o = o->_parent)
        targetUp = targetUp.concat(o->transformationMatrix());
    return up.concat(targetUp.inverted());
}

Point DisplayObject::localToGlobal(const Point& local) const {
    return getTransformationMatrix(nullptr).transformPoint(local);
}

Point DisplayObject::globalToLocal(const Point& global) const {
    return getTransformationMatrix(nullptr).inverted().transformPoint(global);
}

// Bounds in the object's own space do not depend on the pivot, so repeated calls agree. The
// position is left alone, so the object shifts until its new pivot lies at (x, y).
void DisplayObject::alignPivot(HAlign h, VAlign v) {
    Rectangle b = getBounds(this);
    setPivotX(h == HAlign::Left ? b.x : h == HAlign::Center ? b.x + b.width / 2.0 : b.right());
    setPivotY(v == VAlign::Top ? b.y : v == VAlign::Center ? b.y + b.height / 2.0 : b.bottom());
}

DisplayObject* DisplayObject::hitTest(const Point& localPoint) {
    if (!_visible || !_touchable || _disposed)
        return nullptr;
    return getBounds(this).contains(localPoint) ? this : nullptr;
}

DisplayObject* DisplayObject::base() {
    DisplayObject* o = this;
    while (o->_parent != nullptr)
        o = o->_parent;
    return o;
}

const DisplayObject* DisplayObject::base() const {
    const DisplayObject* o = this;
    while (o->_parent != nullptr)
        o = o->_parent;
    return o;
}

// Null when the topmost ancestor is not a Stage, as in a detached subtree.
Stage* DisplayObject::stage() const {
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(base()));
}

// If the parent held the last shared pointer, the object is destroyed by the end of this call, so
// a caller who needs it afterwards must hold its own.
void DisplayObject::removeFromParent(bool dispose) {
    if (_parent != nullptr)
        _parent->removeChild(this, dispose);
    else if (dispose)
        this->dispose();
}

void DisplayObject::dispose() {
    if (_disposed)
        return;
    // Set first, so that a nested call returns at once.
    _disposed = true;
    removeEventListeners();
    if (_filter)
        _filter->dispose();
    _filter.reset();
}

EventDispatcher* DisplayObject::bubbleParent() const {
    return _parent;
}

// An unknown name returns false and leaves the output untouched, so a caller can tell it apart
// from a value of 0.
bool DisplayObject::getTweenProperty(std::string_view n, double& out) const {
    if (n == "x")
        out = _x;
    else if (n == "y")
        out = _y;
    else if (n == "scaleX")
        out = _scaleX;
    else if (n == "scaleY")
        out = _scaleY;
    else if (n == "scale")
        out = _scaleX;
    else if (n == "rotation")
        out = _rotation;
    else if (n == "alpha")
        out = _alpha;
    else if (n == "skewX")
        out = _skewX;
    else if (n == "skewY")
        out = _skewY;
    else if (n == "pivotX")
        out = _pivotX;
    else if (n == "pivotY")
        out = _pivotY;
    else if (n == "width")
        out = width();
    else if (n == "height")
        out = height();
    else
        return false;
    return true;
}

// Using the setters keeps clamping, angle wrapping, stale marking and the overrides of pivot and
// size in effect.
bool DisplayObject::setTweenProperty(std::string_view n, double v) {
    if (n == "x")
        setX(v);
    else if (n == "y")
        setY(v);
    else if (n == "scaleX")
        setScaleX(v);
    else if (n == "scaleY")
        setScaleY(v);
    else if (n == "scale")
        setScale(v);
    else if (n == "rotation")
        setRotation(v);
    else if (n == "alpha")
        setAlpha(v);
    else if (n == "skewX")
        setSkewX(v);
    else if (n == "skewY")
        setSkewY(v);
    else if (n == "pivotX")
        setPivotX(v);
    else if (n == "pivotY")
        setPivotY(v);
    else if (n == "width")
        setWidth(v);
    else if (n == "height")
        setHeight(v);
    else
        return false;
    return true;
}

}  // namespace platform::display
