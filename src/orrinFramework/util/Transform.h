#pragma once
// A look record: optional display properties (position, scale, size, rotation, alpha, colour,
// text width) built fluently and applied in one call; beside it, static helpers that move
// pivots, re-parent objects without a visible jump and convert coordinates between containers.
//
// Sections:
//   1. the record and its chained setters
//   2. set(object, look)
//   3. text appliers (how colour and text width reach text classes)
//   4. pivot, re-parenting and coordinate helpers
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Point.h"

namespace orrinFramework::util {

class Transform {
public:
    static constexpr double UNSET = std::numeric_limits<double>::quiet_NaN();
    static constexpr std::uint32_t DEFAULT_COLOR = 1;
    static constexpr std::int32_t NO_TEXT_WIDTH = -1;

    // 1. The record ----------------------------------------------------------------------------
    double x = UNSET;  // design units when adaptPosition
    double y = UNSET;
    double scale = UNSET;
    double scaleX = UNSET;
    double scaleY = UNSET;
    double width = UNSET;  // stage units
    double height = UNSET;
    double rotation = UNSET;              // radians
    std::uint32_t color = DEFAULT_COLOR;  // 1 means unset, so the colour 1 itself cannot be set
    double alpha = UNSET;
    bool adaptPosition = true;
    std::int32_t textMaxWidth = NO_TEXT_WIDTH;  // design units

    explicit Transform(double _x = UNSET, double _y = UNSET, double _scale = UNSET,
                       std::uint32_t _color = DEFAULT_COLOR)
        : x(_x), y(_y), scale(_scale), color(_color) {}
    // A record with everything unset.
    static Transform New() { return Transform(); }
    static Transform create(double _x = UNSET, double _y = UNSET, bool adaptPosition = true);

    Transform& scaleHV(double horizontal, double vertical);
    // Sizes pass through adaptSize unless adaptSize is false.
    Transform& setSize(double newWidth, double newHeight, bool adaptSize = true);
    Transform& setAlpha(double value);
    Transform& rotateDeg(double value);
    Transform& rotateRad(double value);
    // An unset scale counts as 1.
    Transform& flipX();
    Transform& flipY();

    // 2. Applying --------------------------------------------------------------------------------
    static void set(platform::display::DisplayObject& object, const Transform& look);
    static void set(const std::shared_ptr<platform::display::DisplayObject>& object,
                    const Transform& look) {
        if (object)
            set(*object, look);
    }

    // 3. Text appliers ---------------------------------------------------------------------------
    // Colour and text width only mean something to text classes. A plain text field of the
    // display framework takes the colour into its format; the game's text classes (the shadowed
    // text, the text-width rule of the text factories) live above this module and register how
    // they take them. An applier answers false for objects that are not its kind; other display
    // objects ignore both steps.
    using ColorApplier = std::function<bool(platform::display::DisplayObject&, std::uint32_t)>;
    using TextWidthApplier = std::function<bool(platform::display::DisplayObject&, std::int32_t)>;
    static void registerTextAppliers(ColorApplier color, TextWidthApplier textWidth);
    static void clearTextAppliers();

    // 4. Helpers ---------------------------------------------------------------------------------
    // The centre of the object's bounds in its parent's coordinates.
    static platform::display::Point getTechnicalCenter(const platform::display::DisplayObject& o);
    static void centerPivotAndCompensatePos(platform::display::DisplayObject& object);
    static void resetPivotAndCompensatePos(platform::display::DisplayObject& object);
    // Moves an on-stage object to targetParent keeping its place and scale; fails with
    // "Object is not yet on Display Tree" for an object off the stage.
    static void swapParent(platform::display::DisplayObject& objectToMove,
                           platform::display::DisplayObjectContainer& targetParent,
                           int childIndex = -1);
    static void moveToAnotherParent(platform::display::DisplayObject& objectToMove,
                                    platform::display::DisplayObjectContainer& targetParent);
    static void changeParent(platform::display::DisplayObject& objectToMove,
                             platform::display::DisplayObjectContainer& targetParent,
                             int childIndex = -1);
    static platform::display::Point getLocalCoordinates(
        const platform::display::DisplayObject& receiver,
        const platform::display::DisplayObject& source,
        std::optional<platform::display::Point> sourceOffset = std::nullopt);
    // Covers the logical stage of the root; fails with "Object must be added to stage".
    static void stretchToScreen(platform::display::DisplayObject& objectWithParent);

    static bool isSet(double v) { return !std::isnan(v); }
};

}  // namespace orrinFramework::util
