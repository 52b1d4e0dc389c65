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

std::string Singleton::qualifiedName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

Singleton::Singleton(std::string_view className) {
    const std::string name = qualifiedName(className);
    auto& n = names();
    if (n.find(name) != n.end())
        throw std::logic_error("orrin: Singleton rule breached: " + name);
    n.emplace(name, true);
}

bool Singleton::isRegistered(std::string_view className) {
    return names().find(qualifiedName(className)) != names().end();
}

}  // namespace orrinFramework::abstract
