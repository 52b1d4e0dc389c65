#pragma once
// What happened to an item: the `action` field of a cloud game-economy row.
#include <cstdint>

namespace project::data {

class ActionGE {
public:
    // A class of constants only: constructing it fails with "Static class".
    ActionGE();

    static constexpr std::int32_t Spent = 1;
    static constexpr std::int32_t Bought = 2;
    static constexpr std::int32_t Got = 3;
};

}  // namespace project::data
