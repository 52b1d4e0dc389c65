#pragma once
// A tween target with a fixed set of named properties, for tests of the clocks and engines.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tween/TweenTarget.h"

namespace support::tween {

class FakeTweenTarget : public platform::tween::TweenTarget {
public:
    // Every name given starts at its value; other names are unknown to the target.
    explicit FakeTweenTarget(std::map<std::string, double, std::less<>> properties = {
                                 {"x", 0}, {"y", 0}, {"alpha", 1}, {"scaleX", 1}, {"scaleY", 1}});
    static std::shared_ptr<FakeTweenTarget> create(
        std::map<std::string, double, std::less<>> properties = {
            {"x", 0}, {"y", 0}, {"alpha", 1}, {"scaleX", 1}, {"scaleY", 1}});

    bool getTweenProperty(std::string_view name, double& out) const override;
    bool setTweenProperty(std::string_view name, double value) override;

    double get(std::string_view name) const;
    void set(std::string_view name, double value);
    // Every write a tween made, in order, as "name=value".
    const std::vector<std::string>& writes() const { return _writes; }
    int writeCount() const { return static_cast<int>(_writes.size()); }

private:
    std::map<std::string, double, std::less<>> _properties;
    std::vector<std::string> _writes;
};

}  // namespace support::tween
