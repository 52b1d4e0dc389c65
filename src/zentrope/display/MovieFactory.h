#pragma once
// Movies of an animation library made ready to show: started, looping or once, placed, with or
// without their completion event; sample movies that animate a display object in its place.
// A position is in design units (DeviceAdapt::adaptSize turns it into stage units).
//
// Sections: 1. movies  2. sample movies
#include <memory>
#include <optional>
#include <string>

#include "orrinFramework/util/EventSender.h"
#include "platform/display/Point.h"

namespace platform::display {
class DisplayObject;
class Sprite;
}  // namespace platform::display

namespace zentrope::display {

class LibraryZentrope;
class Movie;
class SampleMovie;
class StaticMovie;

class MovieFactory {
public:
    MovieFactory() = delete;
    using Library = std::shared_ptr<LibraryZentrope>;
    using OnEnd = std::optional<orrinFramework::util::EventSender::Listener>;
    using Pos = std::optional<platform::display::Point>;

    // 1. Movies. `onEnd` listens to the movie's completeEvent; without it the event is removed.
    static std::shared_ptr<Movie> createLoopPlayMovie(const std::string& animationName,
                                                      const Library& animLib,
                                                      Pos pos = std::nullopt,
                                                      bool touchable = false,
                                                      OnEnd onEnd = std::nullopt);
    static std::shared_ptr<Movie> createOnePlayMovie(const std::string& animationName,
                                                     const Library& animLib, Pos pos,
                                                     bool touchable, OnEnd onEnd);
    // Neither started nor stopped, without its completion event.
    static std::shared_ptr<Movie> createPsevStaticMovie(const std::string& animationName,
                                                        const Library& animLib,
                                                        Pos pos = std::nullopt,
                                                        bool touchable = false);
    static std::shared_ptr<StaticMovie> createStaticMovie(const std::string& animationName,
                                                          const Library& animLib,
                                                          Pos pos = std::nullopt,
                                                          bool touchable = false);

    // 2. Sample movies (a library movie animating dispCont). With a container, the movie takes
    // the object's place in it; the removal variants give it back at the end.
    static std::shared_ptr<SampleMovie> createLPSampleMovieContRemove(
        const std::string& animationName, const Library& animLib,
        const std::shared_ptr<platform::display::DisplayObject>& dispCont,
        const std::shared_ptr<platform::display::Sprite>& cont = nullptr,
        OnEnd onEnd = std::nullopt);
    static std::shared_ptr<SampleMovie> createLPSampleMovieCont(
        const std::string& animationName, const Library& animLib,
        const std::shared_ptr<platform::display::DisplayObject>& dispCont,
        const std::shared_ptr<platform::display::Sprite>& cont = nullptr,
        OnEnd onEnd = std::nullopt, double frameRate = 60);
    static std::shared_ptr<SampleMovie> createOPSampleMovieContRemove(
        const std::string& animationName, const Library& animLib,
        const std::shared_ptr<platform::display::DisplayObject>& dispCont,
        const std::shared_ptr<platform::display::Sprite>& cont = nullptr,
        OnEnd onEnd = std::nullopt);
    static std::shared_ptr<SampleMovie> createOPSampleMovieCont(
        const std::string& animationName, const Library& animLib,
        const std::shared_ptr<platform::display::DisplayObject>& dispCont,
        const std::shared_ptr<platform::display::Sprite>& cont = nullptr, Pos pos = std::nullopt,
        OnEnd onEnd = std::nullopt);
    static std::shared_ptr<SampleMovie> createOPSampleMovie(
        const std::string& animationName, const Library& animLib, Pos pos, OnEnd onEnd,
        const std::shared_ptr<platform::display::DisplayObject>& dispCont);
    static std::shared_ptr<SampleMovie> createLoopSampleMovie(const std::string& animationName,
                                                              const Library& animLib, Pos pos,
                                                              bool touchable, OnEnd onEnd);
};

}  // namespace zentrope::display
