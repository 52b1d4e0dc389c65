#include "project/specialEvents/levelUp/LevelUpArt.h"

#include <string>

#include "zentrope/display/LibraryLoaderSeparetly.h"

namespace project::specialEvents::levelUp {

using orrinFramework::managers::resources::FeatureArt;
using orrinFramework::managers::resources::FeatureArtSlot;

namespace {
FeatureArtSlot& slot() {
    static FeatureArtSlot s(LevelUpArt::descriptor(), std::string(LevelUpArt::NAME),
                            &zentrope::display::LibraryLoaderSeparetly::build);
    return s;
}
}  // namespace

nlohmann::json LevelUpArt::descriptor() { return FeatureArt::eventDescriptor(NAME); }

std::shared_ptr<FeatureArt> LevelUpArt::get() { return slot().get(); }

void LevelUpArt::release() { slot().release(); }

}  // namespace project::specialEvents::levelUp
