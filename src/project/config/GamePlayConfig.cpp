/*
 * Builds the back end and sharing addresses from BackendSettings and the Config record on each
 * call, and creates the level decoder in init().
 */
#include "project/config/GamePlayConfig.h"

#include "project/config/BackendSettings.h"
#include "project/config/Config.h"
#include "project/managers/LevelsDecodingManager.h"

namespace project::config {

const std::string& GamePlayConfig::APP_KEY_PRO() {
    return BackendSettings::applicationId();
}

const std::string& GamePlayConfig::API_STATIC_URL() {
    return BackendSettings::serverUrl();
}

std::string GamePlayConfig::API_URL() {
    return API_STATIC_URL() + PARSE_PATH;
}

std::string GamePlayConfig::PARSE_APP_IDENTIFIER() {
    // The record wins over the constant. The fallback applies only when the key is absent; a value
    // that is not text makes value() throw.
    return Config::CONFIG().value("googleid", std::string(Config::GOOGLE_ID));
}

std::string GamePlayConfig::FACEBOOK_POST_URL() {
    return BackendSettings::attributionHost() + "/" + PARSE_APP_IDENTIFIER() + "?pid=FacebookShare";
}

GamePlayConfig::GamePlayConfig() = default;
GamePlayConfig::~GamePlayConfig() = default;

void GamePlayConfig::init() {
    levels = std::make_shared<managers::LevelsDecodingManager>();
    levels->createLevelDataFromXML();
}

}  // namespace project::config
