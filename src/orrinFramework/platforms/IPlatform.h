#pragma once
// The device family the framework runs on; init() sets up its native services.
namespace orrinFramework::platforms {

class IPlatform {
public:
    virtual ~IPlatform() = default;
    virtual void init() = 0;
};

}  // namespace orrinFramework::platforms
