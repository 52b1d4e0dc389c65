#include "project/specialEvents/competition/CompetitionArt.h"

#include <string>

#include "zentrope/display/LibraryLoaderSeparetly.h"

namespace project::specialEvents::competition {

using orrinFramework::managers::resources::FeatureArt;
using orrinFramework::managers::resources::FeatureArtSlot;

namespace {
FeatureArtSlot& slot() {
    static FeatureArtSlot s(CompetitionArt::descriptor(), std::string(CompetitionArt::NAME),
                            &zentrope::display::LibraryLoaderSeparetly::build);
    return s;
}
}  // namespace

nlohmann::json CompetitionArt::descriptor() { return FeatureArt::eventDescriptor(NAME); }

std::shared_ptr<FeatureArt> CompetitionArt::get() { return slot().get(); }

void CompetitionArt::release() { slot().release(); }

}  // namespace project::specialEvents::competition
