/*
 * Answers a symbol request with a new sample movie, which stays unbuilt until its startInit is
 * called.
 */
#include "zentrope/display/SampleMovieCreator.h"

#include "zentrope/display/SampleMovie.h"

namespace zentrope::display {

std::shared_ptr<platform::display::DisplayObject> SampleMovieCreator::create(
    LibraryZentrope& library) {
    return SampleMovie::create(_mold, _frameRate, library);
}

}  // namespace zentrope::display
