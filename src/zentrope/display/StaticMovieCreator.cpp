/*
 * Bakes the stored movie record into a new static movie on each call, keeping no copy.
 */
#include "zentrope/display/StaticMovieCreator.h"

#include "zentrope/display/StaticMovie.h"

namespace zentrope::display {

std::shared_ptr<platform::display::DisplayObject> StaticMovieCreator::create(
    LibraryZentrope& library) {
    return StaticMovie::create(_mold, _frameRate, library);
}

}  // namespace zentrope::display
