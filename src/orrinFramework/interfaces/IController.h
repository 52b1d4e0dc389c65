#pragma once
// A logic object with an end of life: what the back-key stack and other framework registries
// ask before they call into an object that may have been destroyed meanwhile.
namespace orrinFramework::interfaces {

class IController {
public:
    virtual ~IController() = default;
    virtual bool isDisposed() const = 0;
};

}  // namespace orrinFramework::interfaces
