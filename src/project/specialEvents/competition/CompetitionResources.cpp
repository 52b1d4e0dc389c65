/*
 * The constructor always throws, so the class is used through its static members.
 */
#include "project/specialEvents/competition/CompetitionResources.h"

#include <stdexcept>

namespace project::specialEvents::competition {

CompetitionResources::CompetitionResources() {
    throw std::logic_error("Static class");
}

}  // namespace project::specialEvents::competition
