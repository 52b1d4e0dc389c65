#pragma once
// A movie whose animation moves an outside display object, the target: its layer named
// "animObj" shows the target in place of a symbol, the other layers draw library symbols
// around it. Inert until startInit; then it plays like a Movie (nested movies inside it do not
// play, and no image is tinted). When the play ends the target can get its starting look back.
#include <functional>
#include <memory>

#include "zentrope/display/Movie.h"
#include "zentrope/mold/KeyframeMold.h"

namespace zentrope::display {

class SampleMovie : public Movie {
public:
    using RemoveFunction = std::function<void()>;

    // Remembers the record, the frame rate and the library; builds nothing yet.
    static std::shared_ptr<SampleMovie> create(std::shared_ptr<const mold::MovieMold> src,
                                               double frameRate, LibraryZentrope& library);

    // Takes the target (it becomes a child of this movie), records its look and builds.
    void startInit(const std::shared_ptr<platform::display::DisplayObject>& toMoveDO,
                   bool afterEndRemove = false, RemoveFunction onRemoveFun = nullptr);
    // The movie itself takes the target's recorded look, so that it stands where the target
    // stood.
    void setStartParamsToMovie();
    // Stops on the last frame and gives the target its look back.
    void removeLoopMovie();
    // Replaces the rate by which play time becomes frames; the cycle length stays.
    void setFrameRate(double frameRate) { Movie::setFrameRate(frameRate); }
    const std::shared_ptr<platform::display::DisplayObject>& animTarget() const {
        return _toAnimDispObj;
    }
    const mold::KeyframeMold& startParamsKF() const { return _startParamsKF; }
    bool isStarted() const { return isBuilt(); }

protected:
    void onPlayStopped() override;

private:
    void restoreTarget();

    std::shared_ptr<const mold::MovieMold> _srcMovie;
    double _initframeRate = 0;
    LibraryZentrope* _library = nullptr;
    std::shared_ptr<LibraryZentrope> _libraryKeep;  // held until started
    std::shared_ptr<platform::display::DisplayObject> _toAnimDispObj;
    bool _afterEndRemove = false;
    mold::KeyframeMold _startParamsKF;
    RemoveFunction _onRemoveFunc;
};

}  // namespace zentrope::display
