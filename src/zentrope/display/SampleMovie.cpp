/*
 * Lets a movie animate a borrowed display object and hand it back looking as before. Creation only
 * stores the record, rate and library; startInit saves the object's look in _startParamsKF and
 * then builds. That saved look feeds both setStartParamsToMovie, which needs startInit to have run
 * first, and restoreTarget, which is reached from the end of the play or from removeLoopMovie.
 */
#include "zentrope/display/SampleMovie.h"

#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/mold/ZentropeError.h"

namespace zentrope::display {

std::shared_ptr<SampleMovie> SampleMovie::create(std::shared_ptr<const mold::MovieMold> src,
                                                 double frameRate, LibraryZentrope& library) {
    auto movie = std::make_shared<SampleMovie>();
    // The id is read before the next line moves the record away.
    movie->setName(src->id);
    movie->_srcMovie = std::move(src);
    movie->_initframeRate = frameRate;
    movie->_library = &library;
    // Gives null when no shared pointer owns the library; the caller must then keep it alive until
    // startInit.
    movie->_libraryKeep = library.weak_from_this().lock();
    return movie;
}

void SampleMovie::startInit(const std::shared_ptr<platform::display::DisplayObject>& toMoveDO,
                            bool afterEndRemove, RemoveFunction onRemoveFun) {
    // Thrown before anything is assigned, so the first target and its saved look survive a second
    // call.
    if (isBuilt())
        throw mold::ZentropeError("SampleMovie " + name() + " is already started");
    _toAnimDispObj = toMoveDO;
    _afterEndRemove = afterEndRemove;
    // Saved before build hands the target to the animation. Without a target the fields keep their
    // defaults.
    if (toMoveDO) {
        auto& k = _startParamsKF;
        k.x = toMoveDO->x();
        k.y = toMoveDO->y();
        k.scaleX = toMoveDO->scaleX();
        k.scaleY = toMoveDO->scaleY();
        k.pivotX = toMoveDO->pivotX();
        k.pivotY = toMoveDO->pivotY();
        k.skewX = toMoveDO->skewX();
        k.skewY = toMoveDO->skewY();
        k.alpha = toMoveDO->alpha();
    }
    _onRemoveFunc = afterEndRemove ? std::move(onRemoveFun) : nullptr;
    build(_srcMovie, _initframeRate, *_library, true, toMoveDO);
    _libraryKeep.reset();
}

void SampleMovie::setStartParamsToMovie() {
    const auto& k = _startParamsKF;
    setX(k.x);
    setY(k.y);
    setScaleX(k.scaleX);
    setScaleY(k.scaleY);
    setPivotX(k.pivotX);
    setPivotY(k.pivotY);
    setSkewX(k.skewX);
    setSkewY(k.skewY);
    setAlpha(k.alpha);
}

void SampleMovie::removeLoopMovie() {
    stop();
    // Frames count from 0, so ten frames end at 9; an empty movie would otherwise be sent to -1.
    if (numFrames() > 0)
        goTo(numFrames() - 1);
    restoreTarget();
}

void SampleMovie::onPlayStopped() {
    if (_afterEndRemove)
        restoreTarget();
}

void SampleMovie::restoreTarget() {
    if (_onRemoveFunc) {
        auto call = _onRemoveFunc;  // the function may let this movie go
        call();
    }
    // Without a target, running the removal function is all there is to do.
    if (!_toAnimDispObj)
        return;
    const auto& k = _startParamsKF;
    auto& t = *_toAnimDispObj;
    t.setX(k.x);
    t.setY(k.y);
    t.setScaleX(k.scaleX);
    t.setScaleY(k.scaleY);
    t.setPivotX(k.pivotX);
    t.setPivotY(k.pivotY);
    t.setAlpha(k.alpha);
    t.setSkewX(k.skewX);
    t.setSkewY(k.skewY);
}

}  // namespace zentrope::display
