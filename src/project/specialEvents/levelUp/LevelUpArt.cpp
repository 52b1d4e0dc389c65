#include "project/specialEvents/levelUp/LevelUpArt.h"

#include <string>

#include "platform/core/ServiceContext.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"

namespace project::specialEvents::levelUp {

using orrinFramework::managers::resources::FeatureArt;
using orrinFramework::managers::resources::FeatureArtSlot;

namespace {
// One holder per service context, so a test's reset also forgets a load in flight.
struct Slot {
    FeatureArtSlot art{LevelUpArt::descriptor(), std::string(LevelUpArt::NAME),
                       &zentrope::display::LibraryLoaderSeparetly::build};
};
FeatureArtSlot& slot() {
    return platform::core::ServiceContext::current().get<Slot>().art;
}
}  // namespace

nlohmann::json LevelUpArt::descriptor() {
    return FeatureArt::eventDescriptor(NAME);
}

std::shared_ptr<FeatureArt> LevelUpArt::get() {
    return slot().get();
}

void LevelUpArt::release() {
    slot().release();
}

}  // namespace project::specialEvents::levelUp
