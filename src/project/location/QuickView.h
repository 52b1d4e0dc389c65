#pragma once
// The view base of every dialog and of the event views: a View whose content exists from
// construction, two registries of things disposed with it, and short drawing helpers in design
// units that act on the last drawn object, so a layout reads as draw, move and scale steps.
//
// Sections: 1. registries  2. stacking and short helpers  3. drawing  4. defaults, teardown
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "project/abstract/View.h"

namespace platform::display {
class TextureAtlas;
}
namespace platform::tween {
class Juggler;
}
namespace zentrope::display {
class LibraryZentrope;
class Movie;
}  // namespace zentrope::display
namespace project::buttons {
class TouchButton;
}

namespace project::location {

class QuickView : public abstract::View {
public:
    using Atlas = std::shared_ptr<platform::display::TextureAtlas>;
    using Library = std::shared_ptr<zentrope::display::LibraryZentrope>;
    // A library, an atlas or nothing: where createGraphics looks first.
    using Source = std::variant<std::monostate, Library, Atlas>;
    using DisplayPtr = std::shared_ptr<platform::display::DisplayObject>;

    // Makes the content at once, detached, at 0, 0.
    QuickView();
    ~QuickView() override;

    void destroy() override;
    const DisplayPtr& lastDrawn() const { return _lastDrawn; }

    static double adapt(double value) { return adaptSize(value); }
    static double raw(double value) { return deAdaptsize(value); }

protected:
    // 1. Registries: display objects are freed, views destroyed, with this view -------------
    void addForDisposal(const DisplayPtr& object);
    void addForDisposal(const std::shared_ptr<abstract::View>& view);
    void removeFromDisposal(const DisplayPtr& object);
    void removeFromDisposal(const std::shared_ptr<abstract::View>& view);
    virtual void destroyDisposables();

    // 2. Stacking and short helpers (target: the object given, else the last drawn, else
    // content) ----------------------------------------------------------------------------------
    void bringToFront();
    void bringToBack();
    void select(const DisplayPtr& object) { _lastDrawn = object; }
    DisplayPtr move(int rawX, int rawY, const DisplayPtr& object = nullptr);
    DisplayPtr size(int rawWidth, int rawHeight, const DisplayPtr& object = nullptr);
    DisplayPtr sizeRatio(double ratio, double ratioY = std::numeric_limits<double>::quiet_NaN(),
                         const DisplayPtr& object = nullptr);
    DisplayPtr rotate(double degrees, const DisplayPtr& object = nullptr);
    DisplayPtr align(std::string_view alignX = "center", std::string_view alignY = "center");
    // Names the object for the developer build's layout tool: the object given, else the last
    // drawn, else the content. Does nothing in other builds.
    void layout(const DisplayPtr& object = nullptr);

    // 3. Drawing --------------------------------------------------------------------------------
    // A movie or static movie of the library, else an image of the atlas; null when neither
    // has the name.
    DisplayPtr createGraphics(const std::string& graphicsName, bool touchable = false,
                              const Source& source = {});
    // createGraphics added to the container; fails with "No graphics found: <name>".
    DisplayPtr drawGraphics(const std::string& graphicsName, bool touchable = false,
                            const Source& source = {});
    // A looping or play-once movie on the default clock; fails with "No movie found: <name>".
    std::shared_ptr<zentrope::display::Movie> drawAni(const std::string& movieName, bool loop,
                                                      bool touchable = false,
                                                      const Library& source = nullptr);
    // An invisible button the size of the content, over it.
    std::shared_ptr<buttons::TouchButton> createContentButton(std::function<void()> onTouched);

    // 4. Defaults -------------------------------------------------------------------------------
    std::shared_ptr<platform::display::DisplayObjectContainer> getContainer() override;
    std::shared_ptr<platform::tween::Juggler> jugglerDefault() const;
    Atlas atlasDefault() const;
    Library libraryDefault() const;

    std::shared_ptr<platform::display::DisplayObjectContainer> _containerDefault;
    Atlas _atlasDefault;
    Library _libraryDefault;
    std::shared_ptr<platform::tween::Juggler> _jugglerDefault;

private:
    DisplayPtr target(const DisplayPtr& object) const;

    std::unique_ptr<std::vector<DisplayPtr>> _disposableDisplayObjects;
    std::unique_ptr<std::vector<std::shared_ptr<abstract::View>>> _disposableViews;
    DisplayPtr _lastDrawn;
};

}  // namespace project::location
