/*
 * Turns one stored movie record and its frame rate into a new Movie or StaticMovie on request,
 * passing on the library that asks.
 */
#include "zentrope/display/MovieCreator.h"

#include "zentrope/display/Movie.h"
#include "zentrope/display/StaticMovie.h"

namespace zentrope::display {

std::shared_ptr<platform::display::DisplayObject> MovieCreator::create(LibraryZentrope& library) {
    return Movie::create(_mold, _frameRate, library);
}

std::shared_ptr<platform::display::DisplayObject> MovieCreator::createStat(
    LibraryZentrope& library) {
    return StaticMovie::create(_mold, _frameRate, library);
}

}  // namespace zentrope::display
