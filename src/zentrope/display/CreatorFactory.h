#pragma once
// Makes the symbol creators of one library build; a loader may supply its own.
#include <memory>

#include "platform/display/Point.h"
#include "zentrope/mold/AtlasMold.h"
#include "zentrope/mold/AtlasTextureMold.h"
#include "zentrope/mold/MovieMold.h"

namespace platform::display {
class Texture;
}

namespace zentrope::display {

class ImageCreator;
class MovieCreator;
class StaticMovieCreator;
class SampleMovieCreator;

class CreatorFactory {
public:
    virtual ~CreatorFactory() = default;
    virtual std::shared_ptr<ImageCreator> createImageCreator(
        const mold::AtlasTextureMold& mold, std::shared_ptr<platform::display::Texture> texture,
        platform::display::Point origin, const std::string& symbol) = 0;
    virtual std::shared_ptr<MovieCreator> createMovieCreator(std::shared_ptr<mold::MovieMold> mold,
                                                             double frameRate) = 0;
    virtual std::shared_ptr<StaticMovieCreator> createStaticMovieCreator(
        std::shared_ptr<mold::MovieMold> mold, double frameRate) = 0;
    virtual std::shared_ptr<SampleMovieCreator> createSampleMovieCreator(
        std::shared_ptr<mold::MovieMold> mold, double frameRate) = 0;
    // Called once for each atlas record before its textures are read.
    virtual void consumingAtlasMold(const mold::AtlasMold& mold) = 0;
};

}  // namespace zentrope::display
