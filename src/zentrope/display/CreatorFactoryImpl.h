/*
 * Declares a CreatorFactory without fields of its own, so no call affects a later one. Code that
 * uses a returned creator must include that creator's header, since the types are only forward
 * declared here.
 */
#pragma once
// The standard creator factory: each creator made from its arguments alone.
#include "zentrope/display/CreatorFactory.h"

namespace zentrope::display {

class CreatorFactoryImpl : public CreatorFactory {
public:
    std::shared_ptr<ImageCreator> createImageCreator(
        const mold::AtlasTextureMold& mold, std::shared_ptr<platform::display::Texture> texture,
        platform::display::Point origin, const std::string& symbol) override;
    std::shared_ptr<MovieCreator> createMovieCreator(std::shared_ptr<mold::MovieMold> mold,
                                                     double frameRate) override;
    std::shared_ptr<StaticMovieCreator> createStaticMovieCreator(
        std::shared_ptr<mold::MovieMold> mold, double frameRate) override;
    std::shared_ptr<SampleMovieCreator> createSampleMovieCreator(
        std::shared_ptr<mold::MovieMold> mold, double frameRate) override;
    // Does nothing, as no creator made here depends on the atlas record; the body must exist
    // because the base method is pure virtual.
    void consumingAtlasMold(const mold::AtlasMold&) override {}
};

}  // namespace zentrope::display
