/*
 * Gives a view short calls to make graphics and movies, place them and have them freed together.
 * The create and draw calls look a name up in a library or atlas and register the result for
 * disposal; drawGraphics and drawAni also add it as a child and remember it as _lastDrawn. The
 * placing helpers act on that last drawing by default, so order matters: draw first, then adjust.
 * destroy frees what was registered and then tears down the base view.
 */
#include "project/location/QuickView.h"

#include <numbers>
#include <stdexcept>

#include "orrinFramework/display/Free.h"
#include "orrinFramework/motion/MainJuggler.h"
#if GF_DEV_TOOLS
#include "orrinFramework/util/LayoutHelper.h"
#endif
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/buttons/TouchButton.h"
#include "project/util/ButtonUtil.h"
#include "project/util/ImageUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"

namespace project::location {

using platform::display::DisplayObject;

// Inside a constructor the call stops at this class's level: a createContent override in a
// subclass would not run here.
QuickView::QuickView() {
    createContent();
}

QuickView::~QuickView() = default;

// 1. Registries ----------------------------------------------------------------------------------
void QuickView::addForDisposal(const DisplayPtr& object) {
    if (!object)
        return;
    if (!_disposableDisplayObjects)
        _disposableDisplayObjects = std::make_unique<std::vector<DisplayPtr>>();
    _disposableDisplayObjects->push_back(object);
}

void QuickView::addForDisposal(const std::shared_ptr<abstract::View>& view) {
    if (!view)
        return;
    if (!_disposableViews)
        _disposableViews = std::make_unique<std::vector<std::shared_ptr<abstract::View>>>();
    _disposableViews->push_back(view);
}

// Takes an object off the list so that destroyDisposables leaves it alone, which hands its release
// to the caller. Only the first match is erased.
void QuickView::removeFromDisposal(const DisplayPtr& object) {
    if (!object || !_disposableDisplayObjects)
        return;
    auto& list = *_disposableDisplayObjects;
    if (auto it = std::find(list.begin(), list.end(), object); it != list.end())
        list.erase(it);
}

void QuickView::removeFromDisposal(const std::shared_ptr<abstract::View>& view) {
    if (!view || !_disposableViews)
        return;
    auto& list = *_disposableViews;
    if (auto it = std::find(list.begin(), list.end(), view); it != list.end())
        list.erase(it);
}

void QuickView::destroyDisposables() {
    // Each list is moved into a local first, so the member is already null while its objects are
    // freed. A call back into removeFromDisposal then returns at once instead of changing the list
    // being walked, and a second run finds nothing to free.
    if (auto list = std::move(_disposableDisplayObjects))
        for (const auto& object : *list)
            if (object)
                orrinFramework::display::free(object);
    if (auto list = std::move(_disposableViews))
        for (const auto& view : *list)
            if (view)
                freeViewOC(view);
}

// 2. Stacking and short helpers ------------------------------------------------------------------
void QuickView::bringToFront() {
    if (auto* parent = content ? content->parent() : nullptr)
        parent->addChild(content);
}

void QuickView::bringToBack() {
    if (auto* parent = content ? content->parent() : nullptr)
        parent->addChildAt(content, 0);
}

// createGraphics and createContentButton do not set _lastDrawn, so after them the helpers still
// act on the earlier drawing, or on content if nothing has been drawn.
QuickView::DisplayPtr QuickView::target(const DisplayPtr& object) const {
    if (object)
        return object;
    if (_lastDrawn)
        return _lastDrawn;
    return content;
}

QuickView::DisplayPtr QuickView::move(int rawX, int rawY, const DisplayPtr& object) {
    auto t = target(object);
    t->setX(adapt(rawX));
    t->setY(adapt(rawY));
    return t;
}

QuickView::DisplayPtr QuickView::size(int rawWidth, int rawHeight, const DisplayPtr& object) {
    auto t = target(object);
    t->setWidth(adapt(rawWidth));
    t->setHeight(adapt(rawHeight));
    return t;
}

QuickView::DisplayPtr QuickView::sizeRatio(double ratio, double ratioY, const DisplayPtr& object) {
    auto t = target(object);
    t->setScaleX(ratio);
    // Zero or NaN for ratioY means the same scale on both axes: a ratio of 0.5 with ratioY 0
    // scales both by 0.5.
    t->setScaleY(std::isnan(ratioY) || ratioY == 0 ? ratio : ratioY);
    return t;
}

QuickView::DisplayPtr QuickView::rotate(double degrees, const DisplayPtr& object) {
    auto t = target(object);
    // The angle is passed on in radians: 90 degrees becomes about 1.571.
    t->setRotation(degrees * std::numbers::pi / 180);
    return t;
}

QuickView::DisplayPtr QuickView::align(std::string_view alignX, std::string_view alignY) {
    auto t = target(nullptr);
    t->alignPivot(alignX, alignY);
    return t;
}

void QuickView::layout([[maybe_unused]] const DisplayPtr& object) {
#if GF_DEV_TOOLS
    orrinFramework::util::LayoutHelper::setObjectToOperate(target(object));
#endif
}

// 3. Drawing -------------------------------------------------------------------------------------
QuickView::DisplayPtr QuickView::createGraphics(const std::string& graphicsName, bool touchable,
                                                const Source& source) {
    const Library* lib = std::get_if<Library>(&source);
    const Atlas* atlas = std::get_if<Atlas>(&source);
    // source can carry a library or an atlas; the kind not given, or given as null, falls back to
    // the default. The library is asked first, so a passed atlas is used only for names the
    // library lacks.
    const Library library = lib && *lib ? *lib : libraryDefault();
    const Atlas textures = atlas && *atlas ? *atlas : atlasDefault();
    DisplayPtr made;
    if (library &&
        (library->containsAnimation(graphicsName) || library->containsStaticMovie(graphicsName)))
        made = library->createDisplayObject(graphicsName);
    else if (textures && textures->hasRegion(graphicsName))
        made = util::ImageUtil::createImage(textures, graphicsName);
    if (!made)
        return nullptr;
    if (auto* movie = dynamic_cast<zentrope::display::Movie*>(made.get()))
        movie->setTouchable(touchable);
    else
        made->setTouchable(touchable);
    // Registered even if the caller never adds it to a parent, so a caller that wants to free it
    // alone has to call removeFromDisposal first.
    addForDisposal(made);
    return made;
}

QuickView::DisplayPtr QuickView::drawGraphics(const std::string& graphicsName, bool touchable,
                                              const Source& source) {
    auto made = createGraphics(graphicsName, touchable, source);
    if (!made)
        throw std::runtime_error("No graphics found: " + graphicsName);
    addChild(made, dynamic_cast<zentrope::display::Movie*>(made.get()) != nullptr);
    // Reached only after success: a failed draw throws earlier and the helpers keep their old
    // target.
    _lastDrawn = made;
    return made;
}

std::shared_ptr<zentrope::display::Movie> QuickView::drawAni(const std::string& movieName,
                                                             bool loop, bool touchable,
                                                             const Library& source) {
    const Library library = source ? source : libraryDefault();
    // Looks only in the library and only for animations; a static movie that drawGraphics would
    // accept throws here.
    if (!library || !library->containsAnimation(movieName))
        throw std::runtime_error("No movie found: " + movieName);
    auto movie =
        loop ? util::ImageUtil::createLoopPlayMovie(movieName, library, std::nullopt, touchable)
             : util::ImageUtil::createOnePlayMovie(movieName, library, std::nullopt, touchable);
    addChild(movie);
    jugglerDefault()->add(movie);
    addForDisposal(movie);
    _lastDrawn = movie;
    return movie;
}

std::shared_ptr<buttons::TouchButton> QuickView::createContentButton(
    std::function<void()> onTouched) {
    auto button = util::ButtonUtil::createButton("blackBack", "", std::nullopt,
                                                 std::move(onTouched), app().commonAtlas);
    button->alignPivot();
    button->setAlpha(0);
    // The size is read before the button becomes a child, so it matches what content holds now and
    // is not updated by later drawings. Call this after the content has been drawn.
    button->setWidth(content->width());
    button->setHeight(content->height());
    button->setPosition(content->pivotX(), content->pivotY());
    content->addChild(button);
    addForDisposal(button);
    return button;
}

// 4. Defaults, teardown --------------------------------------------------------------------------
std::shared_ptr<platform::display::DisplayObjectContainer> QuickView::getContainer() {
    return _containerDefault ? _containerDefault : content;
}

// The fallback is chosen at each call, so a default set later takes effect from the next use.
std::shared_ptr<platform::tween::Juggler> QuickView::jugglerDefault() const {
    return _jugglerDefault ? _jugglerDefault : orrinFramework::motion::MainJuggler::shared();
}

QuickView::Atlas QuickView::atlasDefault() const {
    return _atlasDefault ? _atlasDefault : app().commonAtlas;
}

QuickView::Library QuickView::libraryDefault() const {
    return _libraryDefault ? _libraryDefault : app().gameLib;
}

void QuickView::destroy() {
    if (isDisposed)
        return;
    // Dropped first so that target cannot return a freed object. The registered objects go before
    // View::destroy takes down the base view.
    _lastDrawn.reset();
    destroyDisposables();
    View::destroy();
}

}  // namespace project::location
