#pragma once
// The small speech bubble of the level-up chest and button: a short text on a plate that opens
// above its owner (below it when turned upside down), stays a while and folds away by itself.
// Made with its message, then create(), then appearanceStart() once it is placed.
#include <memory>
#include <string>

#include "project/specialEvents/levelUp/LevelUpAbstractView.h"

namespace platform::display {
class Sprite;
}

namespace project::specialEvents::levelUp {

class LevelUpPopUp : public LevelUpAbstractView {
public:
    static constexpr const char* NO_MESSAGE_ERROR = "Set message first";
    static constexpr const char* BACKGROUND = "key_dialog_chest_short_mc1";
    static constexpr int START_Y = -120;
    static constexpr double FOLDED_SCALE_X = 0.4;
    static constexpr double FOLDED_SCALE_Y = 0.1;
    static constexpr double TURN_TIME = 0.3;
    static constexpr double STAY_TIME = 3;
    static constexpr int TEXT_WIDTH = 442;
    static constexpr int TEXT_HEIGHT = 160;
    static constexpr double TEXT_SIZE = 50;
    static constexpr std::uint32_t TEXT_COLOR = 0xB97534;
    static constexpr int TEXT_X = 238;
    static constexpr int TEXT_Y = 86;
    static constexpr int TEXT_Y_UPSIDE_DOWN = -90;

    // Both return the pop-up, so calls chain before create().
    LevelUpPopUp& setMessage(std::string text);
    LevelUpPopUp& switchUpsideDown();
    // Builds the plate and the text; fails with NO_MESSAGE_ERROR without a message.
    void create();
    // Unfolds, stays, folds back and destroys itself.
    void appearanceStart();
    void destroy() override;

    bool isUpsideDown() const { return _upsideDown; }
    const std::string& message() const { return _message; }
    // What unfolds: the plate and the text, with their pivot at the opening edge.
    const std::shared_ptr<platform::display::Sprite>& body() const { return _body; }

private:
    void fold();

    std::string _message;
    bool _upsideDown = false;
    std::shared_ptr<platform::display::Sprite> _body;
};

}  // namespace project::specialEvents::levelUp
