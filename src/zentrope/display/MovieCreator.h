#pragma once
// Makes the plain movies of one movie record.
#include <memory>

#include "zentrope/display/SymbolCreator.h"
#include "zentrope/mold/MovieMold.h"

namespace zentrope::display {

class Movie;

class MovieCreator : public SymbolCreator {
public:
    MovieCreator(std::shared_ptr<mold::MovieMold> mold, double frameRate)
        : _mold(std::move(mold)), _frameRate(frameRate) {}

    std::shared_ptr<platform::display::DisplayObject> create(LibraryZentrope& library) override;
    // A static movie of the same record.
    std::shared_ptr<platform::display::DisplayObject> createStat(LibraryZentrope& library);

    const std::shared_ptr<mold::MovieMold>& mold() const { return _mold; }
    double frameRate() const { return _frameRate; }

private:
    std::shared_ptr<mold::MovieMold> _mold;
    double _frameRate;
};

}  // namespace zentrope::display
