#include "project/specialEvents/levelUp/LevelUpArt.h"

#include <string>

namespace project::specialEvents::levelUp {

using orrinFramework::managers::resources::FeatureArt;

namespace {
std::shared_ptr<FeatureArt>& holder() {
    static std::shared_ptr<FeatureArt> h;
    return h;
}
}  // namespace

nlohmann::json LevelUpArt::descriptor() {
    return {{"atlasPath", "assets/{0}x/events/levelUp"},
            {"objectName", "levelUp"},
            {"zentropeLibraries",
             {{{"name", "levelUp"},
               {"path", "assets/events/levelUp/levelUp.json"},
               {"atlasName", "levelUp"}}}}};
}

std::shared_ptr<FeatureArt> LevelUpArt::get() {
    if (!holder())
        holder() = FeatureArt::create(descriptor(), std::string(NAME));
    return holder();
}

void LevelUpArt::release() {
    if (auto h = holder()) {
        holder().reset();
        h->release();
    }
}

}  // namespace project::specialEvents::levelUp
