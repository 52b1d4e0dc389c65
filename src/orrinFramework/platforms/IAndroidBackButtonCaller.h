#pragma once
// An owner of a back-key handler that can refuse the key for a while (a dialog still sliding
// in): while it answers false its handler is not called and the key is swallowed.
namespace orrinFramework::platforms {

class IAndroidBackButtonCaller {
public:
    virtual ~IAndroidBackButtonCaller() = default;
    virtual bool isReceivingBackButton() const = 0;
};

}  // namespace orrinFramework::platforms
