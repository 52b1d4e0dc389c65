/*
 * Fetches a movie by name from an animation library and returns it with the play mode, end
 * listener and position that the chosen method gives it. Sample movies can also borrow a display
 * object, and then the order of steps matters. The movie first swaps places with the object in the
 * container, then startInit records the object's look and takes it as a child, and only after that
 * can setStartParamsToMovie copy the look onto the movie. The library pointer is dereferenced
 * unchecked, so it must not be null.
 */
#include "zentrope/display/MovieFactory.h"

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Sprite.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"
#include "zentrope/display/SampleMovie.h"
#include "zentrope/display/StaticMovie.h"

namespace zentrope::display {

using orrinFramework::util::DeviceAdapt;
using platform::display::Sprite;

namespace {

// Without a position the object keeps the x and y it already has.
void placeAt(platform::display::DisplayObject& d, const MovieFactory::Pos& pos) {
    if (pos) {
        d.setX(DeviceAdapt::adaptSize(pos->x));
        d.setY(DeviceAdapt::adaptSize(pos->y));
    }
}

template <class M>
void applyOnEnd(M& movie, const MovieFactory::OnEnd& onEnd) {
    if (onEnd) {
        // A movie that has no completion event answers null here, and the listener is then dropped
        // without a message.
        if (auto e = movie.completeEvent())
            e->addListener(*onEnd);
    } else {
        movie.removeCompleteEvent();
    }
}

// The sample movie takes the object's place in the container.
void swapIn(const std::shared_ptr<Sprite>& cont, const std::shared_ptr<SampleMovie>& movie,
            const std::shared_ptr<platform::display::DisplayObject>& object) {
    cont->addChild(movie);
    // The object may be absent from this container, or null; the movie then stays where addChild
    // put it. Otherwise children a, object, b with the movie added last become a, movie, b,
    // object. This has to happen before startInit, which makes the object a child of the movie and
    // so ends its place here.
    if (cont->getChildIndex(object.get()) >= 0)
        cont->swapChildren(movie.get(), object.get());
}

// Puts the object back in the movie's place when the movie is removed.
SampleMovie::RemoveFunction swapBack(
    const std::shared_ptr<Sprite>& cont, const std::shared_ptr<SampleMovie>& movie,
    const std::shared_ptr<platform::display::DisplayObject>& object) {
    // The movie stores the returned function, so a shared pointer to the movie inside it would
    // make the movie keep itself alive.
    std::weak_ptr<SampleMovie> weak = movie;
    return [cont, object, weak] {
        auto m = weak.lock();
        cont->addChild(object);
        // The swap must come before the removal, since it is what hands the movie's index to the
        // object: a, movie, b, object becomes a, object, b, movie, and then a, object, b. If the
        // movie is gone or has left the container, the object stays where addChild put it.
        if (m && cont->getChildIndex(m.get()) >= 0) {
            cont->swapChildren(object.get(), m.get());
            cont->removeChild(m.get());
        }
    };
}

// A sample movie that takes the container's place (when there is one) and gives it back when
// the movie is removed; it plays in a loop or once.
std::shared_ptr<SampleMovie> inPlaceOf(
    const std::string& animationName, const MovieFactory::Library& animLib,
    const std::shared_ptr<platform::display::DisplayObject>& dispCont,
    const std::shared_ptr<Sprite>& cont, const MovieFactory::OnEnd& onEnd, bool loop) {
    auto movie = animLib->createSampleMovie(animationName);
    SampleMovie::RemoveFunction removal;
    // Without a container the removal function stays empty, and the end of the play gives the
    // object only its look back, not a place.
    if (cont) {
        swapIn(cont, movie, dispCont);
        removal = swapBack(cont, movie, dispCont);
    }
    // With true, the end of the play runs the removal function and restores the object's look.
    movie->startInit(dispCont, true, removal);
    if (loop)
        movie->play();
    else
        movie->playOnce();
    applyOnEnd(*movie, onEnd);
    // Copies what startInit recorded, so it cannot move above that call.
    movie->setStartParamsToMovie();
    return movie;
}

}  // namespace

// 1. Movies -------------------------------------------------------------------------------------

std::shared_ptr<Movie> MovieFactory::createLoopPlayMovie(const std::string& animationName,
                                                         const Library& animLib, Pos pos,
                                                         bool touchable, OnEnd onEnd) {
    auto movie = animLib->createMovie(animationName);
    movie->setTouchable(touchable);
    movie->play();
    applyOnEnd(*movie, onEnd);
    placeAt(*movie, pos);
    return movie;
}

std::shared_ptr<Movie> MovieFactory::createOnePlayMovie(const std::string& animationName,
                                                        const Library& animLib, Pos pos,
                                                        bool touchable, OnEnd onEnd) {
    auto movie = animLib->createMovie(animationName);
    movie->setTouchable(touchable);
    movie->playOnce();
    applyOnEnd(*movie, onEnd);
    placeAt(*movie, pos);
    return movie;
}

std::shared_ptr<Movie> MovieFactory::createPsevStaticMovie(const std::string& animationName,
                                                           const Library& animLib, Pos pos,
                                                           bool touchable) {
    auto movie = animLib->createMovie(animationName);
    movie->setTouchable(touchable);
    // No listener can be passed to this method, so the event is dropped unconditionally.
    movie->removeCompleteEvent();
    placeAt(*movie, pos);
    return movie;
}

std::shared_ptr<StaticMovie> MovieFactory::createStaticMovie(const std::string& animationName,
                                                             const Library& animLib, Pos pos,
                                                             bool touchable) {
    // A static movie ignores the passing of time, so there is no play mode to choose and no end to
    // listen for.
    auto movie = animLib->createStaticMovie(animationName);
    movie->setTouchable(touchable);
    placeAt(*movie, pos);
    return movie;
}

// 2. Sample movies ------------------------------------------------------------------------------

std::shared_ptr<SampleMovie> MovieFactory::createLPSampleMovieContRemove(
    const std::string& animationName, const Library& animLib,
    const std::shared_ptr<platform::display::DisplayObject>& dispCont,
    const std::shared_ptr<Sprite>& cont, OnEnd onEnd) {
    return inPlaceOf(animationName, animLib, dispCont, cont, onEnd, true);
}

std::shared_ptr<SampleMovie> MovieFactory::createLPSampleMovieCont(
    const std::string& animationName, const Library& animLib,
    const std::shared_ptr<platform::display::DisplayObject>& dispCont,
    const std::shared_ptr<Sprite>& cont, OnEnd onEnd, double frameRate) {
    auto movie = animLib->createSampleMovie(animationName);
    if (cont)
        swapIn(cont, movie, dispCont);
    // With false, the end of the play restores nothing: the movie keeps its place in the container
    // and the object stays inside it. A call to removeLoopMovie still gives the object its
    // recorded look back.
    movie->startInit(dispCont, false, nullptr);
    movie->play();
    // Has to follow startInit, which builds the movie with the rate it was created with. A caller
    // that names no rate gets the default of 60, not the rate from creation.
    movie->setFrameRate(frameRate);
    applyOnEnd(*movie, onEnd);
    movie->setStartParamsToMovie();
    return movie;
}

std::shared_ptr<SampleMovie> MovieFactory::createOPSampleMovieContRemove(
    const std::string& animationName, const Library& animLib,
    const std::shared_ptr<platform::display::DisplayObject>& dispCont,
    const std::shared_ptr<Sprite>& cont, OnEnd onEnd) {
    return inPlaceOf(animationName, animLib, dispCont, cont, onEnd, false);
}

std::shared_ptr<SampleMovie> MovieFactory::createOPSampleMovieCont(
    const std::string& animationName, const Library& animLib,
    const std::shared_ptr<platform::display::DisplayObject>& dispCont,
    const std::shared_ptr<Sprite>& cont, Pos pos, OnEnd onEnd) {
    auto movie = animLib->createSampleMovie(animationName);
    if (cont)
        swapIn(cont, movie, dispCont);
    // The defaults of startInit apply: no removal function and no restoring when the play ends.
    movie->startInit(dispCont);
    movie->playOnce();
    applyOnEnd(*movie, onEnd);
    // This variant does not copy the object's look to the movie; the position argument alone
    // places it.
    placeAt(*movie, pos);
    return movie;
}

std::shared_ptr<SampleMovie> MovieFactory::createOPSampleMovie(
    const std::string& animationName, const Library& animLib, Pos pos, OnEnd onEnd,
    const std::shared_ptr<platform::display::DisplayObject>& dispCont) {
    auto movie = animLib->createSampleMovie(animationName);
    // There is no container here, so adding the movie to the display is left to the caller.
    movie->startInit(dispCont);
    movie->playOnce();
    applyOnEnd(*movie, onEnd);
    placeAt(*movie, pos);
    return movie;
}

std::shared_ptr<SampleMovie> MovieFactory::createLoopSampleMovie(const std::string& animationName,
                                                                 const Library& animLib, Pos pos,
                                                                 bool, OnEnd) {
    auto movie = animLib->createSampleMovie(animationName);
    placeAt(*movie, pos);
    return movie;
}

}  // namespace zentrope::display
