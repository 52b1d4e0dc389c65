/*
 * Makes constructing the class throw, since its constants need no instance.
 */
#include "project/data/ItemTypeGE.h"

#include <stdexcept>

namespace project::data {

ItemTypeGE::ItemTypeGE() {
    throw std::logic_error("Static class");
}

}  // namespace project::data
