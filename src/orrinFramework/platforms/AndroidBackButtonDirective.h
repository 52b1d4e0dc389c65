#pragma once
// One entry of the back-key stack: what the back key does for one owner (its handler), and
// what the last key press decided for it (its action).
#include <cstdint>
#include <functional>

#include "orrinFramework/platforms/WeakObjectRef.h"

namespace orrinFramework::platforms {

class AndroidBackButtonDirective {
public:
    static constexpr std::int32_t NONE = 0;
    static constexpr std::int32_t STANDARD_ACTION = 1;
    static constexpr std::int32_t DO_NOTHING = 2;

    explicit AndroidBackButtonDirective(std::int32_t action = NONE) : action(action) {}

    std::function<void()> handler;
    WeakObjectRef caller;
    std::int32_t action;
};

}  // namespace orrinFramework::platforms
