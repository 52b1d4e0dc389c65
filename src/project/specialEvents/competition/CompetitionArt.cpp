#include "project/specialEvents/competition/CompetitionArt.h"

#include <string>

namespace project::specialEvents::competition {

using orrinFramework::managers::resources::FeatureArt;

namespace {
std::shared_ptr<FeatureArt>& holder() {
    static std::shared_ptr<FeatureArt> h;
    return h;
}
}  // namespace

nlohmann::json CompetitionArt::descriptor() {
    return {{"atlasPath", "assets/{0}x/events/competition"},
            {"objectName", "competition"},
            {"zentropeLibraries",
             {{{"name", "competition"},
               {"path", "assets/events/competition/competition.json"},
               {"atlasName", "competition"}}}}};
}

std::shared_ptr<FeatureArt> CompetitionArt::get() {
    if (!holder())
        holder() = FeatureArt::create(descriptor(), std::string(NAME));
    return holder();
}

void CompetitionArt::release() {
    if (auto h = holder()) {
        holder().reset();
        h->release();
    }
}

}  // namespace project::specialEvents::competition
