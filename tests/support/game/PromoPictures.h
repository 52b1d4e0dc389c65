#pragma once
// One promoted game ("testgame", store id "com.example.testgame") with the pictures given (null:
// none), for screens that show the promotion spot or the full-screen promotion.
#include <memory>

#include "DIZeroroRezor.h"
#include "platform/display/Texture.h"

namespace support::game {

inline constexpr const char* PROMO_GAME = "testgame";
inline constexpr const char* PROMO_GAME_ID = "com.example.testgame";

// makeCurrent: as after a promotion spot was shown. The impression count starts from 0.
inline void installPromo(std::shared_ptr<platform::display::Texture> image,
                         std::shared_ptr<platform::display::Texture> interstitial,
                         bool makeCurrent = false) {
    DIZeroroRezor::setPromoListForTests({PROMO_GAME}, {PROMO_GAME_ID});
    DIZeroroRezor::setPromoPicture(PROMO_GAME, std::move(image), false);
    DIZeroroRezor::setPromoPicture(PROMO_GAME, std::move(interstitial), true);
    if (makeCurrent)
        DIZeroroRezor::getPromoImage();
    DIZeroroRezor::promoImpressions = 0;
}

inline void clearPromo() {
    DIZeroroRezor::setPromoPicture(PROMO_GAME, nullptr, false);
    DIZeroroRezor::setPromoPicture(PROMO_GAME, nullptr, true);
    DIZeroroRezor::setPromoListForTests({}, {});
    DIZeroroRezor::promoImpressions = 0;
}

}  // namespace support::game
