#pragma once
// A built animation library under the name its descriptor entry gave it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zentrope::display {
class LibraryZentrope;
}

namespace orrinFramework::managers::resources {

struct ZentropeNamedLibrary {
    std::shared_ptr<zentrope::display::LibraryZentrope> library;
    std::string name;

    // The first library of that name in the list; null when none has it.
    static std::shared_ptr<zentrope::display::LibraryZentrope> getLibraryByName(
        const std::vector<ZentropeNamedLibrary>& list, std::string_view name);
};

}  // namespace orrinFramework::managers::resources
