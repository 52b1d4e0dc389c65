/*
 * Defines the default constructor, which always throws, leaving the static members as the way to
 * use the class.
 */
#include "project/specialEvents/levelUp/LevelUpResources.h"

#include <stdexcept>

namespace project::specialEvents::levelUp {

LevelUpResources::LevelUpResources() {
    throw std::logic_error("Static class");
}

}  // namespace project::specialEvents::levelUp
