/*
 * Finds a built library by exact, case-sensitive name, scanning in list order, so the earliest of
 * several equal names wins.
 */
#include "orrinFramework/managers/resources/ZentropeNamedLibrary.h"

namespace orrinFramework::managers::resources {

std::shared_ptr<zentrope::display::LibraryZentrope> ZentropeNamedLibrary::getLibraryByName(
    const std::vector<ZentropeNamedLibrary>& list, std::string_view name) {
    for (const auto& item : list)
        if (item.name == name)
            return item.library;
    return nullptr;
}

}  // namespace orrinFramework::managers::resources
