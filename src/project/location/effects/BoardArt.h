#pragma once
// The pictures, movies and sounds of the board's effects, found without failing: a board that
// runs without its art (the headless board driver, tools) gets no picture and no sound, and
// every effect keeps its timing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Texture.h"

namespace zentrope::display {
class Movie;
class StaticMovie;
}  // namespace zentrope::display

namespace project::location::effects {

class BoardArt {
public:
    BoardArt() = delete;

    // A picture of the common atlas, centred on its middle; null when there is none.
    static std::shared_ptr<platform::display::Image> centredImage(const std::string& name,
                                                                  bool touchable = false);
    // The frames of the common atlas whose names begin with prefix, in name order.
    static std::vector<std::shared_ptr<platform::display::Texture>> frames(
        std::string_view prefix);
    // A static movie or a movie of the game animation library; null when there is none.
    static std::shared_ptr<zentrope::display::StaticMovie> staticMovie(const std::string& name);
    static std::shared_ptr<zentrope::display::Movie> movie(const std::string& name);
    // An embedded sound effect, when the application has its sounds.
    static void playSound(std::string_view name);
};

}  // namespace project::location::effects
