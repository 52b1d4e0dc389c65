#pragma once
// A movie drawn once and never animated: every key frame of every layer is placed as it says
// and baked into one mesh batch, so the whole picture costs one draw. The pieces themselves are
// not kept; a piece the batch cannot take (another texture, a style that does not batch, too
// many vertices) is left out without a message.
#include <memory>

#include "orrinFramework/display/IStaticMovie.h"
#include "orrinFramework/display/MeshBatchSafe.h"
#include "zentrope/display/BaseMovie.h"
#include "zentrope/mold/MovieMold.h"

namespace zentrope::display {

class LibraryZentrope;

class StaticMovie : public orrinFramework::display::MeshBatchSafe,
                    public BaseMovie,
                    public orrinFramework::display::IStaticMovie {
public:
    // Fails only through the library (an unknown ref) or a nested symbol's own construction.
    static std::shared_ptr<StaticMovie> create(std::shared_ptr<const mold::MovieMold> src,
                                               double frameRate, LibraryZentrope& library);
    // Bakes one layer record into the static movie.
    static void createStaLayer(StaticMovie& statMovie, const mold::LayerMold& src,
                               LibraryZentrope& library);

    // Skips silently what the batch cannot take.
    void addMesh(const platform::display::Mesh& mesh,
                 const platform::display::Matrix* matrix = nullptr, double alpha = 1.0,
                 const platform::display::MeshSubset* subset = nullptr,
                 bool ignoreTransformations = false) override;
    // Adds nothing and answers null.
    std::shared_ptr<platform::display::DisplayObject> addChild(
        std::shared_ptr<platform::display::DisplayObject>) override {
        return nullptr;
    }
    void advanceTime(double) override {}
    void setTouchable(bool value) override { DisplayObject::setTouchable(value); }
    bool isStatic() const override { return true; }
    // The pieces baked (those the batch took).
    int numPieces() const { return _pieces; }

private:
    int _pieces = 0;
};

}  // namespace zentrope::display
