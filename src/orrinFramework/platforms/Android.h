#pragma once
// The Android platform: its only native service is the back-key stack.
#include <memory>

#include "orrinFramework/platforms/IPlatform.h"
#include "orrinFramework/platforms/Platform.h"

namespace orrinFramework::platforms {

class AndroidBackButton;

class Android : public Platform, public IPlatform {
public:
    Android() : Platform("orrinFramework.platforms.Android") {}
    void init() override;

    std::shared_ptr<AndroidBackButton> backButtonHandler;
};

}  // namespace orrinFramework::platforms
