#pragma once
// The base of everything in the display tree.
//
// Sections: 1. transform properties  2. size, bounds and space conversion  3. hit testing
//           4. tree links and lifetime  5. tween properties  6. painter-facing state
//
// Transform order (the one the painter and bounds use): scale, skew, rotate (radians), translate
// to (x, y), with the pivot as the origin of all of them. A display object never draws itself:
// the painter of platform::render walks the tree and reads meshes.
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/Align.h"
#include "platform/display/BlendMode.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/tween/TweenTarget.h"

namespace platform::display {

class DisplayObjectContainer;
class FragmentFilter;
class Stage;

class DisplayObject : public EventDispatcher,
                      public tween::TweenTarget,
                      public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject() = default;
    ~DisplayObject() override = default;

    // 1. Transform properties -------------------------------------------------------------------
    double x() const { return _x; }
    void setX(double v);
    double y() const { return _y; }
    void setY(double v);
    void setPosition(double px, double py) {
        setX(px);
        setY(py);
    }
    double pivotX() const { return _pivotX; }
    virtual void setPivotX(double v);
    double pivotY() const { return _pivotY; }
    virtual void setPivotY(double v);
    double scaleX() const { return _scaleX; }
    void setScaleX(double v);
    double scaleY() const { return _scaleY; }
    void setScaleY(double v);
    // Reading gives scaleX; writing sets both axes.
    double scale() const { return _scaleX; }
    void setScale(double v) {
        setScaleX(v);
        setScaleY(v);
    }
    double skewX() const { return _skewX; }
    void setSkewX(double v);
    double skewY() const { return _skewY; }
    void setSkewY(double v);
    // Radians, kept within [-pi, pi].
    double rotation() const { return _rotation; }
    void setRotation(double radians);
    double alpha() const { return _alpha; }
    void setAlpha(double v) { _alpha = v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }
    bool visible() const { return _visible; }
    void setVisible(bool v) { _visible = v; }
    bool touchable() const { return _touchable; }
    void setTouchable(bool v) { _touchable = v; }
    const std::string& name() const { return _name; }
    void setName(std::string n) { _name = std::move(n); }
    BlendMode blendMode() const { return _blendMode; }
    void setBlendMode(BlendMode m) { _blendMode = m; }
    // A filter changes the colours of the object and everything under it.
    const std::shared_ptr<FragmentFilter>& filter() const { return _filter; }
    void setFilter(std::shared_ptr<FragmentFilter> f);

    // The matrix from this object's space to its parent's.
    const Matrix& transformationMatrix() const;
    // Sets position, scale, skew and rotation from a matrix (pivot becomes 0).
    void setTransformationMatrix(const Matrix& m);

    // 2. Size, bounds, conversion ---------------------------------------------------------------
    // Width and height of the bounds in the parent's space. Writing scales the object so that it
    // gets that size, keeping the sign of its scale (a mirrored object stays mirrored).
    virtual double width() const { return getBounds(parentSpace()).width; }
    virtual void setWidth(double value);
    virtual double height() const { return getBounds(parentSpace()).height; }
    virtual void setHeight(double value);

    // The bounds of the object in the space of `targetSpace` (the root of the tree when null).
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const;
    Rectangle bounds() const { return getBounds(parentSpace()); }
    // The matrix from this object's space to `targetSpace` (the root of the tree when null).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    Point localToGlobal(const Point& local) const;
    Point globalToLocal(const Point& global) const;

    // Moves the pivot to an edge or the centre of the object's own bounds.
    void alignPivot(HAlign h = HAlign::Center, VAlign v = VAlign::Center);
    // Text form: "left"/"center"/"right" and "top"/"center"/"bottom"; other names mean centre.
    virtual void alignPivot(std::string_view h, std::string_view v) {
        alignPivot(parseHAlign(h), parseVAlign(v));
    }

    // 3. Hit testing ----------------------------------------------------------------------------
    // The deepest object under a point given in this object's space, or null. Invisible or
    // untouchable objects (and everything under them) are never hit; alpha 0 still is.
    virtual DisplayObject* hitTest(const Point& localPoint);

    // 4. Tree links and lifetime ----------------------------------------------------------------
    DisplayObjectContainer* parent() const { return _parent; }
    // The topmost ancestor (this object when it has no parent).
    DisplayObject* base();
    const DisplayObject* base() const;
    // The stage this object is on, or null.
    Stage* stage() const;
    bool isOnStage() const { return stage() != nullptr; }
    void removeFromParent(bool dispose = false);
    // Ends the object's life: listeners dropped, filter released. Idempotent; a disposed object
    // is skipped by the painter and by hit tests. It stays in its parent until removed.
    virtual void dispose();
    bool isDisposed() const { return _disposed; }
    // A shared pointer to this object (null when it is not owned by one).
    std::shared_ptr<DisplayObject> self() { return weak_from_this().lock(); }

    // 5. Tween properties: x, y, scaleX, scaleY, scale, rotation, alpha, skewX, skewY, pivotX,
    //    pivotY, width, height; subclasses add their own and call this base for the rest.
    bool getTweenProperty(std::string_view name, double& out) const override;
    bool setTweenProperty(std::string_view name, double value) override;

    // 6. Painter-facing state -------------------------------------------------------------------
    // Visible, not disposed, alpha above 0 and both scales non-zero.
    bool hasVisibleArea() const {
        return _visible && !_disposed && _alpha > 0.0 && _scaleX != 0.0 && _scaleY != 0.0;
    }

    // Called by the painter before it reads the object, so that objects whose content is
    // derived (text fields lay out their glyphs) can bring it up to date.
    virtual void prepareForRender() {}

    // For containers only.
    void setParentInternal(DisplayObjectContainer* p) { _parent = p; }

protected:
    EventDispatcher* bubbleParent() const override;
    std::shared_ptr<const void> keepAlive() const override { return weak_from_this().lock(); }
    const DisplayObject* parentSpace() const;

private:
    double _x = 0.0, _y = 0.0, _pivotX = 0.0, _pivotY = 0.0;
    double _scaleX = 1.0, _scaleY = 1.0, _skewX = 0.0, _skewY = 0.0, _rotation = 0.0;
    double _alpha = 1.0;
    bool _visible = true;
    bool _touchable = true;
    bool _disposed = false;
    BlendMode _blendMode = BlendMode::Auto;
    std::string _name;
    DisplayObjectContainer* _parent = nullptr;
    std::shared_ptr<FragmentFilter> _filter;
    mutable Matrix _matrix;
    mutable bool _matrixDirty = true;
};

}  // namespace platform::display
