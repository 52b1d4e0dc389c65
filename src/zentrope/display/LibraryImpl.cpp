/*
 * Serves symbols by id from a map of creators, where the dynamic type of a creator decides what
 * kind of symbol it is. The typed create methods check that kind through creatorOf, then go on to
 * createDisplayObject, which looks the id up again and lets the creator make the object. The
 * listings and the contains checks read the same map without creating anything. Lookups, listings
 * and dispose itself start by checking the disposed flag, so nothing reaches the map once it has
 * been emptied.
 */
#include "zentrope/display/LibraryImpl.h"

#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "zentrope/display/ImageCreator.h"
#include "zentrope/display/Movie.h"
#include "zentrope/display/MovieCreator.h"
#include "zentrope/display/SampleMovie.h"
#include "zentrope/display/SampleMovieCreator.h"
#include "zentrope/display/StaticMovie.h"
#include "zentrope/display/StaticMovieCreator.h"
#include "zentrope/mold/ZentropeError.h"

namespace zentrope::display {

using mold::ZentropeError;

LibraryImpl::LibraryImpl(std::vector<std::shared_ptr<platform::display::Texture>> baseTextures,
                         CreatorMap creators, bool isNamespaced)
    : _baseTextures(std::move(baseTextures)),
      _creators(std::move(creators)),
      _isNamespaced(isNamespaced) {}

void LibraryImpl::checkNotDisposed() const {
    if (_disposed)
        throw ZentropeError("This LibraryZentrope has been disposed");
}

// The reference points into an object the map holds, so use it at once and don't keep it past
// dispose, which clears the map.
SymbolCreator& LibraryImpl::creatorOf(std::string_view id) const {
    checkNotDisposed();
    // CreatorMap compares with std::less<>, so find takes the string_view as it is, without a
    // temporary std::string.
    auto it = _creators.find(id);
    if (it == _creators.end())
        throw ZentropeError("No such id '" + std::string(id) + "'");
    return *it->second;
}

template <class C>
std::vector<std::string> LibraryImpl::idsOf() const {
    checkNotDisposed();
    std::vector<std::string> ids;
    // Ids come out in the map's ascending order, though the interface promises none.
    for (const auto& [id, creator] : _creators)
        if (dynamic_cast<const C*>(creator.get()))
            ids.push_back(id);
    return ids;
}

std::vector<std::string> LibraryImpl::movieSymbols() const {
    return idsOf<MovieCreator>();
}
std::vector<std::string> LibraryImpl::imageSymbols() const {
    return idsOf<ImageCreator>();
}
std::vector<std::string> LibraryImpl::staticMovieSymbols() const {
    return idsOf<StaticMovieCreator>();
}

std::shared_ptr<Movie> LibraryImpl::createMovie(std::string_view symbol) {
    if (!dynamic_cast<MovieCreator*>(&creatorOf(symbol)))
        throw ZentropeError(std::string(symbol) + " is not a Movie");
    // static_pointer_cast checks nothing at run time; the cast relies on the creator test above,
    // so the two must name matching kinds.
    return std::static_pointer_cast<Movie>(createDisplayObject(symbol));
}

std::shared_ptr<StaticMovie> LibraryImpl::createStaticMovie(std::string_view symbol) {
    if (!dynamic_cast<StaticMovieCreator*>(&creatorOf(symbol)))
        throw ZentropeError(std::string(symbol) + " is not a StaticMovie");
    return std::static_pointer_cast<StaticMovie>(createDisplayObject(symbol));
}

std::shared_ptr<SampleMovie> LibraryImpl::createSampleMovie(std::string_view symbol) {
    if (!dynamic_cast<SampleMovieCreator*>(&creatorOf(symbol)))
        throw ZentropeError(std::string(symbol) + " is not a SampleMovie");
    return std::static_pointer_cast<SampleMovie>(createDisplayObject(symbol));
}

bool LibraryImpl::containsAnimation(std::string_view name) const {
    checkNotDisposed();
    auto it = _creators.find(name);
    // An unknown name gives false here, where creatorOf would throw.
    return it != _creators.end() && dynamic_cast<MovieCreator*>(it->second.get());
}

bool LibraryImpl::containsStaticMovie(std::string_view name) const {
    checkNotDisposed();
    auto it = _creators.find(name);
    return it != _creators.end() && dynamic_cast<StaticMovieCreator*>(it->second.get());
}

std::shared_ptr<platform::display::Image> LibraryImpl::createImage(std::string_view symbol) {
    if (!dynamic_cast<ImageCreator*>(&creatorOf(symbol)))
        throw ZentropeError(std::string(symbol) + " is not an Image");
    return std::static_pointer_cast<platform::display::Image>(createDisplayObject(symbol));
}

std::shared_ptr<platform::display::Texture> LibraryImpl::getImageTexture(
    std::string_view symbol) const {
    auto* image = dynamic_cast<ImageCreator*>(&creatorOf(symbol));
    if (!image)
        throw ZentropeError(std::string(symbol) + " is not an Image");
    // The texture comes straight from the creator; no display object is made for it.
    return image->texture();
}

std::shared_ptr<platform::display::DisplayObject> LibraryImpl::createDisplayObject(
    std::string_view name) {
    return creatorOf(name).create(*this);
}

// A second call throws instead of doing nothing, because the check comes first. Null entries among
// the base textures are skipped.
void LibraryImpl::dispose() {
    checkNotDisposed();
    for (auto& t : _baseTextures)
        if (t)
            t->dispose();
    _baseTextures.clear();
    _creators.clear();
    _disposed = true;
}

}  // namespace zentrope::display
