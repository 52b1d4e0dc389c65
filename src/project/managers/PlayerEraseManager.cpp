#include "project/managers/PlayerEraseManager.h"

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/managers/AdManager.h"
#include "platform/core/Log.h"
#include "platform/device/Lifecycle.h"
#include "project/app/Application.h"
#include "project/app/GameBlocker.h"
#include "project/cloud/ParseDB.h"
#include "project/config/Config.h"
#include "project/data/AppData.h"
#include "project/facebook/FbManager.h"

namespace project::managers {

namespace {
constexpr const char* TAG = "erase";
}

void PlayerEraseManager::start(const std::vector<std::string>& classes) {
    if (_isDisposed || _isBusy)
        return;
    _classes = classes;
    _index = 0;
    _isBusy = true;
    removeNext();
}

void PlayerEraseManager::removeNext() {
    if (_index >= _classes.size()) {
        _isBusy = false;
        clearLocalData();
        return;
    }
    auto& application = app::Application::instance();
    const std::string playerId = application.data ? application.data->playerId() : std::string();
    std::weak_ptr<PlayerEraseManager> weak = weak_from_this();
    // Success or failure alike goes on with the next class; nothing is retried.
    cloud::ParseDB::instance().removeAllDataFromParseClass(
        _classes[_index], playerId, [weak](const nlohmann::json&) {
            if (auto self = weak.lock(); self && !self->_isDisposed)
                self->onClassRemoved();
        });
}

void PlayerEraseManager::onClassRemoved() {
    ++_index;
    removeNext();
}

void PlayerEraseManager::clearLocalData() {
    auto& application = app::Application::instance();
    auto data = application.data;
    if (!data) {
        completed->dispatch();
        return;
    }
    // 1. The player row (and, on the server, every row pointing at it).
    cloud::ParseDB::removePlayer(data->playerId(), true);

    // 2. Paid state and progress in memory.
    config::Config::CONFIG()["paid"] = false;
    if (application.ads)
        application.ads->isBottomAds = true;
    data->wasAnyPurchase = false;
    data->setMaxDoneLevel(0);
    const auto count = static_cast<std::size_t>(data->maxLevelCount());
    for (std::size_t i = 0; i < count; ++i) {
        if (i < data->scores.size())
            data->scores[i] = 0;
        if (i < data->stars.size())
            data->stars[i] = 0;
    }

    // 3. The publisher utility's record, with the last remote configuration applied again.
    DIZeroroRezor::clearSavedData();
    DIZeroroRezor::setRemoteConfig(Main::REMOTE_CONFIG);

    // 4./5. A Facebook session ends; the cloud unlink is not asked for, since the player row is
    // gone and asking would make a new cloud player right after the deletion.
    const auto& fb = application.fbManager;
    if (fb && data->isFacebookConnected) {
        bool ended = false;
        fb->logOut([&ended] { ended = true; });
        if (ended) {
            data->isFacebookConnected = false;
            data->wasFBConnected = false;
            data->facebookUserId = "";
            data->clear();
            data->write();
            std::weak_ptr<facebook::FbManager> weakFb = fb;
            platform::device::Lifecycle::shared().callWhenActive([weakFb] {
                if (auto f = weakFb.lock())
                    f->facebookLogoutEvent->dispatch();
            });
        } else {
            data->clear();
            data->write();
        }
    } else {
        data->clear();
        data->write();
    }

    // 6.
    if (application.gameBlocker)
        application.gameBlocker->destroyBlock();
    platform::core::Log::info(TAG, "the player was erased");
    // 7.
    completed->dispatch();
}

void PlayerEraseManager::dispose() {
    if (_isDisposed)
        return;
    _isDisposed = true;
    completed->destroy();
}

}  // namespace project::managers
