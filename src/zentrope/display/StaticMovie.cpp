#include "zentrope/display/StaticMovie.h"

#include "orrinFramework/util/ImageUtil.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Tint.h"

namespace zentrope::display {

namespace {
void place(platform::display::DisplayObject& d, const mold::KeyframeMold& k) {
    d.setX(k.x);
    d.setY(k.y);
    d.setScaleX(k.scaleX);
    d.setScaleY(k.scaleY);
    d.setSkewX(k.skewX);
    d.setSkewY(k.skewY);
    d.setAlpha(k.alpha);
    d.setPivotX(k.pivotX);
    d.setPivotY(k.pivotY);
    d.setVisible(k.visible);
}
}  // namespace

std::shared_ptr<StaticMovie> StaticMovie::create(std::shared_ptr<const mold::MovieMold> src, double,
                                                 LibraryZentrope& library) {
    auto movie = std::make_shared<StaticMovie>();
    movie->setName(src->id);
    if (auto style = orrinFramework::util::ImageUtil::getMeshStyle())
        movie->setStyle(style);
    movie->setBatchable(true);
    for (const auto& layer : src->layers)
        createStaLayer(*movie, layer, library);
    return movie;
}

void StaticMovie::createStaLayer(StaticMovie& statMovie, const mold::LayerMold& src,
                                 LibraryZentrope& library) {
    for (const auto& k : src.keyframes) {
        if (!k.ref)
            continue;
        auto piece = library.createDisplayObject(*k.ref);
        if (auto* nested = dynamic_cast<StaticMovie*>(piece.get())) {
            place(*nested, k);
            if (k.hasColorMultipliers())
                nested->setColor(Tint::channelColor(k));
            // The batch multiplies by the piece's own alpha already.
            statMovie.addMesh(*nested);
            continue;  // its region may now be the batch's; it goes with its last reference
        } else if (auto* image = dynamic_cast<platform::display::Image*>(piece.get())) {
            Tint::applyToImage(*image, k);
            place(*image, k);
            statMovie.addMesh(*image);
        }
        // Plain and sample movies are not drawn into a picture.
        if (auto* obj = piece.get(); obj && !obj->isDisposed())
            obj->dispose();
    }
}

void StaticMovie::addMesh(const platform::display::Mesh& mesh,
                          const platform::display::Matrix* matrix, double alpha,
                          const platform::display::MeshSubset* subset, bool ignoreTransformations) {
    if (!canAddMesh(mesh))
        return;
    bool first = isEmpty();
    MeshBatch::addMesh(mesh, matrix, alpha, subset, ignoreTransformations);
    ++_pieces;
    // The batch releases its texture with itself: let it draw from a region of its own, so
    // that the piece's region (shared with other pictures) stays whole.
    if (first)
        if (const auto& t = texture(); t && t->isRegion())
            style()->setTexture(
                platform::display::Texture::fromTexture(t, std::nullopt, t->frame()));
}

}  // namespace zentrope::display
