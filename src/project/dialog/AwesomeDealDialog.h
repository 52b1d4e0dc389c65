#pragma once
// A deal on a single product of any kind: a turning back behind the promoted booster, the
// offer's own text, a yes button that buys the offer's product and a no button that closes.
// It closes when the grant reports a deal purchase (any product whose id holds "_sale"); it
// never changes when offers are shown (its openers do).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/dialog/Dialog.h"

namespace project::buttons {
class LargeButton;
}

namespace project::dialog {

class AwesomeDealDialog : public Dialog {
public:
    static constexpr double WIDTH = 936;
    static constexpr double HEIGHT = 750;
    static constexpr double PHONE_SCALE = 1.2;
    // Seconds per turn of the picture's back.
    static constexpr double TURN_TIME = 3.4;
    // The promoted picture and its scale by bonus number 0..4 (hammer, bomb, cross bomb, colour
    // bomb, extra time); 5 shows the three bombs.
    static constexpr std::array<const char*, 5> BONUS_STRINGS = {"hammerStrike", "bomb1", "bomb2",
                                                                 "bomb3", "shop_time_icon"};
    static constexpr std::array<double, 5> BONUS_SCALE = {0.51, 0.9, 0.9, 0.775, 0.59};

    // The product's promoted booster, tested on the id as given, a later match winning:
    // "_bomb" 1, "crossbomb" 2, "colorbomb" 3, "time" 4, "super" 5; else 0.
    static std::int32_t getPromotedBonusNum(const std::string& productId);

    explicit AwesomeDealDialog(nlohmann::json offer);
    ~AwesomeDealDialog() override;

    const nlohmann::json& offer() const { return _offer; }
    // The names of the promoted pictures shown, left to right.
    const std::vector<std::string>& pictures() const { return _pictureNames; }
    const std::shared_ptr<platform::display::DisplayObject>& pictureBack() const { return _back; }
    const std::shared_ptr<platform::display::TextField>& offerText() const { return _text; }
    const std::shared_ptr<buttons::LargeButton>& yesButton() const { return _yesBtn; }
    const std::shared_ptr<buttons::LargeButton>& noButton() const { return _noBtn; }
    bool isClosing() const { return _closing; }

    void destroy() override;

protected:
    void build() override;
    void updateDialogPositionAfterCreation() override;
    void startDestroy() override;

private:
    void createPicture();
    void onYesTouched();
    void onNoTouched();
    void closeNow();
    void stopTurning();

    nlohmann::json _offer;
    bool _closing = false;
    std::vector<std::string> _pictureNames;
    std::shared_ptr<platform::display::DisplayObject> _back;
    std::shared_ptr<platform::display::TextField> _text;
    std::shared_ptr<buttons::LargeButton> _yesBtn;
    std::shared_ptr<buttons::LargeButton> _noBtn;
};

}  // namespace project::dialog
