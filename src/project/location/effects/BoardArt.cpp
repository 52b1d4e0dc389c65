/*
 * Finds board pictures, movies and sounds through the application singleton's commonAtlas, gameLib
 * and snd. Each lookup first checks that its source exists, and a miss comes back as null, an
 * empty list or silence, so callers test the result and carry on, as Explosion1 and MovingLine do.
 * Nothing is cached here, so a source set later is found by the next call.
 */
#include "project/location/effects/BoardArt.h"

#include <algorithm>

#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/sound/SoundManager.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"
#include "zentrope/display/StaticMovie.h"

namespace project::location::effects {

namespace {
app::Application* application() { return &app::Application::instance(); }
}  // namespace

std::shared_ptr<platform::display::Image> BoardArt::centredImage(const std::string& name,
                                                                 bool touchable) {
    const auto& atlas = application()->commonAtlas;
    if (!atlas || name.empty()) return nullptr;
    auto texture = atlas->getTexture(name);
    if (!texture) return nullptr;
    auto image = std::make_shared<platform::display::Image>(texture);
    // Position, rotation and scale then act about the middle of the picture, which MovingLine
    // relies on when it turns its line.
    image->alignPivot();
    image->setTouchable(touchable);
    return image;
}

std::vector<std::shared_ptr<platform::display::Texture>> BoardArt::frames(
    std::string_view prefix) {
    const auto& atlas = application()->commonAtlas;
    if (!atlas) return {};
    auto names = atlas->getNames(prefix);
    // Plain text order: "a10" sorts before "a2", so frame numbers need equal width, as in "a02"
    // and "a10", to play in sequence.
    std::sort(names.begin(), names.end());
    std::vector<std::shared_ptr<platform::display::Texture>> out;
    for (const auto& n : names) {
        // A name without a texture is skipped, so the result holds no null but can be shorter than
        // the name list.
        if (auto t = atlas->getTexture(n)) out.push_back(std::move(t));
    }
    return out;
}

std::shared_ptr<zentrope::display::StaticMovie> BoardArt::staticMovie(const std::string& name) {
    const auto& lib = application()->gameLib;
    if (!lib || name.empty() || !lib->containsStaticMovie(name)) return nullptr;
    return lib->createStaticMovie(name);
}

std::shared_ptr<zentrope::display::Movie> BoardArt::movie(const std::string& name) {
    const auto& lib = application()->gameLib;
    if (!lib || name.empty() || !lib->containsAnimation(name)) return nullptr;
    return lib->createMovie(name);
}

void BoardArt::playSound(std::string_view name) {
    if (const auto& sounds = application()->snd) sounds->playSound(name);
}

}  // namespace project::location::effects
