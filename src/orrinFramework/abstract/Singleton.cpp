#include "orrinFramework/abstract/Singleton.h"

#include <map>
#include <stdexcept>

#include "platform/core/ServiceContext.h"

namespace orrinFramework::abstract {

namespace {
// Every class ever built, and whether its instance is alive. Never destroyed: singletons kept in
// the service context go after the function-local statics made later than the context.
std::map<std::string, bool, std::less<>>& names() {
    static auto* n = new std::map<std::string, bool, std::less<>>();
    return *n;
}

void forgetTheGone() {
    std::erase_if(names(), [](const auto& entry) { return !entry.second; });
}
const bool registered = platform::core::ServiceContext::atReset(&forgetTheGone);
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

Singleton::Singleton(std::string_view className) : _name(qualifiedName(className)) {
    auto& n = names();
    if (n.find(_name) != n.end())
        throw std::logic_error("orrin: Singleton rule breached: " + _name);
    n.emplace(_name, true);
}

Singleton::~Singleton() {
    if (auto it = names().find(_name); it != names().end())
        it->second = false;
}

bool Singleton::isRegistered(std::string_view className) {
    return names().find(qualifiedName(className)) != names().end();
}

}  // namespace orrinFramework::abstract
