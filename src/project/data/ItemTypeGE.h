#pragma once
// The kind of item: the `itemType` field of a cloud game-economy row. Values 6 and 8 have no
// name; the rows also carry 11 to 15 (the boosters of a bought golden pot: bomb, cross bomb,
// colour bomb, hammer, extra time), 17 (extra time for a watched rewarded ad) and 31 plus the
// chest type (a competition prize chest).
#include <cstdint>

namespace project::data {

class ItemTypeGE {
public:
    // A class of constants only: constructing it fails with "Static class".
    ItemTypeGE();

    static constexpr std::int32_t Diamonds = 1;
    static constexpr std::int32_t Bomb1 = 2;
    static constexpr std::int32_t Cross = 3;
    static constexpr std::int32_t Color = 4;
    static constexpr std::int32_t Mitten = 5;
    static constexpr std::int32_t Key = 7;
    static constexpr std::int32_t RemoveADS = 9;
    static constexpr std::int32_t LevelUpChest = 50;
};

}  // namespace project::data
