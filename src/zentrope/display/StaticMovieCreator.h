#pragma once
// Makes the static movies (baked into one mesh batch) of one movie record.
#include <memory>

#include "zentrope/display/SymbolCreator.h"
#include "zentrope/mold/MovieMold.h"

namespace zentrope::display {

class StaticMovie;

class StaticMovieCreator : public SymbolCreator {
public:
    StaticMovieCreator(std::shared_ptr<mold::MovieMold> mold, double frameRate)
        : _mold(std::move(mold)), _frameRate(frameRate) {}

    std::shared_ptr<platform::display::DisplayObject> create(LibraryZentrope& library) override;

    const std::shared_ptr<mold::MovieMold>& mold() const { return _mold; }
    double frameRate() const { return _frameRate; }

private:
    std::shared_ptr<mold::MovieMold> _mold;
    double _frameRate;
};

}  // namespace zentrope::display
