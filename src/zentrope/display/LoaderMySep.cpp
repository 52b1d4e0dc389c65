/*
 * Turns a parsed document and a texture atlas into a LibraryImpl by filling one map with a creator
 * per symbol, images first and movies after. The front end supplies the factory that makes the
 * creators. The library is given no base textures, so disposing it leaves the atlas to its owner.
 */
#include "zentrope/display/LoaderMySep.h"

#include <nlohmann/json.hpp>

#include "platform/display/TextureAtlas.h"
#include "zentrope/display/CreatorFactory.h"
#include "zentrope/display/ImageCreator.h"
#include "zentrope/display/LibraryImpl.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"
#include "zentrope/display/MovieCreator.h"
#include "zentrope/display/SampleMovieCreator.h"
#include "zentrope/display/StaticMovieCreator.h"
#include "zentrope/mold/LibraryMold.h"
#include "zentrope/mold/ZentropeError.h"

namespace zentrope::display {

using mold::ZentropeError;

LoaderMySep::LoaderMySep(LibraryLoaderSeparetly& front, const nlohmann::json* document,
                         std::shared_ptr<platform::display::TextureAtlas> atlas, double mult,
                         double contentScaleFactor)
    : _front(front),
      _document(document),
      _atlas(std::move(atlas)),
      _mult(mult),
      _scaleFactor(contentScaleFactor) {}

std::shared_ptr<LibraryZentrope> LoaderMySep::build() {
    if (!_document || _document->is_null())
        throw ZentropeError("library.json no have library");
    auto lib = mold::LibraryMold::fromJSON(*_document, _mult);
    auto& factory = _front.creatorFactory();
    LibraryImpl::CreatorMap creators;

    // The cast drops the fraction, so a factor of 1.5 asks for 1. Without a group the image part
    // is skipped and the movies are still built.
    if (const auto* group = lib.bestTextureGroupForScaleFactor(static_cast<int>(_scaleFactor))) {
        for (const auto& atlasMold : group->atlases) {
            // The factory hears of each atlas before it is asked for creators of that atlas's
            // textures.
            factory.consumingAtlasMold(atlasMold);
            double fileScale = atlasMold.scaleFactor();
            for (const auto& t : atlasMold.textures) {
                platform::display::Point origin = t.origin;
                // Origins are divided by the scale of the atlas file: an x of 30 in a file of
                // scale 2 becomes 15.
                if (fileScale != 1) {
                    origin.x /= fileScale;
                    origin.y /= fileScale;
                }
                // A null atlas counts as a missing region, so it fails at the first texture; a
                // document that lists none builds without an atlas.
                auto region = _atlas ? _atlas->getTexture(t.symbol) : nullptr;
                if (!region)
                    throw ZentropeError(t.symbol + " no have texture");
                creators[t.symbol] =
                    factory.createImageCreator(t, std::move(region), origin, t.symbol);
            }
        }
    }

    for (const auto& movie : lib.movies) {
        movie->fillLabels();
        std::shared_ptr<SymbolCreator> creator;
        // The static flag is tested first and wins if both flags are set.
        if (movie->isStaticMovie)
            creator = factory.createStaticMovieCreator(movie, lib.frameRate);
        else if (movie->isSampleMovie)
            creator = factory.createSampleMovieCreator(movie, lib.frameRate);
        else
            creator = factory.createMovieCreator(movie, lib.frameRate);
        // Images and movies share one id space: a movie with the id of an image replaces that
        // image's creator.
        creators[movie->id] = std::move(creator);
    }

    return std::make_shared<LibraryImpl>(std::vector<std::shared_ptr<platform::display::Texture>>{},
                                         std::move(creators), lib.isNamespaced);
}

}  // namespace zentrope::display
