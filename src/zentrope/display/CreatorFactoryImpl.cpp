/*
 * Makes the standard symbol creators, a new one for each call, and keeps no reference to them. The
 * creator headers are included here because make_shared needs the complete types, which
 * CreatorFactory.h only declares.
 */
#include "zentrope/display/CreatorFactoryImpl.h"

#include "zentrope/display/ImageCreator.h"
#include "zentrope/display/MovieCreator.h"
#include "zentrope/display/SampleMovieCreator.h"
#include "zentrope/display/StaticMovieCreator.h"

namespace zentrope::display {

// The mold is unused: the texture, pivot and symbol name passed beside it are all that
// ImageCreator takes.
std::shared_ptr<ImageCreator> CreatorFactoryImpl::createImageCreator(
    const mold::AtlasTextureMold&, std::shared_ptr<platform::display::Texture> texture,
    platform::display::Point origin, const std::string& symbol) {
    return std::make_shared<ImageCreator>(std::move(texture), origin, symbol);
}

std::shared_ptr<MovieCreator> CreatorFactoryImpl::createMovieCreator(
    std::shared_ptr<mold::MovieMold> mold, double frameRate) {
    // The by-value pointer is moved on, so the caller's reference is passed along without another
    // count change.
    return std::make_shared<MovieCreator>(std::move(mold), frameRate);
}

std::shared_ptr<StaticMovieCreator> CreatorFactoryImpl::createStaticMovieCreator(
    std::shared_ptr<mold::MovieMold> mold, double frameRate) {
    return std::make_shared<StaticMovieCreator>(std::move(mold), frameRate);
}

std::shared_ptr<SampleMovieCreator> CreatorFactoryImpl::createSampleMovieCreator(
    std::shared_ptr<mold::MovieMold> mold, double frameRate) {
    return std::make_shared<SampleMovieCreator>(std::move(mold), frameRate);
}

}  // namespace zentrope::display
