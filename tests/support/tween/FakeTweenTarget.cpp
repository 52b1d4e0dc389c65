/*
 * Holds named numbers that tween code reads and writes through the TweenTarget interface. A tween
 * write succeeds just for a name already in the map, and each success is also logged as text. The
 * test's own set bypasses both rules: it adds new names and leaves the log alone.
 */
#include "support/tween/FakeTweenTarget.h"

#include <stdexcept>

namespace support::tween {

FakeTweenTarget::FakeTweenTarget(std::map<std::string, double, std::less<>> properties)
    : _properties(std::move(properties)) {}

std::shared_ptr<FakeTweenTarget> FakeTweenTarget::create(
    std::map<std::string, double, std::less<>> properties) {
    return std::make_shared<FakeTweenTarget>(std::move(properties));
}

bool FakeTweenTarget::getTweenProperty(std::string_view name, double& out) const {
    auto it = _properties.find(name);
    if (it == _properties.end())
        return false;
    out = it->second;
    return true;
}

bool FakeTweenTarget::setTweenProperty(std::string_view name, double value) {
    auto it = _properties.find(name);
    if (it == _properties.end())
        return false;
    it->second = value;
    // std::to_string prints six decimals, so writing 0.5 to x is logged as "x=0.500000".
    _writes.push_back(std::string(name) + "=" + std::to_string(value));
    return true;
}

double FakeTweenTarget::get(std::string_view name) const {
    auto it = _properties.find(name);
    if (it == _properties.end())
        throw std::out_of_range("no property " + std::string(name));
    return it->second;
}

void FakeTweenTarget::set(std::string_view name, double value) {
    _properties.insert_or_assign(std::string(name), value);
}

}  // namespace support::tween
