#pragma once
// The game's ad gate at the end of a level: the placement "gameover" through the ad manager,
// from the tenth level done on when the caller asks for the level check, behind the game
// blocker; after an ad shown during a level, the no-ads reminder check a tenth of a second
// later on the level's own clock (which stands still while the level is paused).
#include <functional>

namespace project::util {

class AdUtils {
public:
    AdUtils() = delete;

    static constexpr const char* PLACEMENT = "gameover";
    // Seconds on the level's clock between a shown ad and the reminder check.
    static constexpr double REMINDER_DELAY = 0.1;

    // One request; callBack (when given) follows its answer, or comes at once when the level
    // check keeps the ad back.
    static void showFullscreenAd(std::function<void()> callBack = {}, bool levelCheck = false);
    // After a shown ad during a level, schedules the application's reminder check.
    static void adsWasShown(bool wasShown);

private:
    static std::function<void()>& callBack();
};

}  // namespace project::util
