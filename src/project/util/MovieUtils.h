#pragma once
// Movies of an animation library at a design position (converted with DeviceAdapt::adaptSize).
#include <memory>
#include <string>

namespace zentrope::display {
class LibraryZentrope;
class Movie;
class StaticMovie;
}  // namespace zentrope::display

namespace project::util {

class MovieUtils {
public:
    MovieUtils() = delete;
    using Library = std::shared_ptr<zentrope::display::LibraryZentrope>;

    // The library's static movie of that name (the game library when null).
    static std::shared_ptr<zentrope::display::StaticMovie> createStaticMovie(
        const std::string& movieStr, const Library& lib, double x = 0, double y = 0,
        bool touchable = false);
    // The library's movie as the library makes it.
    static std::shared_ptr<zentrope::display::Movie> createMovie(const std::string& movieStr,
                                                                 const Library& lib, double x = 0,
                                                                 double y = 0,
                                                                 bool touchable = false);
};

}  // namespace project::util
