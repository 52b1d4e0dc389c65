#include "project/specialEvents/competition/CompetitionArt.h"

#include <string>

#include "platform/core/ServiceContext.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"

namespace project::specialEvents::competition {

using orrinFramework::managers::resources::FeatureArt;
using orrinFramework::managers::resources::FeatureArtSlot;

namespace {
// One holder per service context, so a test's reset also forgets a load in flight.
struct Slot {
    FeatureArtSlot art{CompetitionArt::descriptor(), std::string(CompetitionArt::NAME),
                       &zentrope::display::LibraryLoaderSeparetly::build};
};
FeatureArtSlot& slot() { return platform::core::ServiceContext::current().get<Slot>().art; }
}  // namespace

nlohmann::json CompetitionArt::descriptor() { return FeatureArt::eventDescriptor(NAME); }

std::shared_ptr<FeatureArt> CompetitionArt::get() { return slot().get(); }

void CompetitionArt::release() { slot().release(); }

}  // namespace project::specialEvents::competition
