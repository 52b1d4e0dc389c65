/*
 * Makes movies by asking the animation library directly, where ImageUtil goes through
 * MovieFactory. Both creators resolve the library first, then set the touch flag and the converted
 * position on the new object before handing it out.
 */
#include "project/util/MovieUtils.h"

#include <stdexcept>

#include "orrinFramework/util/DeviceAdapt.h"
#include "project/util/ImageUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"
#include "zentrope/display/StaticMovie.h"

namespace project::util {

using orrinFramework::util::DeviceAdapt;

namespace {

// Falls back to the game library only for a null argument and throws if that is missing too, so
// the creators can dereference the result at once.
MovieUtils::Library libraryOr(const MovieUtils::Library& lib) {
    auto l = lib ? lib : ImageUtil::defaultLibrary();
    if (!l)
        throw std::runtime_error("MovieUtils: no animation library");
    return l;
}

}  // namespace

std::shared_ptr<zentrope::display::StaticMovie> MovieUtils::createStaticMovie(
    const std::string& movieStr, const Library& lib, double x, double y, bool touchable) {
    auto movie = libraryOr(lib)->createStaticMovie(movieStr);
    movie->setTouchable(touchable);
    // The position is set on each call, so leaving out x and y places the movie at the converted
    // origin.
    movie->setPosition(DeviceAdapt::adaptSize(x), DeviceAdapt::adaptSize(y));
    return movie;
}

std::shared_ptr<zentrope::display::Movie> MovieUtils::createMovie(const std::string& movieStr,
                                                                  const Library& lib, double x,
                                                                  double y, bool touchable) {
    auto movie = libraryOr(lib)->createMovie(movieStr);
    movie->setTouchable(touchable);
    movie->setPosition(DeviceAdapt::adaptSize(x), DeviceAdapt::adaptSize(y));
    return movie;
}

}  // namespace project::util
