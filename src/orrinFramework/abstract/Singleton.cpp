#include "orrinFramework/abstract/Singleton.h"

#include <map>
#include <stdexcept>

namespace orrinFramework::abstract {

namespace {
std::map<std::string, bool, std::less<>>& names() {
    static std::map<std::string, bool, std::less<>> n;
    return n;
}
}  // namespace

Singleton::Singleton(std::string_view qualifiedName) {
    auto& n = names();
    if (n.find(qualifiedName) != n.end())
        throw std::logic_error("orrin: Singleton rule breached: " + std::string(qualifiedName));
    n.emplace(std::string(qualifiedName), true);
}

bool Singleton::isRegistered(std::string_view qualifiedName) {
    return names().find(qualifiedName) != names().end();
}

}  // namespace orrinFramework::abstract
