#pragma once
// A level button of the level map: the plain touch button with the level's back, knowing the
// level it opens.
#include <cstdint>
#include <memory>
#include <string>

#include "project/buttons/TouchButton.h"

namespace project::buttons {

class LevelPackButton : public TouchButton {
public:
    static std::shared_ptr<LevelPackButton> create(const std::string& backTextureName,
                                                   std::int32_t num, Pos pos,
                                                   Action touchedFunction = {},
                                                   Atlas atlas = nullptr) {
        return make<LevelPackButton>(backTextureName, num, pos, std::move(touchedFunction),
                                     std::move(atlas));
    }
    LevelPackButton(std::string backTextureName, std::int32_t num, Pos pos,
                    Action touchedFunction = {}, Atlas atlas = nullptr)
        : TouchButton(std::move(backTextureName), "", pos, std::move(touchedFunction),
                      std::move(atlas)),
          levelNum(num) {}

    std::int32_t levelNum;
};

}  // namespace project::buttons
