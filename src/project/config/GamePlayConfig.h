#pragma once
// The game's tuning constants, the cloud back end's addresses and keys, and (as the single
// instance app.gameConfig) the level decoder.
#include <cstdint>
#include <memory>
#include <string>

namespace project::managers {
class LevelsDecodingManager;
}

namespace project::config {

class GamePlayConfig {
public:
    // --- back end ------------------------------------------------------------------------
    // The game's id at the development level server.
    static constexpr const char* GAME_ID = "100000000002";
    static constexpr const char* DEV_PARSE_PATH = "/parse/";
    static constexpr const char* PARSE_PATH = "/parse/";
    // The application id sent as "X-Parse-Application-Id" (a deployment setting).
    static const std::string& APP_KEY_PRO();
    // The back end's base address (a deployment setting), without a trailing "/".
    static const std::string& API_STATIC_URL();
    // API_STATIC_URL followed by "/parse/": the base of every REST call.
    static std::string API_URL();
    static std::string PARSE_APP_IDENTIFIER();
    static std::string FACEBOOK_POST_URL();

    // --- game tuning ---------------------------------------------------------------------
    static constexpr const char* FACEBOOK_INVITE_MESSAGE = "Join me in this great Christmas game!";
    static constexpr std::int32_t FB_DIALOG_FREQUENCY = 3;
    static constexpr const char* FB_BONUS_TYPE = "CONTINUES";
    static constexpr std::int32_t FB_BONUS_COUNT = 2;
    static constexpr std::int32_t COLOR_COUNT = 6;
    static constexpr std::int32_t SMART_DAILY_BONUS_FROM_LEVEL = 7;
    static constexpr std::int32_t ADS_PER_NO_AD_DIALOG = 50;
    static constexpr std::int32_t SECONDS_BEFORE_DEFEAT_TO_ALERT = 10;
    static constexpr std::int32_t HAMMER_IAP_FROM_LEVEL = 5;
    static constexpr std::int32_t TIME_IAP_FROM_LEVEL = 7;
    static constexpr std::int32_t BOMB_IAP_FROM_LEVEL = 6;
    static constexpr std::int32_t CROSS_BOMB_IAP_FROM_LEVEL = 6;
    static constexpr std::int32_t COLOR_BOMB_IAP_FROM_LEVEL = 6;
    static constexpr std::int32_t MIN_DAY_COUNT_IN_TIMER = 3;
    static constexpr const char* BONUS_BOMB1 = "bomb1";
    static constexpr const char* BONUS_BOMB2 = "bomb2";
    static constexpr const char* BONUS_BOMB3 = "bomb3";
    static constexpr const char* BONUS_HAMMER = "hammer";
    static constexpr const char* BONUS_TIME = "time";
    static constexpr std::int32_t FULLSCREEN_AD_FROM_LEVEL = 10;
    static constexpr std::int32_t LEADERBOARD_DEFAULT_TAB_AS_GLOBAL_AFTER_LEVEL = 40;
    static constexpr double DEFAULT_RV_RECAST_PERCENT = 0.3;
    static constexpr std::int32_t DEFAULT_RV_ATTEMPTS_PRE_DEFEAT = 10;
    static constexpr std::int32_t REWARD_ADS_FROM_LEVEL = 10;

    // --- the instance --------------------------------------------------------------------
    GamePlayConfig();
    ~GamePlayConfig();
    // Creates the level decoder and has it load the level data.
    void init();
    std::shared_ptr<managers::LevelsDecodingManager> levels;
};

}  // namespace project::config
