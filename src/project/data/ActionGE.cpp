/*
 * Throws std::logic_error from the constructor, keeping the class to its constants.
 */
#include "project/data/ActionGE.h"

#include <stdexcept>

namespace project::data {

ActionGE::ActionGE() {
    throw std::logic_error("Static class");
}

}  // namespace project::data
